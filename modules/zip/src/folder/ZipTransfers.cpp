// Transfers between archives and the file system: extraction (copy and move out), adding (copy
// and move in), moves inside one archive and transfers between archives.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <functional>

#include "ZipCommands.h"
#include "ZipFolderHandler.h"
#include "ZipOptions.h"
#include "ZipResources.h"
#include "ZipTempFolders.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/sys/Time.h"
#include "platform/text/Case.h"
#include "support/Texts.h"

namespace zavro::zip {

namespace {

// Archive times are kept to two seconds (DOS) or one (extended timestamps).
constexpr std::uint64_t kTimeTolerance = 2 * sys::kTicksPerSecond;

// Results treated as no hard failure: success, per-file extraction errors, user aborts and the zip
// range from AllUpToDate to NothingToMove. A move then goes on to delete what did arrive.
bool isBenign(ZipEngineResult result) noexcept {
    return result == 0 || result == unzip::FileErrors || result == unzip::AbortedByUser ||
           result == zipresult::Aborted ||
           (result >= zipresult::AllUpToDate && result <= zipresult::NothingToMove);
}

bool isFolderName(WStringView name) noexcept {
    return !name.empty() && name.back() == u'\\';
}

// The entries of an archive by name without regard to case (folders without their "\").
std::unordered_map<WString, std::size_t> indexByName(const ZipEntryList& entries) {
    std::unordered_map<WString, std::size_t> index;
    index.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        WStringView name = entries.name(i);
        if (isFolderName(name))
            name.remove_suffix(1);
        // Keys are upper-cased and folder names lose their trailing "\", so "Docs\" and "docs"
        // meet on one key. With duplicate keys, emplace keeps the first index.
        index.emplace(text::toUpper(name), i);
    }
    return index;
}

// The folder that holds every source.
WString commonParent(const std::vector<WString>& sources) {
    WString parent = fs::parentPath(sources.front());
    for (const WString& source : sources) {
        // Climbs until each source lies within parent. For "\My Documents\a.txt" and "\My
        // Documents\Sub\b.txt", parent stays "\My Documents". If no common folder is found before
        // the root, the loop stops at "\" or at an empty path, and an empty path becomes "\".
        while (!parent.empty() && parent != u"\\" && !fs::isPathWithin(source, parent))
            parent = fs::parentPath(parent);
    }
    return parent.empty() ? WString(u"\\") : parent;
}

WString relativeTo(WStringView path, WStringView folder) {
    // Cuts by length alone and expects path to begin with folder: "\My Documents\Sub\b.txt"
    // against "\My Documents" gives "Sub\b.txt".
    WStringView rest = path.substr(std::min(path.size(), folder.size()));
    if (!rest.empty() && rest.front() == u'\\')
        rest.remove_prefix(1);
    return WString(rest);
}

// The part of an entry path before its last "\", with the "\"; empty at the root.
WString folderPrefix(WStringView path) {
    // "a\b\c.txt" gives "a\b\"; "c.txt" gives an empty string.
    const std::size_t slash = path.rfind(u'\\');
    return slash == WStringView::npos ? WString() : WString(path.substr(0, slash + 1));
}

}  // namespace

bool ZipCommands::extract(const std::vector<Selected>& selected, const WString& destination,
                          bool move, std::optional<std::uint32_t> chosenBits) {
    if (selected.empty()) {
        fail(ids::NothingToExtract, ids::CompressionError);
        return false;
    }
    ZipArchive& archive = *selected.front().archive;
    archive.refresh();
    // A selected item with an empty path stands for the whole archive. Then names stays empty, and
    // that empty list is what UnzipRun receives.
    const bool whole = std::any_of(selected.begin(), selected.end(),
                                   [](const Selected& s) { return s.path.empty(); });
    const std::vector<WString> names = whole ? std::vector<WString>() : entryNames(selected);
    const ZipEntryList& entries = archive.entries();
    // Fails with the same message when the selection yields no entry names and when the archive
    // has no entries.
    if ((!whole && names.empty()) || entries.size() == 0) {
        fail(ids::NothingToExtract, ids::CompressionError);
        return false;
    }
    const auto index = indexByName(entries);
    std::uint64_t bytes = 0;
    // Looks an entry up the way indexByName keyed it: without a trailing "\" and upper-cased. It
    // returns null for names the archive lacks.
    const auto factsOf = [&](WStringView name) -> const EntryFacts* {
        WStringView key = name;
        if (isFolderName(key))
            key.remove_suffix(1);
        const auto found = index.find(text::toUpper(key));
        return found == index.end() ? nullptr : &entries.facts(found->second);
    };
    // The list of what is expected to arrive. It is used to sum bytes for the progress bar and, on
    // a move, to check each file, even when the engine got an empty name list.
    std::vector<WString> extracted = names;
    if (whole) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            extracted.emplace_back(entries.name(i));
    }
    for (const WString& name : extracted) {
        if (const EntryFacts* facts = factsOf(name))
            bytes += facts->size;
    }
    // Every selected item is taken to sit in the folder of the first one. The prefix, for example
    // "a\b\", is passed to the engine and cut off the entry names below.
    const WString prefix = whole ? WString() : folderPrefix(selected.front().path);
    // A caller's bits take the place of the process options. KeepFolders decides whether files
    // land at their relative paths or by bare name.
    const std::uint32_t bits = chosenBits.value_or(processOptions().unzipBits());
    const bool keepFolders = bits & mode::KeepFolders;
    m_extractFolder = destination;
    m_extractPrefix = prefix;
    beginProgress(archive, bytes, extracted.size(), ids::StatusExtract, ids::LabelExtracting);
    const ZipEngineResult result = archive.run(
        this,
        [&] { return UnzipRun(archive.path(), mode::Extract | bits, destination, names, prefix); },
        unzip::OutOfMemory);
    endProgress();
    m_extractFolder.clear();
    // Sent even on failure, since part of the files may already be at the destination.
    notify(core::change::FolderContentsChanged, destination);
    if (result != unzip::Ok)
        showResult(archive, ids::ExtractionError);
    // A copy ends here. A move continues after a benign result too, such as per-file errors,
    // because only what arrived intact gets deleted below.
    if (!move || !isBenign(result) || m_cancelled)
        return result == unzip::Ok;

    // A move deletes only what now lies complete at the destination: entries skipped at the
    // overwrite question, or that failed, stay in the archive.
    std::unordered_set<WString> skipped;
    for (const WString& name : m_skipped)
        skipped.insert(text::toUpper(name));
    std::vector<WString> done;
    std::vector<WString> keptFolders;
    bool kept = false;
    for (const WString& name : extracted) {
        if (isFolderName(name))
            continue;
        const EntryFacts* facts = factsOf(name);
        // Must mirror where the engine put the file. With KeepFolders, "a\b\c.txt" with prefix
        // "a\" is looked for at "b\c.txt"; without it, at "c.txt".
        const WString relative = keepFolders ? relativeTo(name, prefix) : WString(fs::pathName(name));
        fs::FindData found;
        // A file counts as complete only when the archive knows it, it was not skipped at the
        // overwrite question, it exists at the destination, and its size equals the entry's
        // uncompressed size.
        const bool complete = facts && !skipped.contains(text::toUpper(name)) &&
                              fs::FileFinder::findFirst(fs::joinPath(destination, relative), found) &&
                              found.size == facts->size;
        if (complete) {
            done.push_back(name);
        } else {
            kept = true;
            // Records the kept file's folder, such as "a\b\" for "a\b\c.txt", so that folder
            // entries holding it are not deleted.
            keptFolders.push_back(folderPrefix(name));
        }
    }
    // A folder entry goes only with everything below it.
    for (const WString& name : extracted) {
        if (!isFolderName(name))
            continue;
        // Case-insensitive prefix test: with "a\b\" recorded, both "a\" and "a\b\" stay in the
        // archive.
        const bool holdsKept = std::any_of(keptFolders.begin(), keptFolders.end(),
                                           [&](const WString& folder) {
                                               return text::startsWithNoCase(folder, name);
                                           });
        if (!holdsKept)
            done.push_back(name);
    }
    // Nothing arrived intact, so nothing is deleted and the move counts as failed.
    if (done.empty())
        return false;
    // On failure, the reason text comes from the archive's last result and the archive is left as
    // it was before the delete.
    const bool deleted = deleteNames(archive, done);
    if (!deleted) {
        const WString reason = support::loadText(resultTextId(archive.result()));
        m_host.inform(support::formatText(ids::CannotDeleteSources, reason),
                      support::loadText(ids::MoveError));
        return false;
    }
    // Reports the source folder without its trailing "\": "a\b\" becomes "a\b", and the root stays
    // empty.
    changed(archive, WStringView(prefix).substr(0, prefix.empty() ? 0 : prefix.size() - 1));
    if (kept)
        fail(ids::FailedEntriesKept, ids::MoveError);
    // True only for a clean extraction with no entry left behind.
    return result == unzip::Ok && !kept;
}

bool ZipCommands::add(ZipArchive& archive, const WString& folder, bool move,
                      const AddChoice* chosen) {
    const std::vector<WString> sources = fileSystemSources();
    if (sources.empty())
        return false;
    ZipOptions options = processOptions();
    if (chosen) {
        options.updateMode = chosen->updateMode;
        options.compressLevel = chosen->level;
    }
    // An empty chosen password is passed as null, as when no choice was given.
    const char16_t* password =
        chosen && !chosen->password.empty() ? chosen->password.c_str() : nullptr;
    // A Move add action is turned into a plain add, and the sources are deleted here afterwards.
    // This way only files the archive really holds are removed.
    int action = options.addAction();
    // Moving deletes the sources here, and only those the archive took.
    if (action == action::Move) {
        move = true;
        action = action::Add;
    }
    if (move) {
        for (const WString& source : sources) {
            // Refuses when the archive itself lies inside a source being moved, since deleting
            // that source would delete the archive.
            if (fs::isPathWithin(archive.path(), source)) {
                fail(ids::ArchiveIntoItself, ids::Error);
                return false;
            }
        }
    }
    const core::OperationSize size = core::measureSources(sources);
    // The names are relative to the common parent, so the folder structure below it goes into the
    // archive. The target "docs" becomes "docs\", and the root stays empty.
    const WString base = commonParent(sources);
    std::vector<WString> names;
    for (const WString& source : sources)
        names.push_back(relativeTo(source, base));
    const WString target = folder.empty() ? WString() : folder + u'\\';
    beginProgress(archive, size.bytes, static_cast<std::size_t>(size.files), ids::StatusAdd,
                  ids::LabelAdding);
    const ZipEngineResult result = archive.run(this, [&] {
        return ZipAddFiles(archive.path(), base, names, target, action,
                           static_cast<int>(options.compressLevel), true, true, password, nullptr);
    });
    endProgress();
    // Drops cached entries and reads them again, so the held checks below see what the add wrote.
    archive.invalidate();
    archive.refresh();
    changed(archive, folder);
    if (result != zipresult::Ok) {
        showResult(archive, ids::CompressionError);
        // SomeInRom still lets the move go on, so files that were taken are removed while the ones
        // in ROM stay.
        if (!isBenign(result) && result != zipresult::SomeInRom)
            return false;
    }
    if (!move || m_cancelled)
        return result == zipresult::Ok;

    // Only sources that the archive now holds as they are go: a file the archive did not take
    // (kept at the question, newer in the archive, in ROM) survives.
    const auto index = indexByName(archive.entries());
    bool kept = false;
    const auto held = [&](const WString& path, const fs::FindData& found) {
        // Builds the entry name the add gave this file, target plus the path relative to base, and
        // looks it up with the same key rules.
        const auto entry = index.find(text::toUpper(target + relativeTo(path, base)));
        if (entry == index.end())
            return false;
        const EntryFacts& facts = archive.entries().facts(entry->second);
        const std::uint64_t a = facts.time;
        const std::uint64_t b = found.lastWriteTime.ticks;
        // Held means the same size and a modification time within two seconds either way, since
        // archive times are stored only that coarsely.
        return facts.size == found.size && (a > b ? a - b : b - a) <= kTimeTolerance;
    };
    const auto removeFile = [&](const WString& path) {
        // Read-only is cleared first, since a read-only file cannot be deleted.
        if (auto attributes = fs::getAttributes(path);
            attributes && (*attributes & fs::attr::ReadOnly)) {
            (void)fs::setAttributes(path, *attributes & ~fs::attr::ReadOnly);
        }
        if (fs::deleteFile(path))
            notify(core::change::ItemDeleted, path);
        else
            kept = true;
    };
    // A std::function so the lambda can call itself for subfolders. Files not held stay and mark
    // the move as partial.
    const std::function<void(const WString&)> removeFolder = [&](const WString& path) {
        if (auto listing = fs::FileFinder::list(path)) {
            for (const fs::FindData& found : *listing) {
                const WString child = fs::joinPath(path, found.name);
                if (found.attributes & fs::attr::Directory)
                    removeFolder(child);
                else if (held(child, found))
                    removeFile(child);
                else
                    kept = true;
            }
        }
        if (auto attributes = fs::getAttributes(path);
            attributes && (*attributes & fs::attr::ReadOnly)) {
            (void)fs::setAttributes(path, *attributes & ~fs::attr::ReadOnly);
        }
        // Succeeds only when everything inside was removed. A folder that still holds kept files
        // stays, and the kept flag was already set by those files.
        if (fs::removeDirectory(path))
            notify(core::change::FolderRemoved, path);
    };
    for (const WString& source : sources) {
        fs::FindData found;
        if (!fs::FileFinder::findFirst(source, found))
            continue;
        if (found.attributes & fs::attr::Directory)
            removeFolder(source);
        else if (held(source, found))
            removeFile(source);
        else
            kept = true;
    }
    if (kept)
        fail(ids::SourcesNotAddedKept, ids::MoveError);
    return result == zipresult::Ok && !kept;
}

bool ZipCommands::moveWithin(ZipArchive& archive, const std::vector<Selected>& selected,
                             const WString& folder) {
    for (const Selected& s : selected) {
        // Refuses the root item, and any target that is a selected folder or lies below one. With
        // "a" selected, "a\b" is refused but "ab" is allowed.
        if (s.path.empty() || text::equalsNoCase(folder, s.path) ||
            text::startsWithNoCase(folder, s.path + u'\\')) {
            fail(ids::FolderIntoItself, ids::MoveError);
            return false;
        }
    }
    // Every selection is taken to share the first item's folder. That folder prefix is swapped for
    // the target prefix by the rename.
    const WString from = folderPrefix(selected.front().path);
    const WString to = folder.empty() ? WString() : folder + u'\\';
    if (text::equalsNoCase(from, to)) {
        fail(ids::SameFolder, ids::CompressionError);
        return false;
    }
    const std::vector<WString> names = entryNames(selected);
    const auto index = indexByName(archive.entries());
    for (const WString& name : names) {
        // With from "a\" and to "x\", "a\b\c.txt" becomes "x\b\c.txt". Folder names lose their "\"
        // to match the index keys, and any clash stops the whole move before the archive changes.
        WString moved = to + name.substr(std::min(name.size(), from.size()));
        if (isFolderName(moved))
            moved.pop_back();
        if (index.contains(text::toUpper(moved))) {
            fail(ids::FileExists, ids::MoveError);
            return false;
        }
    }
    const ZipEngineResult result = archive.run(
        this, [&] { return ZipRenamePrefix(archive.path(), names, from, to); });
    archive.invalidate();
    archive.refresh();
    if (result != zipresult::Ok) {
        showResult(archive, ids::MoveError);
        return false;
    }
    changed(archive, WStringView(from).substr(0, from.empty() ? 0 : from.size() - 1));
    changed(archive, folder);
    return true;
}

bool ZipCommands::transfer(const std::vector<Selected>& selected, ZipArchive& target,
                           const WString& folder, bool move) {
    ZipArchive& source = *selected.front().archive;
    const WString from = folderPrefix(selected.front().path);
    // Within one archive, a move to the folder the items already sit in is refused. Across
    // archives it is allowed.
    if (&source == &target && text::equalsNoCase(from, folder.empty() ? WString() : folder + u'\\')) {
        fail(ids::SameFolder, ids::CompressionError);
        return false;
    }
    // Fails without a message when no transfer folder can be made.
    const auto transferFolder = makeTransferFolder();
    if (!transferFolder)
        return false;
    const std::vector<WString> names = entryNames(selected);
    bool done = false;
    ZipEngineResult result = source.run(
        this,
        [&] {
            // Extracts with folders kept, overwriting everything, and with the shared prefix cut
            // off. Each selected item then sits at the top of the transfer folder under its own
            // name.
            return UnzipRun(source.path(), mode::Extract | mode::OverwriteAll | mode::KeepFolders,
                            *transferFolder, names, from);
        },
        unzip::OutOfMemory);
    if (result != unzip::Ok) {
        showResult(source, ids::ExtractionError);
    } else {
        // The last path parts of the selection, such as "c.txt" for "a\b\c.txt". These are exactly
        // the names extraction left at the top of the transfer folder.
        std::vector<WString> tops;
        for (const Selected& s : selected)
            tops.emplace_back(fs::pathName(s.path));
        const ZipOptions& options = processOptions();
        // A Move action would make the add delete the extracted copies. A plain add is used
        // instead, and a move removes the source entries below.
        const int action =
            options.addAction() == action::Move ? action::Add : options.addAction();
        const WString targetPath = folder.empty() ? WString() : folder + u'\\';
        result = target.run(this, [&] {
            return ZipAddFiles(target.path(), *transferFolder, tops, targetPath, action,
                               static_cast<int>(options.compressLevel), true, true, nullptr,
                               nullptr);
        });
        target.invalidate();
        target.refresh();
        changed(target, folder);
        if (result != zipresult::Ok) {
            showResult(target, ids::CompressionError);
        } else {
            // The source loses its entries only once the target holds them.
            done = !move || deleteNames(source, names);
            if (move && done)
                changed(source, WStringView(from).substr(0, from.empty() ? 0 : from.size() - 1));
        }
    }
    // Runs on every path once the folder exists, success or failure.
    removeTree(*transferFolder);
    return done;
}

}  // namespace zavro::zip
