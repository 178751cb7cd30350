#pragma once

#include <optional>
#include <span>
#include <vector>

#include "ftp/FtpOptions.h"
#include "ftp/FtpTransferConnection.h"
#include "ftp/TransferQuestions.h"

// Downloads and uploads of selections and folder trees over one logged-in connection, with
// the answers to conflicts and the rules for partial downloads (the local name with ".ZFTP"
// appended until the file is complete).
namespace zavro::ftp {

// A remote file or folder to download: its full "/"-separated path, and what a listing told
// of it.
struct RemoteItem {
    WString path;
    bool isFolder = false;
    std::optional<std::uint64_t> size;
    std::optional<sys::FileTime> lastWrite;

    [[nodiscard]] static RemoteItem fromEntry(WStringView folder, const FtpEntry& entry);
};

// One file to download.
struct TransferJob {
    WString remotePath;
    WString localFolder;
    std::optional<std::uint64_t> size;  // unknown for a file that no listing showed
    std::optional<sys::FileTime> lastWrite;
};

inline constexpr WStringView kPartialSuffix = u".ZFTP";

class Transfers {
public:
    Transfers(FtpTransferConnection& connection, TransferProgress& progress,
              TransferQuestions& questions, const FtpOptions& options);

    // Downloads the items into an existing local folder (a device path); folders come with
    // everything in them. A failure asks whether to go on with the next file. A move deletes
    // each downloaded remote file, then the emptied remote folders.
    bool download(std::span<const RemoteItem> items, WStringView localFolder, bool move = false);
    // Uploads local files and folders (device paths) into a remote folder; stops at the first
    // failure. A move deletes each uploaded local file, then the emptied local folders.
    bool upload(std::span<const WString> localPaths, WStringView remoteFolder, bool move = false);

    // Why the last operation failed.
    [[nodiscard]] const WString& errorText() const noexcept { return m_errorText; }

private:
    // How one file went; a skipped file stays where it is, also in a move.
    enum class Outcome { Done, Skipped, Failed };

    bool fail(WString text);
    Outcome failed(WString text);
    bool collectFolder(const WString& remotePath, const WString& localFolder,
                       std::vector<TransferJob>& jobs, std::vector<WString>& folders,
                       std::uint64_t& listed);
    Outcome downloadJob(const TransferJob& job);
    // The answer to a conflict, remembering answers given for all files.
    ConflictAnswer ask(ConflictKind kind, const ExistingFile& existing);
    Outcome uploadFile(const WString& localPath, const WString& remoteFolder,
                       const FtpEntryList& remoteEntries);
    Outcome storeFile(const WString& localPath, const WString& remoteFolder,
                      const FtpEntryList& remoteEntries);
    bool uploadFolder(const WString& localPath, const WString& remoteFolder);
    // The error box of a failed file; true when the user wants to go on.
    bool reportFileError(std::uint32_t caption, WStringView name, bool canContinue);

    FtpTransferConnection& m_connection;
    TransferProgress& m_progress;
    TransferQuestions& m_questions;
    FtpOptions m_options;
    std::optional<ConflictAnswer> m_answerForAll;
    bool m_cancelled = false;
    bool m_move = false;
    WString m_errorText;
};

}  // namespace zavro::ftp
