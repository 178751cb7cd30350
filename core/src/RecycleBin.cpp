/*
 * Moves deleted files into a hidden bin folder, one at the root and one on each storage card, and
 * records each file in that bin's RecycleIndex so it can be restored or forgotten. A Recycler
 * caches each bin's index, size limit and the names its folder holds, as well as which bin each
 * top-level folder maps to, so a run of deletions reads each bin once. When a file cannot be
 * recycled, it is deleted outright instead. Limits are a share of each volume's capacity, kept in
 * the registry, and trimming removes the oldest entries first.
 */
#include "core/RecycleBin.h"

#include <algorithm>
#include <set>

#include "RecycleIndex.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/StorageCards.h"
#include "platform/registry/Settings.h"
#include "platform/text/Case.h"
#include "support/SpecialFolders.h"

namespace zavro::core::recycle {

namespace {

constexpr WStringView kSettingsKey = u"Software\\ZAVRO\\Shell";
// Bin paths this long or longer are not used, and the file is deleted instead.
constexpr std::size_t kMaxPath = 260;
// Files of this size or more are deleted outright, which also keeps every size the index receives
// within 32 bits.
constexpr std::uint64_t kMaxRecycledSize = 0xFFFFFFFFull;

bool exists(WStringView path) {
    return fs::getAttributes(path).ok();
}

// Deletes a folder with everything in it, read-only items included.
void deleteTree(WStringView path) {
    // After this read, every bit but Directory is cleared, which drops ReadOnly before the delete.
    const auto attributes = fs::getAttributes(path);
    if (!attributes)
        return;
    (void)fs::setAttributes(path, *attributes & fs::attr::Directory);
    if (!(*attributes & fs::attr::Directory)) {
        (void)fs::deleteFile(path);
        return;
    }
    if (auto items = fs::FileFinder::list(path)) {
        for (const fs::FindData& item : *items)
            deleteTree(fs::joinPath(path, item.name));
    }
    (void)fs::removeDirectory(path);
}

std::optional<RecycleIndex> openIndex(WStringView bin) {
    auto index = RecycleIndex::open(bin);
    if (!index)
        return std::nullopt;
    return std::move(index).value();
}

// The limit of a bin: a share of its volume's capacity.
std::uint64_t limitOf(WStringView bin, std::uint32_t percent) {
    const auto space = fs::diskSpace(bin);
    // A 32 GB volume at 10 percent allows 3.2 GB; a volume whose space cannot be read gets no
    // limit.
    return space ? space->totalBytes * percent / 100 : UINT64_MAX;
}

Result<Disposal> destroy(WStringView path) {
    ZTRY(fs::deleteFile(path));
    return Disposal::Destroyed;
}

// The names of the files in a bin, as its folder spells them.
using BinNames = std::set<WString, text::LessNoCase>;

// Deletes the oldest files of an open index until its total is within the limit; their names
// leave `names`, where given.
void trimIndex(RecycleIndex& index, WStringView bin, std::uint64_t limit,
               BinNames* names = nullptr) {
    std::uint64_t total = index.totalSize();
    std::size_t count = 0;
    // Entries are taken in index order from the front, so the index is treated as listing the
    // oldest first.
    for (const RecycleEntry& entry : index.entries()) {
        if (total <= limit)
            break;
        // Each bin file is named after the last part of its original path.
        const WString file = fs::joinPath(bin, fs::pathName(entry.originalPath));
        (void)fs::setAttributes(file, 0);
        if (fs::deleteFile(file) && names) {
            if (const auto name = names->find(fs::pathName(file)); name != names->end())
                names->erase(name);
        }
        // The total drops by each entry's size even when its delete fails, and it never goes below
        // zero.
        total -= std::min<std::uint64_t>(total, entry.size);
        ++count;
    }
    // The first count entries leave the index in one call; for example, three entries remove
    // positions 0 to 2.
    if (count > 0)
        (void)index.remove(0, count - 1);
}

}  // namespace

void trimBin(WStringView bin, std::uint64_t limit) {
    if (auto index = openIndex(bin))
        trimIndex(*index, bin, limit);
}

Settings Settings::load() {
    Settings settings;
    // With no stored value, the bin is enabled with a 10 percent share.
    settings.disabled =
        registry::readDword(registry::RootKey::LocalMachine, kSettingsKey, u"RecycleBinDisable")
            .value_or(0) != 0;
    settings.percent =
        registry::readDword(registry::RootKey::LocalMachine, kSettingsKey, u"RecycleBinPercDrive")
            .value_or(10);
    return settings;
}

Result<void> Settings::save() const {
    // A percent of 0 is saved as disabled, and the percent itself is still written.
    const bool off = disabled || percent == 0;
    ZTRY(registry::writeDword(registry::RootKey::LocalMachine, kSettingsKey, u"RecycleBinDisable",
                              off ? 1 : 0));
    return registry::writeDword(registry::RootKey::LocalMachine, kSettingsKey,
                                u"RecycleBinPercDrive", percent);
}

WString binFolderOf(WStringView path) {
    // Files on a storage card use that card's bin, and any other file uses the bin at the root.
    if (const auto card = fs::storageCardOf(path))
        return fs::joinPath(*card, kBinFolderName);
    return u"\\" + WString(kBinFolderName);
}

std::vector<WString> existingBins() {
    std::vector<WString> bins;
    const WString internal = u"\\" + WString(kBinFolderName);
    if (exists(internal))
        bins.push_back(internal);
    fs::FindData card;
    auto cards = fs::StorageCardFinder::findFirst(card);
    // When no card is found, cards is null and the loop does not run.
    for (bool more = cards != nullptr; more; more = cards->findNext(card)) {
        const WString bin = fs::joinPath(u"\\" + card.name, kBinFolderName);
        if (exists(bin))
            bins.push_back(bin);
    }
    return bins;
}

struct Recycler::Bin {
    WString folder;
    std::optional<RecycleIndex> index;
    std::uint64_t limit = UINT64_MAX;
    // Read once, so that a file whose name the bin lacks in any case goes in without a search of
    // the bin for it; nothing when the bin could not be read.
    std::optional<BinNames> names;

    void forgetName(WStringView name) {
        if (!names)
            return;
        if (const auto known = names->find(name); known != names->end())
            names->erase(known);
    }
};

Recycler::Recycler(Settings settings) : m_settings(settings) {}

Recycler::~Recycler() = default;

Recycler::Bin* Recycler::known(WStringView folder) {
    const auto known = std::find_if(m_bins.begin(), m_bins.end(), [&](const auto& bin) {
        return text::equalsNoCase(bin->folder, folder);
    });
    return known == m_bins.end() ? nullptr : known->get();
}

// The first call for a folder reads its listing and limit once. If the index failed to open, it is
// tried again on each call.
Recycler::Bin& Recycler::bin(WStringView folder) {
    Bin* bin = known(folder);
    if (!bin) {
        std::optional<BinNames> names;
        if (auto entries = fs::FileFinder::entries(folder)) {
            names.emplace();
            for (fs::FileFinder::Entry& entry : *entries)
                names->insert(std::move(entry.name));
        }
        // A new bin's limit comes from this recycler's percent of the bin's volume.
        m_bins.push_back(std::make_unique<Bin>(Bin{
            WString(folder), std::nullopt, limitOf(folder, m_settings.percent), std::move(names)}));
        bin = m_bins.back().get();
    }
    if (!bin->index) {
        if (auto index = RecycleIndex::open(folder))
            bin->index.emplace(std::move(index).value());
    }
    return *bin;
}

void Recycler::forget(WStringView folder) {
    // Dropping the bin makes the next recycle into it check for the folder and read it again.
    std::erase_if(m_bins, [&](const auto& bin) { return text::equalsNoCase(bin->folder, folder); });
}

const WString& Recycler::binFolderFor(const WString& path) {
    // The first path component is the key: "\Card\docs\a.txt" maps by "\Card", and a path with no
    // second backslash is its own key, so binFolderOf runs once per top folder.
    const WString top = path.substr(0, path.find(u'\\', 1));
    auto bin = m_binOfTop.find(top);
    if (bin == m_binOfTop.end())
        bin = m_binOfTop.emplace(top, binFolderOf(path)).first;
    return bin->second;
}

Result<Disposal> Recycler::recycle(WStringView rawPath) {
    const WString path = ZTRY(fs::normalizePath(rawPath));
    fs::FindData found;
    if (!fs::FileFinder::findFirst(path, found))
        return Failure{lastError()};
    return recycle(path, found);
}

Result<Disposal> Recycler::recycle(WStringView rawPath, const fs::FindData& found) {
    const WString path = ZTRY(fs::normalizePath(rawPath));
    // Folders are refused outright; they are neither recycled nor deleted.
    if (found.attributes & fs::attr::Directory)
        return Failure{err::AccessDenied};
    // Oversize files and anything under the network folder go straight to deletion.
    if (found.size >= kMaxRecycledSize ||
        text::startsWithNoCase(path, support::networkFolderPath() + u"\\")) {
        return destroy(path);
    }
    const WString folder = binFolderFor(path);
    // A bin this recycler has used is taken to be there still; should a move into it find it
    // gone, it is made again.
    const bool wasKnown = known(folder) != nullptr;
    // An unknown bin is made hidden when it is missing; if it cannot be made, the file is deleted.
    if (!wasKnown && !exists(folder)) {
        if (!fs::createDirectory(folder))
            return destroy(path);
        (void)fs::setAttributes(folder, fs::attr::Hidden);
    }
    Bin& bin = this->bin(folder);
    std::optional<RecycleIndex>& index = bin.index;
    const WStringView name = fs::pathName(path);
    const WString target = fs::joinPath(folder, name);
    if (target.size() >= kMaxPath)
        return destroy(path);
    // A file already at its bin spot is inside the bin, so it is deleted and its entry and name go
    // with it.
    if (text::equalsNoCase(target, path)) {
        if (index) {
            if (const auto entry = index->find(name))
                (void)index->remove(*entry, *entry);
        }
        bin.forgetName(name);
        return destroy(path);
    }
    // A name the bin lacks in any case needs no search for it; a name it has (or may have) is
    // looked up as any path is, so that the file it names is found in whatever case.
    const auto known = bin.names ? fs::NewName::InNewFolder : fs::NewName::AnyCase;
    const bool taken = !bin.names || bin.names->contains(name);
    auto moved = fs::moveFile(path, target, taken ? fs::NewName::AnyCase : known);
    if (!moved && moved.error() == err::AlreadyExists) {
        // The bin holds one file of a name: the older one goes, and its entry with it, so that
        // the bin's total stays true.
        if (index) {
            if (const auto entry = index->find(name))
                (void)index->remove(*entry, *entry);
        }
        (void)fs::setAttributes(target, 0);
        // Once the older file is gone, the name is free in every case.
        const bool cleared = fs::deleteFile(target).ok();
        moved = fs::moveFile(path, target, cleared ? known : fs::NewName::AnyCase);
    }
    // After forget the folder is no longer known, so the retry checks for the bin and makes it
    // again. A second PathNotFound then falls through to deletion, so this recursion runs at most
    // once.
    if (!moved && moved.error() == err::PathNotFound && wasKnown) {
        forget(folder);
        return recycle(path, found);
    }
    if (!moved)
        return destroy(path);
    // Erasing before inserting stores the name in the spelling just used.
    bin.forgetName(name);
    if (bin.names)
        bin.names->insert(WString(name));
    if (index) {
        (void)index->append(path, static_cast<std::uint32_t>(found.size));
        // The 32-bit cast above keeps the size whole, because sizes of kMaxRecycledSize or more
        // were deleted earlier. Trimming walks every entry while the total is over the limit, so a
        // file larger than the limit on its own is deleted right after it is recycled.
        trimIndex(*index, folder, bin.limit, bin.names ? &*bin.names : nullptr);
    }
    return Disposal::Recycled;
}

Result<Disposal> recycleFile(WStringView path) {
    // Each call uses a fresh Recycler, so nothing is cached between calls.
    return Recycler().recycle(path);
}

Result<WString> originalPath(WStringView binFile) {
    const WString path = ZTRY(fs::normalizePath(binFile));
    // The index used is the one in the bin folder that holds the file.
    auto index = RecycleIndex::open(fs::parentPath(path));
    if (!index)
        return Failure{err::FileNotFound};
    const auto entry = index->find(fs::pathName(path));
    if (!entry)
        return Failure{err::FileNotFound};
    return index->entries()[*entry].originalPath;
}

Result<WString> restoreFile(WStringView binFile, void (*folderMade)(WStringView, void*),
                            void* context) {
    const WString path = ZTRY(fs::normalizePath(binFile));
    RecycleIndex index = ZTRY(RecycleIndex::open(fs::parentPath(path)));
    const auto entry = index.find(fs::pathName(path));
    if (!entry)
        return Failure{err::FileNotFound};
    const WString original = index.entries()[*entry].originalPath;
    // An existing file at the original path is never overwritten.
    if (exists(original))
        return Failure{err::AlreadyExists};
    WString folder;
    // Missing folders are made from the root down. For "\a\b\c.txt" it checks "\a" and then
    // "\a\b", and it calls folderMade for each folder it makes.
    for (const WString& component : fs::pathComponents(fs::parentPath(original))) {
        folder = fs::joinPath(folder.empty() ? WString(u"\\") : folder, component);
        if (exists(folder))
            continue;
        ZTRY(fs::createDirectory(folder));
        if (folderMade)
            folderMade(folder, context);
    }
    // The entry is removed only after the move succeeds, and a failed removal is ignored.
    ZTRY(fs::moveFile(path, original));
    (void)index.remove(*entry, *entry);
    return original;
}

// Only the index entry is dropped; the file stays in the bin.
void forgetFile(WStringView binFile) {
    const auto path = fs::normalizePath(binFile);
    if (!path)
        return;
    auto index = openIndex(fs::parentPath(*path));
    if (!index)
        return;
    if (const auto entry = index->find(fs::pathName(*path)))
        (void)index->remove(*entry, *entry);
}

void emptyAll() {
    // Whole bin folders are deleted, their indexes included.
    for (const WString& bin : existingBins())
        deleteTree(bin);
}

void trimAll() {
    const Settings settings = Settings::load();
    // A disabled bin or a zero share empties every bin rather than trimming it.
    if (settings.disabled || settings.percent < 1) {
        emptyAll();
        return;
    }
    for (const WString& bin : existingBins())
        trimBin(bin, limitOf(bin, settings.percent));
}

}  // namespace zavro::core::recycle
