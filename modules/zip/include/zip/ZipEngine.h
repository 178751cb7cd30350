#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/base/WString.h"
#include "platform/sys/Time.h"
#include "platform/text/CodePage.h"

// The archive engine: zip archives in the format of the PKWARE application note (APPNOTE.TXT),
// deflate by RFC 1951. Paths are device paths; every entry point answers a ZipEngineResult.
// One engine call at a time: the event receiver and the options are process-wide.
namespace zavro::zip {

using ZipEngineResult = int;

// Results of the reading side (UnzipRun).
namespace unzip {
inline constexpr ZipEngineResult Ok = 0;
inline constexpr ZipEngineResult FileErrors = 2;  // an error in one or more entries
inline constexpr ZipEngineResult FormatError = 3;
inline constexpr ZipEngineResult OutOfMemory = 4;
inline constexpr ZipEngineResult NotAnArchive = 9;
inline constexpr ZipEngineResult BadMode = 10;
inline constexpr ZipEngineResult NamesNotFound = 11;
inline constexpr ZipEngineResult DiskFull = 50;
inline constexpr ZipEngineResult UnexpectedEnd = 51;
inline constexpr ZipEngineResult CannotCreateFolder = 77;
inline constexpr ZipEngineResult Aborted = 80;
inline constexpr ZipEngineResult Unsupported = 81;
inline constexpr ZipEngineResult WrongPassword = 82;
inline constexpr ZipEngineResult AbortedByUser = 501;
}  // namespace unzip

// Results of the writing side: 0 or 1000 + the zip code.
namespace zipresult {
inline constexpr ZipEngineResult Ok = 0;
inline constexpr ZipEngineResult UnexpectedEnd = 1002;
inline constexpr ZipEngineResult StructureError = 1003;
inline constexpr ZipEngineResult OutOfMemory = 1004;
inline constexpr ZipEngineResult InternalError = 1005;
inline constexpr ZipEngineResult InvalidComment = 1007;
inline constexpr ZipEngineResult Aborted = 1009;
inline constexpr ZipEngineResult TempFileError = 1010;
inline constexpr ZipEngineResult ReadFailure = 1011;
inline constexpr ZipEngineResult NothingToDo = 1012;
inline constexpr ZipEngineResult MissingArchive = 1013;
inline constexpr ZipEngineResult WriteFailure = 1014;
inline constexpr ZipEngineResult CannotCreateOutput = 1015;
inline constexpr ZipEngineResult BadCommandLine = 1016;
inline constexpr ZipEngineResult FileNotFound = 1018;
inline constexpr ZipEngineResult AllInRom = 1019;
inline constexpr ZipEngineResult SomeInRom = 1020;
inline constexpr ZipEngineResult CannotRename = 1021;
inline constexpr ZipEngineResult CannotMoveEncrypted = 1022;
inline constexpr ZipEngineResult AllUpToDate = 1023;
inline constexpr ZipEngineResult AllFresh = 1024;
inline constexpr ZipEngineResult NothingToDelete = 1025;
inline constexpr ZipEngineResult NothingToCompress = 1026;
inline constexpr ZipEngineResult NothingToMove = 1027;
}  // namespace zipresult

// The string id of a result's message in the archive module's texts (3200 for an unknown one).
[[nodiscard]] std::uint32_t resultTextId(ZipEngineResult result) noexcept;

// Kinds of ArchiveEvent.
namespace event {
inline constexpr int ListEntry = 1;      // text: name; value: const ListRecord*
inline constexpr int Comment = 2;        // text: the archive comment
inline constexpr int UnzipProgress = 3;  // (name, size) starts, (name, 0) ends, (null, n) bytes
inline constexpr int UnzipExists = 4;    // text: the existing file; answer Overwrite or Skip
inline constexpr int Password = 5;       // text: buffer; value: its length in characters
inline constexpr int PasswordRetry = 6;  // as Password, after a wrong one
// ZipAddFiles given an empty comment or password asks for it: text a buffer, value its length.
inline constexpr int ZipComment = 10;
inline constexpr int ZipProgress = 11;  // as UnzipProgress; name kCopiedEntries: kept bytes
inline constexpr int ZipPassword = 12;  // non-zero: the buffer holds the password
// Adding a file of a name the archive holds (add and move): text its stored name; answer Skip
// keeps the entry, anything else replaces it.
inline constexpr int ZipExists = 13;
}  // namespace event

inline constexpr std::intptr_t kAnswerOverwrite = 102;
inline constexpr std::intptr_t kAnswerSkip = 100;
inline constexpr std::size_t kPasswordBuffer = 83;

// The name of progress reports about kept entries copied unchanged.
inline char16_t* const kCopiedEntries = reinterpret_cast<char16_t*>(-1);

// What event::ListEntry reports about an entry.
struct ListRecord {
    std::uint64_t size = 0;
    std::uint64_t packedSize = 0;
    int factor = 0;  // per cent saved by compression, 0 when nothing was saved
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;  // as stored, full year
    bool encrypted = false;
    // The modification time an extracted file gets: the extended timestamp where the entry has
    // one, else the DOS time.
    sys::FileTime writeTime;
};

// The receiver of the engine's reports and questions: kind, a text (or a buffer to fill), a
// value; returns the answer the kind defines.
using ArchiveEvent = std::function<std::intptr_t(int kind, char16_t* text, std::intptr_t value)>;

// Binds the receiver for the following calls (an empty function unbinds).
void setArchiveEvent(ArchiveEvent receiver);

// The code page of entry names without the UTF-8 flag ("CodePage": OEM or ANSI).
void setNameCodePage(text::CodePage page);

// UnzipRun modes (bits 16-19) and extract options.
namespace mode {
inline constexpr std::uint32_t Comment = 0x10000;
inline constexpr std::uint32_t List = 0x20000;
inline constexpr std::uint32_t Extract = 0x30000;
inline constexpr std::uint32_t Test = 0x40000;
inline constexpr std::uint32_t Mask = 0xF0000;
inline constexpr std::uint32_t OverwriteAsk = 0;
inline constexpr std::uint32_t OverwriteNewer = 1;
inline constexpr std::uint32_t OverwriteAll = 2;
inline constexpr std::uint32_t OverwriteNever = 3;
inline constexpr std::uint32_t OverwriteMask = 3;
inline constexpr std::uint32_t KeepFolders = 0x8;
}  // namespace mode

// Add actions of ZipAddFiles.
namespace action {
inline constexpr int Add = 1;
inline constexpr int Update = 2;
inline constexpr int Freshen = 3;
inline constexpr int Move = 4;
}  // namespace action

// Reads an archive: its comment, its listing, extraction or test. names (wildcards allowed)
// limit the entries, none meaning all; commonPrefix is cut from the front of extracted names.
ZipEngineResult UnzipRun(WStringView archive, std::uint32_t modeAndOptions, WStringView destination,
                         std::span<const WString> names, WStringView commonPrefix) noexcept;

// Adds files (relative to baseFolder; folders recursively) under pathInArchive.
ZipEngineResult ZipAddFiles(WStringView archive, WStringView baseFolder,
                            std::span<const WString> names, WStringView pathInArchive, int action,
                            int level, bool switch1, bool switch2, const char16_t* password,
                            const char16_t* comment) noexcept;

ZipEngineResult ZipDeleteEntries(WStringView archive, std::span<const WString> names) noexcept;

ZipEngineResult ZipRenameEntry(WStringView archive, WStringView oldName,
                               WStringView newName) noexcept;

ZipEngineResult ZipRenamePrefix(WStringView archive, std::span<const WString> names,
                                WStringView oldPrefix, WStringView newPrefix) noexcept;

// Replaces the archive comment; a null comment removes it.
ZipEngineResult ZipSetComment(WStringView archive, const char16_t* comment) noexcept;

}  // namespace zavro::zip
