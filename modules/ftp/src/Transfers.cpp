/*
 * Runs multi-item FTP downloads and uploads with user questions and progress. download first
 * expands remote folders into TransferJob items through collectFolder and totals their sizes for
 * the progress bar. It then fetches each job through downloadJob into a partial file that is
 * renamed on success. upload totals local sizes, then sends files through uploadFile and folders
 * through uploadFolder. Each entry point resets the shared state: the remembered conflict answer,
 * the cancel flag, the move flag and m_errorText, which fail and failed set and reportFileError
 * shows.
 */
#include "ftp/Transfers.h"

#include <chrono>
#include <thread>

#include "ftp/FtpError.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "support/Texts.h"

namespace zavro::ftp {

namespace {

namespace text_id {
constexpr std::uint32_t Download = 207;
constexpr std::uint32_t Upload = 209;
constexpr std::uint32_t File = 210;
constexpr std::uint32_t LoadingList = 211;
constexpr std::uint32_t Continue = 213;
constexpr std::uint32_t Reason = 214;
constexpr std::uint32_t DownloadError = 216;
constexpr std::uint32_t UploadError = 217;
constexpr std::uint32_t DeleteError = 218;
constexpr std::uint32_t TargetMissing = 247;
constexpr std::uint32_t CannotCreateLocal = 27502;
constexpr std::uint32_t CannotOpenLocal = 27505;
constexpr std::uint32_t CannotCreateRemote = 27506;
}  // namespace text_id

// The listing bar cycles: its range is set again after this many items.
constexpr std::uint64_t kListingCycle = 25;
constexpr auto kReconnectDelay = std::chrono::milliseconds(1000);
constexpr std::size_t kMaxQuestionLength = 200;

// The text after the last '/' or '\', or the whole path without one; "pub/a\b.txt" gives "b.txt".
WString nameOf(WStringView path) {
    const std::size_t slash = path.find_last_of(u"/\\");
    return WString(slash == WStringView::npos ? path : path.substr(slash + 1));
}

// A '/' is added only when missing: "/pub" gives "/pub/x", "/" gives "/x".
WString remoteChild(WStringView folder, WStringView name) {
    WString path(folder);
    if (!path.ends_with(u'/'))
        path += u'/';
    return path + WString(name);
}

WString localChild(WStringView folder, WStringView name) {
    WString path(folder);
    if (!path.ends_with(u'\\'))
        path += u'\\';
    return path + WString(name);
}

// Opened with read and write sharing so a file another handle is writing can still be measured;
// nullopt when opening or sizing fails.
std::optional<std::uint64_t> fileSize(WStringView path) {
    auto file = fs::File::open(path, fs::access::Read, fs::share::Read | fs::share::Write,
                               fs::Disposition::OpenExisting);
    if (!file)
        return std::nullopt;
    const auto size = file->size();
    return size ? std::optional(*size) : std::nullopt;
}

// False also when the attributes cannot be read.
bool isFolder(WStringView path) {
    const auto attributes = fs::getAttributes(path);
    return attributes && (*attributes & attr::Directory) != 0;
}

}  // namespace

// The item path is the folder joined with the entry name by remoteChild.
RemoteItem RemoteItem::fromEntry(WStringView folder, const FtpEntry& entry) {
    return {remoteChild(folder, entry.name), entry.isDirectory(), entry.size, entry.lastWriteTime};
}

Transfers::Transfers(FtpTransferConnection& connection, TransferProgress& progress,
                     TransferQuestions& questions, const FtpOptions& options)
    : m_connection(connection), m_progress(progress), m_questions(questions), m_options(options) {}

// Returns false so callers can write return fail(...).
bool Transfers::fail(WString text) {
    m_errorText = std::move(text);
    return false;
}

Transfers::Outcome Transfers::failed(WString text) {
    fail(std::move(text));
    return Outcome::Failed;
}

// The Continue question is added only when continuing is offered and the message is under
// kMaxQuestionLength characters; the result is true only if the user agreed and continuing was
// offered.
bool Transfers::reportFileError(std::uint32_t caption, WStringView name, bool canContinue) {
    WString message = support::loadText(text_id::File) + u":" + nameOf(name) + u"\n" +
                      support::loadText(text_id::Reason) + u": " + m_errorText;
    if (canContinue && message.size() < kMaxQuestionLength)
        message += support::loadText(text_id::Continue);
    return m_questions.reportError(support::loadText(caption), message, canContinue) && canContinue;
}

ConflictAnswer Transfers::ask(ConflictKind kind, const ExistingFile& existing) {
    // A remembered answer replaces the question for every later conflict of this run.
    if (m_answerForAll) {
        // A remembered resume means overwrite where resuming is not offered.
        if (*m_answerForAll == ConflictAnswer::Resume && kind == ConflictKind::Exists)
            return ConflictAnswer::Overwrite;
        return *m_answerForAll;
    }
    const ConflictReply reply = m_questions.askConflict(kind, existing);
    if (reply.forAll)
        m_answerForAll = reply.answer;
    // Cancel also sets m_cancelled, which download reads to stop offering to continue.
    if (reply.answer == ConflictAnswer::Cancel)
        m_cancelled = true;
    return reply.answer;
}

bool Transfers::collectFolder(const WString& remotePath, const WString& localFolder,
                              std::vector<TransferJob>& jobs, std::vector<WString>& folders,
                              std::uint64_t& listed) {
    // Recorded before any failure, parents before children, so download can remove folders in
    // reverse after a move.
    folders.push_back(remotePath);
    if (!isFolder(localFolder) && !fs::createDirectory(localFolder))
        return fail(support::loadText(text_id::CannotCreateLocal));
    // list(u"") lists the current directory, so the change of directory must come first.
    if (auto changed = m_connection.changeDirectory(remotePath); !changed)
        return fail(std::move(changed).failure().text);
    auto entries = m_connection.list(u"");
    if (!entries)
        return fail(std::move(entries).failure().text);
    std::vector<const FtpEntry*> subfolders;
    // One name that isSafeEntryName rejects, or a cancel through the progress, fails the whole
    // collection, not just this entry.
    for (const FtpEntry& entry : *entries) {
        if (!isSafeEntryName(entry.name))
            return fail(ftpErrorText(ftperr::UnsafeName) + u": " + entry.name);
        if (m_progress.advance(ProgressKind::Listing, 1))
            return fail(ftpErrorText(ftperr::Cancelled));
        // Every kListingCycle entries the listing bar's range is set again; e.g. the 25th and 50th
        // entries do this.
        if (++listed % kListingCycle == 0)
            m_progress.advance(ProgressKind::SetRange, kListingCycle);
        if (entry.isDirectory())
            subfolders.push_back(&entry);
        else
            jobs.push_back({remoteChild(remotePath, entry.name), localFolder, entry.size,
                            entry.lastWriteTime});
    }
    // Subfolders recurse only after this folder's files are queued; the pointers stay valid
    // because entries lives until return.
    for (const FtpEntry* folder : subfolders) {
        if (!collectFolder(remoteChild(remotePath, folder->name),
                           localChild(localFolder, folder->name), jobs, folders, listed)) {
            return false;
        }
    }
    return true;
}

bool Transfers::download(std::span<const RemoteItem> items, WStringView localFolder, bool move) {
    m_answerForAll.reset();
    m_cancelled = false;
    m_move = move;
    m_errorText.clear();
    // A missing target is reported at once, before any listing.
    if (!isFolder(localFolder)) {
        fail(support::loadText(text_id::TargetMissing));
        m_questions.reportError(support::loadText(text_id::DownloadError), m_errorText, false);
        return false;
    }
    std::vector<TransferJob> jobs;
    std::vector<WString> folders;
    std::uint64_t listed = 0;
    const WString target(localFolder);
    for (const RemoteItem& item : items) {
        const WString name = nameOf(item.path);
        if (!isSafeEntryName(name)) {
            fail(ftpErrorText(ftperr::UnsafeName) + u": " + item.path);
        } else if (!item.isFolder) {
            jobs.push_back({item.path, target, item.size, item.lastWrite});
            continue;
        } else {
            // The listing bar starts with the first folder expanded, or again after folders that
            // listed nothing.
            if (listed == 0)
                m_progress.begin(support::loadText(text_id::LoadingList), false, 0);
            if (collectFolder(item.path, localChild(target, name), jobs, folders, listed))
                continue;
        }
        // Reached after a rejected name or a failed collection; nothing has been downloaded yet.
        m_questions.reportError(support::loadText(text_id::DownloadError), m_errorText, false);
        return false;
    }
    // Sizes that are unknown count as 0 in the total.
    std::uint64_t total = 0;
    for (const TransferJob& job : jobs)
        total += job.size.value_or(0);
    m_progress.begin(support::loadText(text_id::Download), jobs.size() > 1, total);
    bool allDone = true;
    for (const TransferJob& job : jobs) {
        const Outcome outcome = downloadJob(job);
        // In a move the remote file is deleted only after a Done download; a failed delete is
        // reported with the option to go on, and the loop stops if the user declines.
        if (outcome == Outcome::Done && m_move) {
            if (auto deleted = m_connection.deleteFile(job.remotePath); !deleted) {
                allDone = false;
                fail(std::move(deleted).failure().text);
                if (!reportFileError(text_id::DeleteError, job.remotePath, true))
                    break;
                continue;
            }
        }
        if (outcome != Outcome::Failed)
            continue;
        allDone = false;
        // After a cancel the error is shown without the option to continue, and the loop ends.
        const bool cancelled = m_cancelled || m_connection.cancelled();
        if (!reportFileError(text_id::DownloadError, job.remotePath, !cancelled) || cancelled)
            break;
    }
    // Skipped jobs leave allDone true, so the folders are still tried.
    if (m_move && allDone) {
        // Deepest first; a folder that still holds something stays.
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
            static_cast<void>(m_connection.removeDirectory(*folder));
    }
    return allDone;
}

Transfers::Outcome Transfers::downloadJob(const TransferJob& job) {
    const WString name = nameOf(job.remotePath);
    const WString localPath = localChild(job.localFolder, name);
    // Data always goes to localPath plus kPartialSuffix; the final name appears only through the
    // rename after success.
    const WString partialPath = localPath + WString(kPartialSuffix);
    const auto finalAttributes = fs::getAttributes(localPath);
    const auto partialSize = fileSize(partialPath);
    bool resume = false;
    // Ask raises an existing final file as Exists, or else a partial file as PartialDownload when
    // the server can resume; with neither it overwrites without a question. Resume mode resumes
    // whenever a partial file exists.
    switch (m_options.downloadAction) {
        case DownloadAction::Ask: {
            std::optional<ConflictKind> kind;
            std::optional<std::uint64_t> existingSize;
            if (finalAttributes) {
                kind = ConflictKind::Exists;
                existingSize = fileSize(localPath);
            } else if (partialSize && m_connection.resumeSupported()) {
                kind = ConflictKind::PartialDownload;
                existingSize = partialSize;
            }
            if (!kind)
                break;
            const ConflictAnswer answer = ask(*kind, {name, existingSize.value_or(0), {}});
            if (answer == ConflictAnswer::Skip)
                return Outcome::Skipped;
            if (answer == ConflictAnswer::Cancel)
                return failed(ftpErrorText(ftperr::Cancelled));
            // Resume counts only for the PartialDownload question; for Exists the file starts
            // over.
            resume = answer == ConflictAnswer::Resume && kind == ConflictKind::PartialDownload;
            break;
        }
        case DownloadAction::Skip:
            if (finalAttributes)
                return Outcome::Skipped;
            break;
        case DownloadAction::Overwrite:
            break;
        case DownloadAction::Resume:
            resume = partialSize.has_value();
            break;
    }
    // CreateAlways truncates any old partial file when not resuming.
    auto opened =
        fs::File::open(partialPath, fs::access::Read | fs::access::Write, fs::share::Read,
                       resume ? fs::Disposition::OpenExisting : fs::Disposition::CreateAlways);
    if (!opened)
        return failed(support::loadText(text_id::CannotCreateLocal));
    std::optional<fs::File> file(std::move(opened).value());
    std::uint64_t offset = resume ? *partialSize : 0;
    static_cast<void>(file->seek(static_cast<std::int64_t>(offset), fs::SeekFrom::Begin));
    m_progress.fileStarted(name, job.size.value_or(0));
    const TransferType type = transferTypeFor(m_options.type, name);
    // A job known to be 0 bytes is not retrieved; the empty partial file becomes the result.
    FtpResult<void> received =
        job.size == std::uint64_t{0}
            ? FtpResult<void>()
            : m_connection.retrieve(*file, job.remotePath, type, offset, job.size.value_or(0));
    if (!received && !m_connection.cancelled() &&
        m_options.incompleteAction == IncompleteAction::ReconnectAndResume) {
        // Go on from what arrived, as long as every attempt adds bytes.
        for (;;) {
            // E.g. offset 0 and 5000 bytes arrived: offset becomes 5000 and the retrieve resumes
            // there; if the next attempt fails with the file still at 5000 bytes, the loop stops.
            const std::uint64_t length = file->size().valueOr(0);
            if (length <= offset)
                break;
            offset = length;
            m_connection.log().append(std::string_view("Reconnecting to resume..."));
            m_connection.disconnect();
            std::this_thread::sleep_for(kReconnectDelay);
            if (auto reconnected = m_connection.reconnect(); !reconnected) {
                // The reconnect failure becomes the job's result.
                received = std::move(reconnected);
                break;
            }
            received =
                m_connection.retrieve(*file, job.remotePath, type, offset, job.size.value_or(0));
            if (received || m_connection.cancelled())
                break;
        }
    }
    // Times are set through the still-open handle; reset then closes it before the rename.
    if (job.lastWrite)
        static_cast<void>(file->setTimes(job.lastWrite, job.lastWrite, job.lastWrite));
    file.reset();
    if (received) {
        // An existing final file is deleted first so the move can take its name.
        if (fs::getAttributes(localPath))
            static_cast<void>(fs::deleteFile(localPath));
        if (!fs::moveFile(partialPath, localPath))
            return failed(support::loadText(text_id::CannotCreateLocal));
        return Outcome::Done;
    }
    // Other incomplete actions keep the partial file, which a later download can resume.
    if (m_options.incompleteAction == IncompleteAction::Delete)
        static_cast<void>(fs::deleteFile(partialPath));
    return failed(std::move(received).failure().text);
}

Transfers::Outcome Transfers::uploadFile(const WString& localPath, const WString& remoteFolder,
                                         const FtpEntryList& remoteEntries) {
    const Outcome outcome = storeFile(localPath, remoteFolder, remoteEntries);
    // In a move the local file goes once it is on the server.
    if (outcome == Outcome::Done && m_move && !fs::deleteFile(localPath))
        return failed(support::loadText(text_id::CannotOpenLocal));
    return outcome;
}

Transfers::Outcome Transfers::storeFile(const WString& localPath, const WString& remoteFolder,
                                        const FtpEntryList& remoteEntries) {
    const WString name = nameOf(localPath);
    auto file =
        fs::File::open(localPath, fs::access::Read, fs::share::Read, fs::Disposition::OpenExisting);
    if (!file)
        return failed(support::loadText(text_id::CannotOpenLocal));
    const std::uint64_t localSize = file->size().valueOr(0);
    std::uint64_t offset = 0;
    // A remote directory with the same name raises no question.
    if (const FtpEntry* existing = findEntry(remoteEntries, name);
        existing != nullptr && !existing->isDirectory()) {
        // Resume is offered only when the remote copy is smaller and the server can resume; e.g.
        // remote 4000 and local 10000 bytes with a Resume answer send from offset 4000.
        const bool resumable = existing->size < localSize && m_connection.resumeSupported();
        const ConflictAnswer answer =
            ask(resumable ? ConflictKind::PartialUpload : ConflictKind::Exists,
                {name, existing->size, existing->lastWriteTime});
        if (answer == ConflictAnswer::Skip)
            return Outcome::Skipped;
        if (answer == ConflictAnswer::Cancel)
            return failed(ftpErrorText(ftperr::Cancelled));
        if (answer == ConflictAnswer::Resume && resumable)
            offset = existing->size;
    }
    m_progress.fileStarted(name, localSize);
    if (auto stored = m_connection.store(*file, remoteChild(remoteFolder, name),
                                         transferTypeFor(m_options.type, name), offset);
        !stored) {
        return failed(std::move(stored).failure().text);
    }
    return Outcome::Done;
}

bool Transfers::uploadFolder(const WString& localPath, const WString& remoteFolder) {
    const WString name = nameOf(localPath);
    const WString remotePath = remoteChild(remoteFolder, name);
    // An existing folder is not an error: the upload goes on into it.
    static_cast<void>(m_connection.makeDirectory(remoteFolder, name));
    // The change of directory checks that the folder exists, whichever way makeDirectory ended.
    if (!m_connection.changeDirectory(remotePath))
        return fail(support::loadText(text_id::CannotCreateRemote));
    // This listing feeds the conflict checks for files in this folder.
    auto entries = m_connection.list(u"");
    if (!entries)
        return fail(std::move(entries).failure().text);
    const auto items = fs::FileFinder::list(localPath);
    if (!items)
        return fail(support::loadText(text_id::CannotOpenLocal));
    // Files go first, then subfolders; a skipped file does not stop the folder, a failed one does.
    for (const fs::FindData& item : *items) {
        if ((item.attributes & attr::Directory) == 0 &&
            uploadFile(localChild(localPath, item.name), remotePath, *entries) == Outcome::Failed)
            return false;
    }
    for (const fs::FindData& item : *items) {
        if ((item.attributes & attr::Directory) != 0 &&
            !uploadFolder(localChild(localPath, item.name), remotePath))
            return false;
    }
    // A folder that still holds a skipped file stays.
    if (m_move)
        static_cast<void>(fs::removeDirectory(localPath));
    return true;
}

bool Transfers::upload(std::span<const WString> localPaths, WStringView remoteFolder, bool move) {
    m_answerForAll.reset();
    m_cancelled = false;
    m_move = move;
    m_errorText.clear();
    std::uint64_t total = 0;
    bool anyFolder = false;
    std::vector<WString> pending(localPaths.begin(), localPaths.end());
    // A stack walk over the local trees only totals file sizes; a folder that cannot be listed
    // adds nothing.
    while (!pending.empty()) {
        const WString path = std::move(pending.back());
        pending.pop_back();
        if (!isFolder(path)) {
            total += fileSize(path).value_or(0);
            continue;
        }
        anyFolder = true;
        if (const auto items = fs::FileFinder::list(path)) {
            for (const fs::FindData& item : *items)
                pending.push_back(localChild(path, item.name));
        }
    }
    m_progress.begin(support::loadText(text_id::Upload), localPaths.size() > 1 || anyFolder, total);
    const WString folder(remoteFolder);
    // A folder that cannot be listed shows no conflicts; the store itself reports problems.
    auto listed = m_connection.list(folder);
    const FtpEntryList entries = listed ? std::move(listed).value() : FtpEntryList{};
    for (const WString& path : localPaths) {
        // Skipped counts as done; the first failure is reported without continuing and ends the
        // upload.
        const bool done = isFolder(path) ? uploadFolder(path, folder)
                                         : uploadFile(path, folder, entries) != Outcome::Failed;
        if (!done) {
            reportFileError(text_id::UploadError, path, false);
            return false;
        }
    }
    return true;
}

}  // namespace zavro::ftp
