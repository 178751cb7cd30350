/*
 * Lists, tests, extracts or shows the comment of an archive. runUnzip opens the archive and reads
 * its central directory. It then either reports each entry or the comment, or hands every selected
 * entry to one Extraction. Extraction reads the local header, asks about overwriting and
 * passwords, then decodes and commits the file. Failures only set flags in RunState, and the loop
 * stops early just on an abort or a full disk. At the end RunState turns the flags into one
 * result, and UnzipRun turns escaping exceptions into results.
 */
#include <array>
#include <new>
#include <optional>
#include <string>

#include "ArchiveFile.h"
#include "CentralDirectory.h"
#include "EngineState.h"
#include "EntryDecoder.h"
#include "EntryName.h"
#include "EntryTimes.h"
#include "ExtractTarget.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"
#include "zip/ZipEngine.h"

namespace zavro::zip {

namespace {

using namespace records;

// The host is prompted at most this many times per entry, after any remembered password has
// failed.
constexpr int kPasswordTries = 3;

// What happened to the entries of one run; the worst decides the result.
struct RunState {
    bool aborted = false;
    bool diskFull = false;
    bool truncated = false;
    bool entryErrors = false;
    bool wrongPassword = false;
    bool unsupported = false;

    [[nodiscard]] bool stopped() const noexcept { return aborted || diskFull; }

    // Flags are checked in a fixed order of severity. If one entry fails its CRC and another has a
    // wrong password, the run reports FileErrors. Unmatched names are reported only when no entry
    // raised a flag.
    [[nodiscard]] ZipEngineResult result(bool namesUnmatched) const noexcept {
        if (aborted)
            return unzip::Aborted;
        if (diskFull)
            return unzip::DiskFull;
        if (truncated)
            return unzip::UnexpectedEnd;
        if (entryErrors)
            return unzip::FileErrors;
        if (wrongPassword)
            return unzip::WrongPassword;
        if (unsupported)
            return unzip::Unsupported;
        if (namesUnmatched)
            return unzip::NamesNotFound;
        return unzip::Ok;
    }
};

// A missing file or path counts as not an archive. Any code not listed here is reported as a
// format error.
ZipEngineResult readFailure(ErrorCode error) {
    switch (error) {
        case readerror::NotAnArchive:
        case err::FileNotFound:
        case err::PathNotFound:
            return unzip::NotAnArchive;
        case readerror::Truncated:
            return unzip::UnexpectedEnd;
        case err::NotEnoughMemory:
            return unzip::OutOfMemory;
        default:
            return unzip::FormatError;
    }
}

// The modification time of an entry as the central directory gives it: its extended timestamp
// where present, else the DOS time. Listings and extraction both use it, so that a listing never
// shows a time the extracted file does not get.
sys::FileTime entryWriteTime(const ZipEntry& entry) {
    const ExtraTimes times = readExtraTimes(entry.extra);
    return times.modified ? sys::fileTimeFromUnix(*times.modified)
                          : fileTimeFromDos({entry.dosTime, entry.dosDate});
}

ListRecord listRecord(const ZipEntry& entry) {
    ListRecord record;
    record.size = entry.size;
    record.packedSize = entry.packedSize;
    // The saving is computed only when packing shrank the entry: size 1000 and packed 250 give
    // (750 * 100) / 1000 = 75. An empty or grown entry keeps the record's default factor.
    if (entry.size > 0 && entry.packedSize < entry.size) {
        record.factor = static_cast<int>((entry.size - entry.packedSize) * 100 / entry.size);
    }
    // The DOS date holds the year from 1980 in bits 9 to 15, the month in 5 to 8 and the day in 0
    // to 4. The time holds the hour in bits 11 to 15 and the minute in 5 to 10; seconds are not
    // listed.
    record.year = ((entry.dosDate >> 9) & 0x7F) + 1980;
    record.month = (entry.dosDate >> 5) & 0x0F;
    record.day = entry.dosDate & 0x1F;
    record.hour = (entry.dosTime >> 11) & 0x1F;
    record.minute = (entry.dosTime >> 5) & 0x3F;
    record.encrypted = entry.encrypted();
    record.writeTime = entryWriteTime(entry);
    return record;
}

// Carries one extract or test run over the selected entries in turn, with the destination, prefix
// and options fixed. Outcomes are collected in m_state. In test mode no target is computed and
// nothing is written.
class Extraction {
public:
    Extraction(const ArchiveFile& file, std::uint32_t options, WString destination, WString prefix,
               bool test)
        : m_file(file),
          m_options(options),
          m_destination(std::move(destination)),
          m_prefix(std::move(prefix)),
          m_test(test) {}

    void run(const ZipEntry& entry);
    [[nodiscard]] const RunState& state() const noexcept { return m_state; }

private:
    // The device path an entry is written to; nothing when it is skipped.
    std::optional<WString> targetOf(const ZipEntry& entry);
    bool mayWrite(const ZipEntry& entry, const WString& target);
    std::optional<TraditionalCipher> unlock(const ZipEntry& entry, std::uint64_t dataOffset);
    void decode(const ZipEntry& entry, const EntryData& data,
                std::optional<TraditionalCipher> cipher, const std::optional<WString>& target,
                std::string_view localExtra);

    const ArchiveFile& m_file;
    std::uint32_t m_options;
    WString m_destination;
    WString m_prefix;
    bool m_test;
    RunState m_state;
    std::optional<std::string> m_password;  // the last one that opened an entry
};

std::optional<WString> Extraction::targetOf(const ZipEntry& entry) {
    WString name = entry.name;
    // The safety check sees the full stored name, before any prefix is stripped.
    if (!isSafeEntryName(name)) {
        // A name that climbs out of the destination is never written anywhere.
        m_state.entryErrors = true;
        return std::nullopt;
    }
    // The prefix already ends in a backslash and is stripped case-insensitively. A name that does
    // not start with it keeps its full path.
    if (!m_prefix.empty() && text::startsWithNoCase(name, m_prefix))
        name.erase(0, m_prefix.size());
    // Without KeepFolders, folder entries create nothing and each file name goes through
    // fs::pathName before it is joined.
    if (!(m_options & mode::KeepFolders)) {
        if (entry.isFolder())
            return std::nullopt;
        name = WString(fs::pathName(name));
    }
    // Trailing separators are dropped, so a folder entry "docs\" joins as "docs". A name made only
    // of separators yields no target.
    while (!name.empty() && name.back() == u'\\')
        name.pop_back();
    if (name.empty())
        return std::nullopt;
    return fs::joinPath(m_destination, name);
}

bool Extraction::mayWrite(const ZipEntry& entry, const WString& target) {
    fs::FindData existing;
    // The overwrite mode is consulted only when the target exists. OverwriteNewer compares against
    // the same time the listing shows. Any other mode value asks the host and writes only on
    // kAnswerOverwrite.
    if (!fs::FileFinder::findFirst(target, existing))
        return true;
    switch (m_options & mode::OverwriteMask) {
        case mode::OverwriteAll:
            return true;
        case mode::OverwriteNever:
            return false;
        case mode::OverwriteNewer: {
            return entryWriteTime(entry) > existing.lastWriteTime;
        }
        default:
            return engine::raise(event::UnzipExists, target.c_str(), 0) == kAnswerOverwrite;
    }
}

std::optional<TraditionalCipher> Extraction::unlock(const ZipEntry& entry,
                                                    std::uint64_t dataOffset) {
    std::array<unsigned char, TraditionalCipher::kHeaderSize> header;
    // A packed size below the 12-byte header, or a short read, is treated as a truncated archive.
    if (entry.packedSize < header.size() || !m_file.readAt(dataOffset, header).ok()) {
        m_state.truncated = true;
        return std::nullopt;
    }
    // The last decrypted header byte is compared with the high byte of the DOS time when sizes
    // follow in a data descriptor, and with the high byte of the CRC otherwise.
    const unsigned char check = (entry.flags & kFlagDataDescriptor)
                                    ? static_cast<unsigned char>(entry.dosTime >> 8)
                                    : static_cast<unsigned char>(entry.crc >> 24);
    const auto tryPassword = [&](const std::string& password) -> std::optional<TraditionalCipher> {
        TraditionalCipher cipher(password);
        // decrypt works in place, so each try decrypts a copy, leaving the header intact for the
        // next password.
        auto copy = header;
        cipher.decrypt(copy);
        if (copy.back() != check)
            return std::nullopt;
        return cipher;
    };
    // The password that opened an earlier entry is tried first without asking, so one prompt can
    // serve the whole archive.
    if (m_password) {
        if (auto cipher = tryPassword(*m_password))
            return cipher;
    }
    for (int attempt = 0; attempt < kPasswordTries; ++attempt) {
        std::array<char16_t, kPasswordBuffer> buffer{};
        const int kind = attempt == 0 ? event::Password : event::PasswordRetry;
        // Passing one less than the buffer size leaves the last slot to the forced terminator. A
        // zero answer means the user gave up.
        if (engine::raise(kind, buffer.data(), static_cast<std::intptr_t>(buffer.size() - 1)) ==
            0) {
            break;
        }
        buffer.back() = 0;
        // The typed password is encoded with the same code page as entry names.
        const std::string password =
            text::encode(engine::nameCodePage(), WStringView(buffer.data()));
        if (auto cipher = tryPassword(password)) {
            m_password = password;
            return cipher;
        }
    }
    // Reached after a cancel or after every try failed. Only this entry is skipped; the run
    // continues.
    m_state.wrongPassword = true;
    return std::nullopt;
}

void Extraction::run(const ZipEntry& entry) {
    std::optional<WString> target;
    // Order matters here. The entry is checked and its local header read before the overwrite
    // question. The overwrite question comes before any password prompt, so no password is asked
    // for a file that will be skipped.
    if (!m_test) {
        target = targetOf(entry);
        if (!target)
            return;
        if (entry.isFolder()) {
            if (!createFolders(*target))
                m_state.entryErrors = true;
            return;
        }
    } else if (entry.isFolder()) {
        return;
    }
    if (!isSupportedMethod(entry.method)) {
        m_state.unsupported = true;
        return;
    }
    std::array<unsigned char, kLocalHeaderSize> local;
    if (!m_file.readAt(entry.localOffset, local).ok()) {
        m_state.truncated = true;
        return;
    }
    // A wrong signature marks this entry as damaged; it does not mark the archive as truncated.
    if (get32(local.data()) != kLocalHeader) {
        m_state.entryErrors = true;
        return;
    }
    // The data starts after the fixed header, the name (its length at offset 26) and the extra
    // field (its length at offset 28). The local extra field is kept for its timestamps.
    const std::uint64_t extraOffset = entry.localOffset + kLocalHeaderSize + get16(&local[26]);
    std::string localExtra(get16(&local[28]), '\0');
    if (!m_file
             .readAt(extraOffset,
                     {reinterpret_cast<unsigned char*>(localExtra.data()), localExtra.size()})
             .ok()) {
        m_state.truncated = true;
        return;
    }
    // Sizes, method, flags and CRC come from the central directory entry, not from the local
    // header.
    EntryData data{extraOffset + localExtra.size(),
                   entry.packedSize,
                   entry.size,
                   entry.method,
                   entry.flags,
                   entry.crc};
    if (target && !mayWrite(entry, *target))
        return;
    std::optional<TraditionalCipher> cipher;
    if (entry.encrypted()) {
        cipher = unlock(entry, data.offset);
        if (!cipher)
            return;
        // The encryption header is counted in the packed size, so both the offset and the size
        // move past its 12 bytes.
        data.offset += TraditionalCipher::kHeaderSize;
        data.packedSize -= TraditionalCipher::kHeaderSize;
    }
    decode(entry, data, std::move(cipher), target, localExtra);
}

// Creates the parent folders and the temporary output, streams the entry through decodeEntry, and
// maps the outcome to RunState flags. Only a fully good decode reaches commit. Every early return
// drops the unfinished output, which leaves the existing target as ExtractTarget describes.
void Extraction::decode(const ZipEntry& entry, const EntryData& data,
                        std::optional<TraditionalCipher> cipher,
                        const std::optional<WString>& target, std::string_view localExtra) {
    std::optional<ExtractTarget> output;
    if (target) {
        // Archives need not list the folders of their files.
        if (!createFolders(fs::parentPath(*target))) {
            m_state.entryErrors = true;
            return;
        }
        auto opened = ExtractTarget::create(*target);
        if (!opened) {
            // A full disk both fails this entry and stops the run through RunState::stopped.
            if (opened.error() == err::DiskFull)
                m_state.diskFull = true;
            m_state.entryErrors = true;
            return;
        }
        output.emplace(std::move(*opened));
    }
    // The host sees one event with the name and full size, then one event per decoded chunk with a
    // null name and that chunk's byte count, then a closing event with the name and zero.
    engine::raise(event::UnzipProgress, entry.name.c_str(), static_cast<std::intptr_t>(entry.size));
    DecodeSink sink;
    std::size_t lastChunk = 0;
    // Records each chunk's size for the progress event that follows it. In test mode the bytes are
    // simply dropped.
    sink.write = [&](std::span<const unsigned char> bytes) -> Result<void> {
        lastChunk = bytes.size();
        if (output)
            return output->write(bytes);
        return {};
    };
    // Any nonzero answer from the host stops decoding, which comes back as Stopped.
    sink.stopped = [&] {
        return engine::raise(event::UnzipProgress, static_cast<char16_t*>(nullptr),
                             static_cast<std::intptr_t>(lastChunk)) != 0;
    };
    const DecodeResult result = decodeEntry(m_file, data, std::move(cipher), sink);
    engine::raise(event::UnzipProgress, entry.name.c_str(), 0);
    switch (result.outcome) {
        case DecodeOutcome::Ok:
            break;
        case DecodeOutcome::Stopped:
            m_state.aborted = true;
            return;
        case DecodeOutcome::Truncated:
            m_state.truncated = true;
            return;
        case DecodeOutcome::Unsupported:
            m_state.unsupported = true;
            return;
        case DecodeOutcome::SinkFailed:
            // Both disk-full codes stop the run; any other write error fails only this entry.
            if (result.error == err::DiskFull || result.error == err::HandleDiskFull) {
                m_state.diskFull = true;
            }
            m_state.entryErrors = true;
            return;
        case DecodeOutcome::CrcMismatch:
        case DecodeOutcome::BadData:
            m_state.entryErrors = true;
            return;
    }
    if (!output)
        return;
    // Times: the modification time is the one the listing shows (see entryWriteTime); access
    // and creation come from the local header's extended timestamp, else the central one's.
    ExtraTimes times = readExtraTimes(localExtra);
    const ExtraTimes central = readExtraTimes(entry.extra);
    if (!times.accessed)
        times.accessed = central.accessed;
    if (!times.created)
        times.created = central.created;
    // An access or creation time missing from both headers falls back to the modification time, so
    // all three times are always set.
    const sys::FileTime modified = entryWriteTime(entry);
    const sys::FileTime accessed =
        times.accessed ? sys::fileTimeFromUnix(*times.accessed) : modified;
    const sys::FileTime created = times.created ? sys::fileTimeFromUnix(*times.created) : modified;
    // Attributes are passed only when entryAttributes understands the entry's host system.
    if (!output->commit({created, accessed, modified}, entryAttributes(entry))) {
        m_state.entryErrors = true;
    }
}

ZipEngineResult runUnzip(WStringView archive, std::uint32_t options, WStringView destination,
                         std::span<const WString> names, WStringView commonPrefix) {
    // The mode is validated before anything is opened.
    const std::uint32_t mode = options & mode::Mask;
    if (mode != mode::Comment && mode != mode::List && mode != mode::Extract &&
        mode != mode::Test) {
        return unzip::BadMode;
    }
    auto file = ArchiveFile::open(archive);
    if (!file)
        return readFailure(file.error());
    // List streams entries from the directory reader as they are read. Every other mode reads the
    // whole directory first.
    if (mode == mode::List) {
        // Each entry is reported as it is read; the receiver keeps what it needs.
        const auto listed =
            CentralDirectory::read(*file, engine::nameCodePage(), [](const ZipEntry& entry) {
                // The record lives on the stack only while the event is raised, so the receiver
                // must copy it.
                ListRecord record = listRecord(entry);
                // Leading spaces are removed from the shown name, and a name made only of spaces
                // shows as empty.
                const std::size_t first = entry.name.find_first_not_of(u' ');
                const WString name = first == WString::npos ? WString() : entry.name.substr(first);
                engine::raise(event::ListEntry, name.c_str(),
                              reinterpret_cast<std::intptr_t>(&record));
            });
        if (!listed)
            return readFailure(listed.error());
        // When the reader reports missing entries, the listing still runs to its end but returns
        // FileErrors.
        return listed->entriesMissing() ? unzip::FileErrors : unzip::Ok;
    }
    auto directory = CentralDirectory::read(*file, engine::nameCodePage());
    if (!directory)
        return readFailure(directory.error());

    if (mode == mode::Comment) {
        // The comment is OEM text whatever the option; two line feeds alone mean none.
        if (!directory->comment().empty() && directory->comment() != "\n\n") {
            WString comment = text::decode(text::CodePage::Oem, directory->comment());
            engine::raise(event::Comment, comment.c_str(), 0);
        }
        return unzip::Ok;
    }

    WString target;
    if (mode == mode::Extract) {
        // The destination is normalized and created before any entry is processed. A failure here
        // ends the run at once.
        auto normalized = fs::normalizePath(destination);
        if (!normalized || !createFolders(*normalized))
            return unzip::CannotCreateFolder;
        target = *normalized;
    }
    WString prefix(commonPrefix);
    // The prefix is made to end in one backslash, so it strips whole folder names: "docs" becomes
    // "docs\" and leaves "docsold\x" alone.
    std::replace(prefix.begin(), prefix.end(), u'/', u'\\');
    if (!prefix.empty() && prefix.back() != u'\\')
        prefix += u'\\';

    std::vector<WString> patterns(names.begin(), names.end());
    for (WString& pattern : patterns)
        std::replace(pattern.begin(), pattern.end(), u'/', u'\\');
    // Each pattern has a flag that is set once any entry matches it. With no patterns every entry
    // is selected, and nothing can be left unmatched.
    std::vector<bool> matched(patterns.size(), false);
    Extraction extraction(*file, options, target, prefix, mode == mode::Test);
    for (const ZipEntry& entry : directory->entries()) {
        bool selected = patterns.empty();
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            // Every pattern is tested, not just up to the first hit, so each pattern an entry
            // satisfies counts as matched.
            if (fs::matchesWildcard(patterns[i], entry.name))
                selected = matched[i] = true;
        }
        if (!selected)
            continue;
        extraction.run(entry);
        // Only an abort or a full disk ends the loop; after other failures the remaining entries
        // are still tried.
        if (extraction.state().stopped())
            break;
    }
    const bool unmatched = std::find(matched.begin(), matched.end(), false) != matched.end();
    return extraction.state().result(unmatched);
}

}  // namespace

// No exception leaves this exported entry point. An allocation failure becomes OutOfMemory, and
// anything else becomes FormatError.
ZipEngineResult UnzipRun(WStringView archive, std::uint32_t modeAndOptions, WStringView destination,
                         std::span<const WString> names, WStringView commonPrefix) noexcept {
    try {
        return runUnzip(archive, modeAndOptions, destination, names, commonPrefix);
    } catch (const std::bad_alloc&) {
        return unzip::OutOfMemory;
    } catch (...) {
        return unzip::FormatError;
    }
}

}  // namespace zavro::zip
