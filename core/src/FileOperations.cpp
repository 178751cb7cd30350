/*
 * Runs copy, move, duplicate and delete over a list of source paths, walking folders recursively
 * and talking to the host through CopyLoopControl for questions, error reports, change notices and
 * progress. runFileOperation builds an OperationRun, which normalizes each source, picks its
 * destination and walks it: files are copied or moved (copied then deleted across volumes), while
 * folders are made at the destination and their listings walked files first, then subfolders. One
 * ConfirmationMemory per run keeps "to all" answers, so later questions of the same kind skip the
 * host. m_cancelled is set by a cancel answer, a refused error report or a progress sink's
 * refusal, and it stops every loop. measureSources can list folders ahead into FolderListings,
 * which the walk then takes instead of listing again.
 */
#include "core/FileOperations.h"

#include <algorithm>
#include <set>

#include "core/CoreStrings.h"
#include "core/RecycleBin.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/FolderCopy.h"
#include "platform/fs/StorageCards.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"
#include "support/TempNames.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

// How many bytes a copy gathers before the bars move.
constexpr std::uint64_t kProgressStep = 131072;

using support::msg::ProgressMainPos;

// The host's answer to a question, with the answers given for all remembered; nothing when the
// host cancelled the operation.
std::optional<bool> askHost(std::uint32_t kind, WStringView path, WStringView second,
                            ConfirmationMemory& memory, CopyLoopControl& control) {
    // A remembered "to all" answer is returned without calling the host at all.
    if (const auto known = memory.recall(kind))
        return *known;
    // Yes and No answer only this question; YesToAll and NoToAll are stored for this kind, so the
    // next ask of the same kind returns at the recall above.
    switch (control.confirm(kind, path, second)) {
        case Answer::Yes:
            return true;
        case Answer::YesToAll:
            memory.remember(kind, true);
            return true;
        case Answer::NoToAll:
            memory.remember(kind, false);
            return false;
        case Answer::Cancel:
            return std::nullopt;
        case Answer::No:
            return false;
    }
    // Reached only for a value outside the listed answers, which is taken as No.
    return false;
}

// Whether a file can be replaced: renamed to a free name in its folder and back.
Result<void> testReplaceable(WStringView path) {
    // The spare name is taken in the file's own folder, so both renames stay on one volume; the
    // result is that of the rename back, after the rename away has succeeded.
    const WString spare = support::freeTemporaryName(fs::parentPath(path));
    ZTRY(fs::moveFile(path, spare));
    return fs::moveFile(spare, path);
}

// State for one run over its sources: the host, the confirmation memory, the recycler, the cancel
// flag and whether the current source and destination share a volume.
class OperationRun {
public:
    OperationRun(Operation operation, CopyLoopControl& control, FolderListings* listings = nullptr)
        : m_operation(operation),
          m_control(control),
          m_listings(listings),
          m_recycle(recycle::Settings::load()),
          m_recycler(m_recycle) {
        // A host that asks for permanent deletion overrides the settings, so deletes go to
        // fs::deleteFile instead of a bin.
        m_recycle.disabled = m_recycle.disabled || control.permanentDelete();
    }

    bool run(std::span<const WString> sources, WStringView destinationFolder);
    // Moves one item to an exact destination path rather than into a folder. The volume test uses
    // the destination's parent because the destination itself need not exist yet.
    bool moveOne(const WString& source, const WString& destination) {
        if (fs::isPathWithin(destination, source)) {
            fail(failure::IntoItself, source, err::InvalidParameter);
            return false;
        }
        m_sameVolume = onSameVolume(source, fs::parentPath(destination));
        return walk(source, destination);
    }

private:
    // The host's answer, remembering "to all" answers per kind.
    bool ask(std::uint32_t kind, WStringView path, WStringView second = {});
    // Returns true when the host chose to go on, so callers can return its result directly.
    bool fail(std::uint32_t message, WStringView path, ErrorCode error);
    bool overwrite(WStringView source, WStringView destination, bool& skip);
    // Deletes an item, described by `listed` where its folder's listing has just described it.
    bool deleteItem(const WString& path, const fs::FindData* listed = nullptr);
    bool walk(const WString& source, const WString& destination);
    // The same, for an item whose find data the caller already has from its folder's listing;
    // `naming` says whether the destination lies in a folder this run has just made;
    // `folderCopy`, where given, copies a file between the two folders it holds.
    bool walk(const WString& source, const fs::FindData& data, const WString& destination,
              fs::NewName naming = fs::NewName::AnyCase, fs::FolderCopy* folderCopy = nullptr);
    bool copyFile(const WString& source, const WString& destination, std::uint64_t size,
                  fs::NewName naming, fs::FolderCopy* folderCopy);
    bool moveFile(const WString& source, const WString& destination, std::uint64_t size);
    void stepProgress(std::uint64_t amount);
    void showPaths(WStringView source, WStringView destination);
    // Whether the run writes file contents: copies and duplicates always, moves only across
    // volumes, where a move is a copy followed by a delete.
    [[nodiscard]] bool countsBytes() const noexcept {
        return m_operation == Operation::Copy || m_operation == Operation::Duplicate ||
               (m_operation == Operation::Move && !m_sameVolume);
    }
    // The bytes of one file on the bars: shown so far, and written since.
    struct FileBytes {
        // Total size of the file from its find data.
        std::uint64_t size = 0;
        // Bytes already sent to the bars.
        std::uint64_t shown = 0;
        // Bytes written since the last send, waiting to pass kProgressStep.
        std::uint64_t gathered = 0;
    };
    [[nodiscard]] fs::CopyProgress byteProgress(FileBytes& file);
    void showBytes(FileBytes& file);
    void finishBytes(FileBytes& file);

    Operation m_operation;
    CopyLoopControl& m_control;
    // Optional and not owned: listings kept by measureSources; when null, every folder is listed
    // again.
    FolderListings* m_listings;
    recycle::Settings m_recycle;
    // The bins' indexes stay open for the whole run and are synced once, when it ends.
    recycle::Recycler m_recycler;
    // Shared by every source of the run, so a "to all" answer holds until the run ends.
    ConfirmationMemory m_memory;
    // Once set, loops stop and the methods return false.
    bool m_cancelled = false;
    // Set for each source before its walk; decides rename versus copy-and-delete in moveFile.
    bool m_sameVolume = false;
};

// Find data for a single path; nothing when the finder finds no match.
std::optional<fs::FindData> find(WStringView path) {
    fs::FindData data;
    if (!fs::FileFinder::findFirst(path, data))
        return std::nullopt;
    return data;
}

bool isFolder(const fs::FindData& data) {
    return data.attributes & fs::attr::Directory;
}

bool OperationRun::ask(std::uint32_t kind, WStringView path, WStringView second) {
    const auto yes = askHost(kind, path, second, m_memory, m_control);
    if (!yes)
        m_cancelled = true;
    // A cancel reads as No to the caller, and also ends the run.
    return yes.value_or(false);
}

bool OperationRun::fail(std::uint32_t message, WStringView path, ErrorCode error) {
    // The host returning false to an error report means stop the whole run.
    if (!m_control.reportError(message, path, error))
        m_cancelled = true;
    return !m_cancelled;
}

void OperationRun::stepProgress(std::uint64_t amount) {
    if (auto* sink = m_control.progress()) {
        // A nonzero reply from the sink means the user pressed Cancel.
        if (sink->send(ProgressMainPos, amount, 1) != 0)
            m_cancelled = true;
    }
}

// Copy and move show where from and where to; other operations the item alone.
void OperationRun::showPaths(WStringView source, WStringView destination) {
    auto* sink = m_control.progress();
    if (!sink)
        return;
    // Copied into owned strings because the sink gets raw pointers and needs NUL-terminated text,
    // which a string view does not promise.
    const WString from(source);
    const WString to(destination);
    // A delete has no destination, so only the second line is used.
    if (m_operation == Operation::Delete) {
        sink->send(support::msg::ProgressSecondLine, 0,
                   reinterpret_cast<std::intptr_t>(from.c_str()));
        return;
    }
    sink->send(support::msg::ProgressFirstLine, 0, reinterpret_cast<std::intptr_t>(from.c_str()));
    sink->send(support::msg::ProgressSecondLine, 0, reinterpret_cast<std::intptr_t>(to.c_str()));
}

// The main bar moves with the bytes written, every 128 KB or so; Cancel stops the copy. The
// overall bar (of a window that has one) shows the file's own progress when the file is larger
// than one step, else it is full.
fs::CopyProgress OperationRun::byteProgress(FileBytes& file) {
    auto* sink = m_control.progress();
    if (!sink)
        return {};
    // A file of 100000 bytes is not large, so the overall range is sent as 100 to 100 and the bar
    // is full; one of 1000000 bytes gets the range 0 to 1000000.
    const bool large = file.size > kProgressStep;
    sink->send(support::msg::ProgressOverallRange, large ? 0 : 100,
               large ? static_cast<std::intptr_t>(file.size) : 100);
    // The callback holds `file` by reference; the caller's FileBytes lives on its stack for the
    // whole copy. Returning false stops the copy.
    return [this, &file](std::uint64_t bytes) {
        file.gathered += bytes;
        // For writes of 65536 bytes: after two, gathered is 131072, not over the step; the third
        // makes 196608, which is sent and reset.
        if (file.gathered > kProgressStep)
            showBytes(file);
        return !m_cancelled;
    };
}

void OperationRun::showBytes(FileBytes& file) {
    // The main bar moves for every file; the overall bar only for large files, matching the range
    // set in byteProgress.
    stepProgress(file.gathered);
    auto* sink = m_control.progress();
    if (sink && file.size > kProgressStep &&
        sink->send(support::msg::ProgressOverallPos, file.gathered, 1) != 0) {
        m_cancelled = true;
    }
    file.shown += file.gathered;
    file.gathered = 0;
}

// Once the file is written, the bars show all of it, whatever the last pieces were.
void OperationRun::finishBytes(FileBytes& file) {
    // For a size of 300000 with 196608 shown, the last 103392 bytes are sent; nothing is sent when
    // shown already covers the size.
    file.gathered = file.size > file.shown ? file.size - file.shown : 0;
    if (file.gathered > 0)
        showBytes(file);
}

// Clears the way for a file to be written at the destination; `skip` when the user said no.
bool OperationRun::overwrite(WStringView source, WStringView destination, bool& skip) {
    // Asks about whatever already sits at the destination and makes the way ready, or reports why
    // it cannot.
    switch (clearDestination(source, destination, failure::CannotOverwrite, m_memory, m_control)) {
        case Destination::Clear:
            skip = false;
            return true;
        case Destination::Skip:
            skip = true;
            return true;
        case Destination::Cancel:
            break;
    }
    // Cancel also sets skip, so a caller that reads only skip writes nothing.
    skip = true;
    m_cancelled = true;
    return false;
}

bool OperationRun::copyFile(const WString& source, const WString& destination, std::uint64_t size,
                            fs::NewName naming, fs::FolderCopy* folderCopy) {
    // A failed or stopped copy leaves no destination behind, and the source as it was.
    FileBytes bytes{size};
    // Empty when there is no progress sink, so the copy runs without a callback.
    const fs::CopyProgress progress = byteProgress(bytes);
    // The copy makes a new file; only when one is in the way does the overwrite rule ask.
    auto copied = folderCopy ? folderCopy->copyFile(fs::pathName(source), progress)
                             : fs::copyFile(source, destination, true, progress, naming);
    // Only an "exists" error leads to the question; the retry then goes by full paths even when a
    // folder pair was used.
    if (!copied && (copied.error() == err::FileExists || copied.error() == err::AlreadyExists)) {
        bool skip = false;
        // A skipped file is not a failure: the result is just whether the run goes on.
        if (!overwrite(source, destination, skip) || skip)
            return !m_cancelled;
        copied = fs::copyFile(source, destination, true, progress);
    }
    if (!copied) {
        // A stop from the progress callback counts as the user's cancel, not an error to report.
        if (copied.error() == err::Cancelled || m_cancelled) {
            m_cancelled = true;
            return false;
        }
        return fail(failure::CannotCopy, source, copied.error());
    }
    // The bars are completed only after a successful copy.
    finishBytes(bytes);
    return !m_cancelled;
}

bool OperationRun::moveFile(const WString& source, const WString& destination, std::uint64_t size) {
    bool skip = false;
    // Unlike copyFile, a move asks about the destination before trying, since a rename cannot be
    // retried as a plain new file.
    if (!overwrite(source, destination, skip) || skip)
        return !m_cancelled;
    // Read before the move, so that across volumes the source's read-only bit can be cleared and
    // the delete can succeed.
    const auto attributes = fs::getAttributes(source);
    if (m_sameVolume) {
        if (auto moved = fs::moveFile(source, destination); !moved) {
            return fail(failure::CannotMove, source, moved.error());
        }
        // A rename counts as one step on the main bar, not as bytes.
        stepProgress(1);
    } else {
        // The source goes only once its copy is complete.
        FileBytes bytes{size};
        const fs::CopyProgress progress = byteProgress(bytes);
        if (auto copied = fs::copyFile(source, destination, true, progress); !copied) {
            if (copied.error() == err::Cancelled || m_cancelled) {
                m_cancelled = true;
                return false;
            }
            return fail(failure::CannotMove, source, copied.error());
        }
        finishBytes(bytes);
        if (attributes)
            (void)fs::setAttributes(source, *attributes & ~fs::attr::ReadOnly);
        if (auto removed = fs::deleteFile(source); !removed) {
            return fail(failure::CannotMove, source, removed.error());
        }
    }
    // A file taken out of a recycle bin leaves the bin's index.
    if (text::equalsNoCase(fs::pathName(fs::parentPath(source)), recycle::kBinFolderName)) {
        recycle::forgetFile(source);
    }
    // The source path is gone either way, so the host hears of a deletion there.
    m_control.notify(change::ItemDeleted, source);
    return !m_cancelled;
}

bool OperationRun::walk(const WString& source, const WString& destination) {
    // The path form of the walk: the item's find data is looked up first, and a missing item is
    // reported as not found.
    const auto data = find(source);
    if (!data)
        return fail(failure::MissingPath, source, err::FileNotFound);
    return walk(source, *data, destination);
}

bool OperationRun::walk(const WString& source, const fs::FindData& found,
                        const WString& destination, fs::NewName naming,
                        fs::FolderCopy* folderCopy) {
    // Files go straight to moveFile or copyFile; folders are made at the destination and their
    // contents walked.
    const fs::FindData* data = &found;
    if (!isFolder(*data)) {
        showPaths(source, destination);
        // Duplicate and Copy both go through copyFile; only Move renames or copies and deletes.
        return m_operation == Operation::Move
                   ? moveFile(source, destination, data->size)
                   : copyFile(source, destination, data->size, naming, folderCopy);
    }
    // What goes into a folder this run made needs no search of it for names in other case.
    fs::NewName inside = fs::NewName::AnyCase;
    // A folder is made when its parent was made by this run or the destination does not exist; an
    // existing destination folder is merged into, and `inside` stays AnyCase.
    if (naming == fs::NewName::InNewFolder || !fs::getAttributes(destination)) {
        if (auto made = fs::createDirectory(destination, naming); !made) {
            return fail(failure::CannotMakeFolder, destination, made.error());
        }
        m_control.notify(change::FolderCreated, destination);
        inside = fs::NewName::InNewFolder;
    }
    // A listing kept by measureSources is used once; otherwise the folder is listed now.
    auto listing = m_listings ? m_listings->take(source) : fs::FileFinder::list(source);
    if (!listing)
        return fail(failure::MissingPath, source, listing.error());
    // Only a non-move into a freshly made folder that holds at least one file opens a FolderCopy.
    const bool copiesIntoNewFolder = inside == fs::NewName::InNewFolder &&
                                     m_operation != Operation::Move &&
                                     std::any_of(listing->begin(), listing->end(),
                                                 [](const auto& item) { return !isFolder(item); });
    // Files first, then folders, each in the reverse of the listing order.
    for (bool folders : {false, true}) {
        // Files copied into a folder this run made are named in the two folders, opened once and
        // closed before the walk goes deeper (a deep tree holds no descriptors per level).
        std::optional<fs::FolderCopy> files = !folders && copiesIntoNewFolder
                                                  ? fs::FolderCopy::open(source, destination)
                                                  : std::nullopt;
        // The cancel test is in the loop condition, so a cancel mid-folder stops at the next item.
        for (auto item = listing->rbegin(); item != listing->rend() && !m_cancelled; ++item) {
            if (isFolder(*item) != folders)
                continue;
            // A child that stops the run ends this walk without removing the source folder.
            if (!walk(fs::joinPath(source, item->name), *item,
                      fs::joinPath(destination, item->name), inside, files ? &*files : nullptr))
                return false;
        }
    }
    // After a move the emptied source folder is removed; attributes are cleared first, and a
    // removal failure, such as skipped items still inside, is not reported.
    if (m_operation == Operation::Move && !m_cancelled) {
        (void)fs::setAttributes(source, 0);
        if (fs::removeDirectory(source))
            m_control.notify(change::FolderRemoved, source);
    }
    return !m_cancelled;
}

bool OperationRun::deleteItem(const WString& path, const fs::FindData* listed) {
    // With `listed` no find is made; otherwise a path that finds nothing counts as already deleted
    // and returns true.
    const auto found = listed ? std::nullopt : find(path);
    const fs::FindData* data = listed ? listed : found ? &*found : nullptr;
    if (!data)
        return true;
    const std::uint32_t attributes = data->attributes;
    bool asked = false;
    showPaths(path, {});
    // Items with either attribute bit set need a Rom-and-Delete answer first; a No skips the item
    // while the run goes on.
    if ((attributes & (fs::attr::InRom | 0x2000)) && !ask(confirm::Rom | confirm::Delete, path)) {
        return !m_cancelled;
    }
    // A Yes for a read-only item also stands as its delete confirmation, so it is not asked again
    // below.
    if (attributes & fs::attr::ReadOnly) {
        if (!ask(confirm::ReadOnly | confirm::Delete, path))
            return !m_cancelled;
        asked = true;
        (void)fs::setAttributes(path, attributes & ~fs::attr::ReadOnly & fs::attr::Stored);
    }
    if (!isFolder(*data)) {
        if (!asked && !ask(confirm::Delete, path))
            return !m_cancelled;
        // Files go to a bin unless recycling is disabled; Success as the error code means the file
        // is gone.
        const ErrorCode error = m_recycle.disabled ? fs::deleteFile(path).error()
                                                   : m_recycler.recycle(path, *data).error();
        // A file gone since its folder was listed is as deleted as it can be.
        if (listed && error == err::FileNotFound)
            return !m_cancelled;
        if (error != err::Success)
            return fail(failure::CannotDelete, path, error);
        m_control.notify(change::ItemDeleted, path);
        stepProgress(1);
        return !m_cancelled;
    }
    // Listed afresh here, never taken from m_listings.
    auto listing = fs::FileFinder::list(path);
    const bool empty = !listing || listing->empty();
    // An empty or unlistable folder is asked about as a plain Delete; one with contents carries
    // the FolderNotEmpty bit.
    if (!asked && !ask(empty ? confirm::Delete : confirm::FolderNotEmpty | confirm::Delete, path)) {
        return !m_cancelled;
    }
    // Once a folder's deletion is agreed, its contents are not asked about one by one.
    m_memory.remember(confirm::Delete, true);
    // A failed listing still goes on to try removing the folder.
    if (listing) {
        for (const fs::FindData& item : *listing) {
            // Each child gets its listing's data, so a child that has vanished meanwhile counts as
            // deleted.
            if (m_cancelled || !deleteItem(fs::joinPath(path, item.name), &item))
                return false;
        }
    }
    if (auto removed = fs::removeDirectory(path); !removed) {
        return fail(failure::CannotDeleteFolder, path, removed.error());
    }
    m_control.notify(change::FolderRemoved, path);
    return !m_cancelled;
}

bool OperationRun::run(std::span<const WString> sources, WStringView destinationFolder) {
    // If the destination cannot be normalized, its raw text is used.
    const WString folder =
        destinationFolder.empty()
            ? WString()
            : fs::normalizePath(destinationFolder).valueOr(WString(destinationFolder));
    // A move into a folder named as the bin becomes a delete, which recycles unless recycling is
    // disabled.
    const bool intoBin = !folder.empty() && fs::pathName(folder) == recycle::kBinFolderName;
    if (m_operation == Operation::Move && intoBin)
        m_operation = Operation::Delete;
    for (const WString& rawSource : sources) {
        if (m_cancelled)
            return false;
        // A source that cannot be normalized is reported, and the run skips it if the host agrees
        // to go on.
        const auto normalized = fs::normalizePath(rawSource);
        if (!normalized) {
            if (!fail(failure::MissingPath, rawSource, normalized.error()))
                return false;
            continue;
        }
        const WString& source = *normalized;
        if (m_operation == Operation::Delete) {
            if (!deleteItem(source))
                return false;
            continue;
        }
        // Duplicate skips folders and copies each file beside itself under a free "copy" name,
        // always on the same volume.
        if (m_operation == Operation::Duplicate) {
            const auto data = find(source);
            if (data && isFolder(*data))
                continue;
            const WString parent = fs::parentPath(source);
            m_sameVolume = true;
            if (!walk(source, fs::joinPath(parent, duplicateName(parent, fs::pathName(source)))))
                return false;
            m_control.notify(change::FolderContentsChanged, parent);
            continue;
        }
        WString destination = fs::joinPath(folder, fs::pathName(source));
        // Copying an item onto itself makes a duplicate in that folder; any other operation onto
        // itself, or into its own subtree, is refused and ends the run.
        if (text::equalsNoCase(destination, source) && m_operation == Operation::Copy) {
            destination = fs::joinPath(folder, duplicateName(folder, fs::pathName(source)));
        } else if (fs::isPathWithin(destination, source) ||
                   text::equalsNoCase(destination, source)) {
            fail(failure::IntoItself, source, err::InvalidParameter);
            return false;
        }
        // Decided per source, since sources may sit on different volumes.
        m_sameVolume = onSameVolume(source, folder);
        if (!walk(source, destination))
            return false;
    }
    // Only a copy tells the host once about the destination folder; moves and deletes give notices
    // item by item.
    if (m_operation == Operation::Copy)
        m_control.notify(change::FolderContentsChanged, folder);
    return !m_cancelled;
}

// Adds each file and its bytes to `size`; folders add nothing themselves, and one that cannot be
// listed is passed over. Each listing is kept only after its children are measured, since they are
// read from it.
void measure(const WString& path, const fs::FindData& data, OperationSize& size,
             FolderListings* listings) {
    if (!isFolder(data)) {
        ++size.files;
        size.bytes += data.size;
        return;
    }
    auto listing = fs::FileFinder::list(path);
    if (!listing)
        return;
    for (const fs::FindData& item : *listing)
        measure(fs::joinPath(path, item.name), item, size, listings);
    if (listings)
        listings->keep(path, std::move(*listing));
}

}  // namespace

// A path on no storage card maps to an empty string, so two such paths compare equal.
bool onSameVolume(WStringView a, WStringView b) {
    // Internal storage is one volume; each storage card is one of its own.
    return text::equalsNoCase(fs::storageCardOf(a).value_or(WString()),
                              fs::storageCardOf(b).value_or(WString()));
}

// Builds a free name for a copy of `name` in `folder` from the two loaded texts, stripping a copy
// prefix it already has.
WString duplicateName(WStringView folder, WStringView name) {
    const WString copy = support::loadText(strings::CopyOf);
    const WString numbered = support::loadText(strings::CopyOfNumbered);
    // A copy of a copy loses the prefix it had: "Копия (3) name" first, then "Копия name".
    WStringView base = name;
    // The numbered text is matched only by its part before "%d".
    const std::size_t number = numbered.find(u"%d");
    // The first ") " in the name marks where a numbered prefix ends.
    const std::size_t close = base.find(u") ");
    if (number != WString::npos && close != WStringView::npos &&
        text::startsWithNoCase(base, WStringView(numbered).substr(0, number))) {
        base.remove_prefix(close + 2);
    } else if (text::startsWithNoCase(base, copy + u" ")) {
        base.remove_prefix(copy.size() + 1);
    }
    WString candidate = copy + u" " + WString(base);
    // Tries the plain copy name, then numbers from 2, until no item exists at that name: if
    // "<copy> a.txt" exists, the next candidate is the numbered text with 2, then " a.txt".
    for (int n = 2; fs::getAttributes(fs::joinPath(folder, candidate)).ok(); ++n) {
        candidate = text::format(numbered, n) + u" " + WString(base);
    }
    return candidate;
}

bool runFileOperation(Operation operation, std::span<const WString> sources,
                      WStringView destinationFolder, CopyLoopControl& control,
                      FolderListings* listings) {
    // A fresh run per call, so confirmation memory and cancel state never carry over between
    // operations.
    return OperationRun(operation, control, listings).run(sources, destinationFolder);
}

bool moveItem(const WString& source, const WString& destination, CopyLoopControl& control) {
    // A single move with no kept listings.
    return OperationRun(Operation::Move, control).moveOne(source, destination);
}

void FolderListings::keep(const WString& folder, std::vector<fs::FindData> items) {
    // About 100 bytes an item: a tree of any size costs at most some tens of megabytes.
    constexpr std::size_t kMostItems = 250'000;
    // For example, with 249900 items kept, a folder of 200 is dropped, and take lists that folder
    // again.
    if (m_items + items.size() > kMostItems)
        return;
    m_items += items.size();
    m_folders.insert_or_assign(folder, std::move(items));
}

Result<std::vector<fs::FindData>> FolderListings::take(const WString& folder) {
    const auto kept = m_folders.find(folder);
    if (kept == m_folders.end())
        return m_withSizes ? fs::FileFinder::list(folder) : fs::FileFinder::listNames(folder);
    // A kept listing is handed over once and forgotten, so memory shrinks as the walk goes.
    std::vector<fs::FindData> items = std::move(kept->second);
    m_folders.erase(kept);
    m_items -= items.size();
    return items;
}

OperationSize measureSources(std::span<const WString> sources, FolderListings* listings) {
    OperationSize size;
    for (const WString& source : sources) {
        // Spelled as the walk spells it, so that it finds the listings kept here.
        const WString path = fs::normalizePath(source).valueOr(source);
        // Sources that cannot be found add nothing.
        if (const auto data = find(path))
            measure(path, *data, size, listings);
    }
    return size;
}

bool copiesContents(Operation operation, std::span<const WString> sources,
                    WStringView destinationFolder) {
    switch (operation) {
        case Operation::Copy:
        case Operation::Duplicate:
            return true;
        case Operation::Delete:
            return false;
        case Operation::Move:
            // One source on another volume is enough for a move to copy contents.
            return std::any_of(sources.begin(), sources.end(), [&](const WString& source) {
                return !onSameVolume(source, destinationFolder);
            });
    }
    return false;
}

std::optional<bool> ConfirmationMemory::recall(std::uint32_t kind) const {
    // Yes is checked first, so a kind remembered both ways reads as yes.
    if (m_yes.contains(kind))
        return true;
    if (m_no.contains(kind))
        return false;
    return std::nullopt;
}

void ConfirmationMemory::remember(std::uint32_t kind, bool yes) {
    if (yes) {
        // A yes-to-all on any delete kind, such as ReadOnly with Delete, also answers the plain
        // Delete question; a no-to-all on one also answers the non-empty folder question.
        m_yes.insert(kind);
        if (kind & confirm::Delete)
            m_yes.insert(confirm::Delete);
    } else {
        m_no.insert(kind);
        if (kind & confirm::Delete)
            m_no.insert(confirm::FolderNotEmpty | confirm::Delete);
    }
}

Destination clearDestination(WStringView source, WStringView destination, std::uint32_t failure,
                             ConfirmationMemory& memory, CopyLoopControl& control,
                             Clearing clearing) {
    // Nothing at the destination needs no question.
    const auto attributes = fs::getAttributes(destination);
    if (!attributes)
        return Destination::Clear;
    const bool readOnly = *attributes & fs::attr::ReadOnly;
    // A read-only destination is asked with its own kind, so its answers are remembered apart from
    // plain overwrites.
    const auto yes = askHost(confirm::Overwrite | (readOnly ? confirm::ReadOnly : 0), destination,
                             source, memory, control);
    if (!yes)
        return Destination::Cancel;
    if (!*yes)
        return Destination::Skip;
    if (readOnly)
        (void)fs::setAttributes(destination, *attributes & ~fs::attr::ReadOnly);
    // With Clearing::Delete the old file is removed now; otherwise it is only checked by the
    // rename round trip and left for the writer to replace.
    const auto cleared =
        clearing == Clearing::Delete ? fs::deleteFile(destination) : testReplaceable(destination);
    if (!cleared) {
        // A destination in ROM gets its own message instead of the caller's.
        const std::uint32_t message =
            (*attributes & fs::attr::InRom) ? failure::CannotOverwriteRom : failure;
        // An error the host accepts skips this item only; a refusal cancels.
        return control.reportError(message, destination, cleared.error()) ? Destination::Skip
                                                                          : Destination::Cancel;
    }
    return Destination::Clear;
}

bool restoreFromBin(std::span<const WString> binFiles, CopyLoopControl& control) {
    ConfirmationMemory memory;
    // Lets restoreFile's plain callback with a context pointer tell the host of each folder it
    // makes.
    struct Made {
        CopyLoopControl& control;
        static void told(WStringView folder, void* context) {
            static_cast<Made*>(context)->control.notify(change::FolderCreated, folder);
        }
    } made{control};
    for (const WString& binFile : binFiles) {
        // A bin file whose original path is unknown is reported as not found.
        const auto original = recycle::originalPath(binFile);
        if (!original) {
            if (!control.reportError(failure::CannotMove, binFile, err::FileNotFound))
                return false;
            continue;
        }
        // Each restore asks about an existing file at the original path, with "to all" answers
        // kept across this call.
        switch (clearDestination(binFile, *original, failure::CannotMove, memory, control)) {
            case Destination::Clear:
                break;
            case Destination::Skip:
                continue;
            case Destination::Cancel:
                return false;
        }
        const auto restored = recycle::restoreFile(binFile, &Made::told, &made);
        if (!restored) {
            if (!control.reportError(failure::CannotMove, binFile, restored.error()))
                return false;
            continue;
        }
        // The file has left the bin, and its original folder has new contents.
        control.notify(change::ItemDeleted, binFile);
        control.notify(change::FolderContentsChanged, fs::parentPath(*restored));
        // One main-bar step per restored file; a refusal from the sink stops the restore.
        if (auto* sink = control.progress(); sink && sink->send(ProgressMainPos, 1, 1) != 0)
            return false;
    }
    return true;
}

}  // namespace zavro::core
