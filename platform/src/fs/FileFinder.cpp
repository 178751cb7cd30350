/*
 * Lists the items of host folders and network-drive folders as FindData, and serves a list through
 * a find handle. list merges the mount points inside a folder, which hide host entries of the same
 * name without regard to case, with the host entries that match a wildcard pattern. It describes
 * each one and sorts the result by name. listNames and entries give lighter listings that skip the
 * full description. findFirst normalizes the pattern and looks up a plain name directly when it
 * can, otherwise it lists the folder; the FileFinder it returns hands out each item once through
 * findNext, which sets the last error on every call.
 */
#include "platform/fs/FileFinder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "HostFolder.h"
#include "HostItem.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/net/SmbClient.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::fs {

// Matches greedily, backtracking to the last star. "?" matches any one character, and other
// characters compare after toUpper. For example, "*.txt" against "a.b.txt" retries the star one
// character later each time until ".txt" lines up at the second dot.
bool matchesWildcard(WStringView pattern, WStringView name) noexcept {
    constexpr std::size_t none = WStringView::npos;
    std::size_t p = 0, n = 0, star = none, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || text::toUpper(pattern[p]) == text::toUpper(name[n]))) {
            ++p;
            ++n;
        } else if (star != none) {
            // Lets the last star swallow one more character of the name and retries from there.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty remainder.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    if (p == pattern.size())
        return true;
    // "name.*" also matches "name": an empty extension.
    if (pattern[p] != u'.')
        return false;
    // For example, "a.*" matches "a", but "a.?" does not, because "?" needs a character.
    return std::all_of(pattern.begin() + static_cast<std::ptrdiff_t>(p) + 1, pattern.end(),
                       [](char16_t c) { return c == u'*'; });
}

namespace {

// The items of a folder on a network drive, as the redirector sees them.
Result<std::vector<FindData>> remoteItems(const HostLocation& location, WStringView pattern) {
    std::vector<net::smb::Entry> entries = ZTRY(net::smb::listFolder(location.remote));
    std::vector<FindData> items;
    for (net::smb::Entry& entry : entries) {
        if (!matchesWildcard(pattern, entry.name))
            continue;
        FindData data;
        data.attributes = entry.attributes;
        data.size = entry.size;
        // Only a last-write time comes from the share, so it stands in for all three times.
        data.creationTime = data.lastAccessTime = data.lastWriteTime = entry.lastWriteTime;
        data.name = std::move(entry.name);
        items.push_back(std::move(data));
    }
    return items;
}

// An item's place in the order of names, with the beginning of its name in upper case as bytes
// that compare as the characters do: most comparisons of a large folder are settled by these,
// side by side in one array, without looking the names up.
struct SortKey {
    // Holds the first 12 UTF-16 units, high byte first, so memcmp orders them as their values.
    // Unused bytes stay zero, so "AB" sorts before "ABC".
    std::array<unsigned char, 24> head{};
    // Indexes into items, so the sort moves only these small keys.
    std::uint32_t index = 0;
};

SortKey sortKeyOf(WStringView name, std::uint32_t index) noexcept {
    SortKey key;
    key.index = index;
    for (std::size_t i = 0; i < name.size() && 2 * i < key.head.size(); ++i) {
        const char16_t c = text::toUpper(name[i]);
        key.head[2 * i] = static_cast<unsigned char>(c >> 8);
        key.head[2 * i + 1] = static_cast<unsigned char>(c & 0xFF);
    }
    return key;
}

// By name without regard to case, then with it; each item moved once, so that large folders sort
// fast.
std::vector<FindData> sortedByName(std::vector<FindData> items) {
    std::vector<SortKey> order;
    order.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        order.push_back(sortKeyOf(items[i].name, static_cast<std::uint32_t>(i)));
    std::sort(order.begin(), order.end(), [&items](const SortKey& a, const SortKey& b) {
        // Equal heads fall back to the full comparison without regard to case, then to a
        // comparison with it. For example, "ABC" and "abc" tie without regard to case, and "ABC"
        // comes first by code unit.
        if (const int heads = std::memcmp(a.head.data(), b.head.data(), a.head.size()); heads != 0)
            return heads < 0;
        const WString& first = items[a.index].name;
        const WString& second = items[b.index].name;
        const int compared = text::compareNoCase(first, second);
        return compared != 0 ? compared < 0 : first < second;
    });
    std::vector<FindData> sorted;
    sorted.reserve(items.size());
    // Each slot is moved exactly once because each index appears once in order.
    for (const SortKey& key : order)
        sorted.push_back(std::move(items[key.index]));
    return sorted;
}

}  // namespace

Result<std::vector<FindData>> FileFinder::list(WStringView folder, WStringView pattern) {
    const HostLocation location = ZTRY(host::locate(folder));
    if (!location.remote.empty())
        return sortedByName(ZTRY(remoteItems(location, pattern)));
    // A missing folder, or a path that names a file, gives PathNotFound.
    if (!host::isFolder(location.hostPath))
        return Failure{err::PathNotFound};
    host::OpenFolder open = ZTRY(host::OpenFolder::open(location.hostPath));
    const std::vector<host::OpenFolder::Entry> entries = open.entries();
    // Worked out once for the folder and passed to each describeIn call.
    const bool mayHoldStored = host::folderMayHoldStored(location.hostPath, location.noXattr);

    std::vector<FindData> items;
    std::set<WString, text::LessNoCase> mounted;
    const auto table = MountTable::current();
    // The name is recorded before the wildcard test, so a mount point that does not match still
    // hides a host entry of the same name. Duplicate mount names are kept once.
    for (const MountPoint& point : table->mountPointsIn(location.devicePath)) {
        if (!mounted.insert(point.name).second || !matchesWildcard(pattern, point.name))
            continue;
        auto child = table->resolve(joinPath(location.devicePath, point.name));
        if (!child)
            continue;
        // A mount point that fails to resolve or to be described is left out without an error.
        auto data = host::describe(*child);
        if (!data)
            continue;
        // The mount's own name replaces whatever name the described host item has.
        data->name = point.name;
        items.push_back(std::move(*data));
    }
    for (const auto& [name, link, isFolder, dangling] : entries) {
        WString deviceName = text::fromUtf8(name);
        if (mounted.contains(deviceName) || !matchesWildcard(pattern, deviceName))
            continue;
        // Dangling links and items that vanished since the folder was read are left out.
        auto data = host::describeIn(location, open.descriptor(), name, std::move(deviceName),
                                     mayHoldStored);
        if (!data)
            continue;
        // A link loses the Normal bit and gains ReparsePoint.
        if (link)
            data->attributes = (data->attributes & ~attr::Normal) | attr::ReparsePoint;
        items.push_back(std::move(*data));
    }
    return sortedByName(std::move(items));
}

// Gives names and kinds only, with no pattern. A remote folder falls back to list. Mount points
// whose host folder is missing, and dangling links, are left out.
Result<std::vector<FindData>> FileFinder::listNames(WStringView folder) {
    const HostLocation location = ZTRY(host::locate(folder));
    if (!location.remote.empty())
        return list(folder);
    if (!host::isFolder(location.hostPath))
        return Failure{err::PathNotFound};
    host::OpenFolder open = ZTRY(host::OpenFolder::open(location.hostPath));
    const auto named = [](WString name, std::uint32_t attributes) {
        FindData data;
        data.name = std::move(name);
        data.attributes = attributes;
        return data;
    };
    std::vector<FindData> items;
    std::set<WString, text::LessNoCase> mounted;
    for (const MountPoint& point : MountTable::current()->mountPointsIn(location.devicePath)) {
        if (host::isFolder(point.hostFolder) && mounted.insert(point.name).second)
            items.push_back(named(point.name, attr::Directory));
    }
    for (auto& [name, link, isFolder, dangling] : open.entries()) {
        WString deviceName = text::fromUtf8(name);
        if (dangling || mounted.contains(deviceName))
            continue;
        const std::uint32_t kind = isFolder ? attr::Directory : attr::Normal;
        items.push_back(named(std::move(deviceName),
                              link ? (kind & ~attr::Normal) | attr::ReparsePoint : kind));
    }
    return sortedByName(std::move(items));
}

// Returns items in the host's order without describing them. A remote folder is read with "*".
Result<std::vector<FileFinder::Entry>> FileFinder::entries(WStringView folder) {
    const HostLocation location = ZTRY(host::locate(folder));
    std::vector<Entry> entries;
    if (!location.remote.empty()) {
        for (FindData& item : ZTRY(remoteItems(location, u"*")))
            entries.push_back({std::move(item.name), (item.attributes & attr::Directory) != 0});
        return entries;
    }
    host::OpenFolder open = ZTRY(host::OpenFolder::open(location.hostPath));
    std::set<WString, text::LessNoCase> mounted;
    for (const MountPoint& point : MountTable::current()->mountPointsIn(location.devicePath)) {
        // A mount point is listed as a folder and not as a link.
        if (mounted.insert(point.name).second)
            entries.push_back({point.name, true, false});
    }
    for (auto& [name, link, isFolder, dangling] : open.entries()) {
        WString deviceName = text::fromUtf8(name);
        if (!mounted.contains(deviceName))
            entries.push_back({std::move(deviceName), isFolder, link});
    }
    return entries;
}

std::unique_ptr<FileFinder> FileFinder::findFirst(WStringView pattern, FindData& data) {
    auto normalized = normalizePath(pattern);
    if (!normalized) {
        setLastError(normalized.error());
        return nullptr;
    }
    const WString folder = parentPath(*normalized);
    const WStringView name = pathName(*normalized);
    // An empty final name, as when the pattern normalizes to the root, is FileNotFound. Wildcards
    // count only in the last component; anywhere else they give InvalidName.
    if (name.empty() || folder.find_first_of(u"*?") != WString::npos) {
        setLastError(name.empty() ? err::FileNotFound : err::InvalidName);
        return nullptr;
    }
    // A plain name is looked up alone rather than by reading the whole folder; mount points keep
    // the name their mount gives them, which the folder's listing knows.
    if (name.find_first_of(u"*?") == WStringView::npos) {
        // If the lookup fails, names a mount point or lies on a share, the name goes through the
        // folder listing below.
        auto location = host::locate(*normalized);
        if (location && !location->isMountPoint && location->remote.empty()) {
            auto found = host::describe(*location);
            if (!found) {
                // Any failure other than a missing folder is reported as FileNotFound.
                setLastError(found.error() == err::PathNotFound ? err::PathNotFound
                                                                : err::FileNotFound);
                return nullptr;
            }
            // Reports the name as the host spells it, which may differ in case from the pattern.
            found->name = text::fromUtf8(location->hostPath.filename().string());
            auto finder = std::make_unique<FileFinder>(Listing{{std::move(*found)}});
            // The first item is handed out before the handle is returned; the listing holds at
            // least one item here.
            finder->findNext(data);
            return finder;
        }
    }
    auto items = list(folder, name);
    if (!items) {
        setLastError(items.error());
        return nullptr;
    }
    // No match returns no handle and FileNotFound, rather than an empty handle.
    if (items->empty()) {
        setLastError(err::FileNotFound);
        return nullptr;
    }
    auto finder = std::make_unique<FileFinder>(Listing{std::move(*items)});
    finder->findNext(data);
    return finder;
}

bool FileFinder::findNext(FindData& data) {
    // Once past the end, every further call returns false and sets NoMoreFiles.
    if (m_next >= m_items.size()) {
        setLastError(err::NoMoreFiles);
        return false;
    }
    // Each item is handed out once: moved, not copied.
    data = std::move(m_items[m_next++]);
    setLastError(err::Success);
    return true;
}

}  // namespace zavro::fs
