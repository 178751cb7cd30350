#include "platform/fs/FileFinder.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "HostFolder.h"
#include "HostItem.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/net/SmbClient.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::fs {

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
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    if (p == pattern.size())
        return true;
    // "name.*" also matches "name": an empty extension.
    if (pattern[p] != u'.')
        return false;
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
        data.attributes = entry.folder ? attr::Directory : attr::Archive;
        data.size = entry.size;
        data.creationTime = data.lastAccessTime = data.lastWriteTime = entry.lastWriteTime;
        data.name = std::move(entry.name);
        items.push_back(std::move(data));
    }
    return items;
}

std::vector<FindData> sortedByName(std::vector<FindData> items) {
    // Sorted through an index, so that large folders move each item once.
    std::vector<std::uint32_t> order(items.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&items](std::uint32_t a, std::uint32_t b) {
        const int compared = text::compareNoCase(items[a].name, items[b].name);
        return compared != 0 ? compared < 0 : items[a].name < items[b].name;
    });
    std::vector<FindData> sorted;
    sorted.reserve(items.size());
    for (const std::uint32_t index : order)
        sorted.push_back(std::move(items[index]));
    return sorted;
}

}  // namespace

Result<std::vector<FindData>> FileFinder::list(WStringView folder, WStringView pattern) {
    const HostLocation location = ZTRY(host::locate(folder));
    if (!location.remote.empty())
        return sortedByName(ZTRY(remoteItems(location, pattern)));
    if (!host::isFolder(location.hostPath))
        return Failure{err::PathNotFound};
    host::OpenFolder open = ZTRY(host::OpenFolder::open(location.hostPath));
    const std::vector<host::OpenFolder::Entry> entries = open.entries();
    const bool mayHoldStored = host::folderMayHoldStored(location.hostPath, location.noXattr);

    std::vector<FindData> items;
    std::set<WString, text::LessNoCase> mounted;
    const auto table = MountTable::current();
    for (const MountPoint& point : table->mountPointsIn(location.devicePath)) {
        if (!mounted.insert(point.name).second || !matchesWildcard(pattern, point.name))
            continue;
        auto child = table->resolve(joinPath(location.devicePath, point.name));
        if (!child)
            continue;
        auto data = host::describe(*child);
        if (!data)
            continue;
        data->name = point.name;
        items.push_back(std::move(*data));
    }
    for (const auto& [name, link, isFolder] : entries) {
        WString deviceName = text::fromUtf8(name);
        if (mounted.contains(deviceName) || !matchesWildcard(pattern, deviceName))
            continue;
        HostLocation child = location;
        child.devicePath = joinPath(location.devicePath, deviceName);
        child.hostPath = location.hostPath / name;
        child.isMountPoint = false;
        child.isStorageCard = false;
        child.parentExists = true;
        // Dangling links and items that vanished since the folder was read are left out.
        auto data = host::describeIn(child, open.descriptor(), name, mayHoldStored);
        if (!data)
            continue;
        if (link)
            data->attributes = (data->attributes & ~attr::Normal) | attr::ReparsePoint;
        items.push_back(std::move(*data));
    }
    return sortedByName(std::move(items));
}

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
        if (mounted.insert(point.name).second)
            entries.push_back({point.name, true, false});
    }
    for (auto& [name, link, isFolder] : open.entries()) {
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
    if (name.empty() || folder.find_first_of(u"*?") != WString::npos) {
        setLastError(name.empty() ? err::FileNotFound : err::InvalidName);
        return nullptr;
    }
    // A plain name is looked up alone rather than by reading the whole folder; mount points keep
    // the name their mount gives them, which the folder's listing knows.
    if (name.find_first_of(u"*?") == WStringView::npos) {
        auto location = host::locate(*normalized);
        if (location && !location->isMountPoint && location->remote.empty()) {
            auto found = host::describe(*location);
            if (!found) {
                setLastError(found.error() == err::PathNotFound ? err::PathNotFound
                                                                : err::FileNotFound);
                return nullptr;
            }
            found->name = text::fromUtf8(location->hostPath.filename().string());
            auto finder = std::make_unique<FileFinder>(Listing{{std::move(*found)}});
            finder->findNext(data);
            return finder;
        }
    }
    auto items = list(folder, name);
    if (!items) {
        setLastError(items.error());
        return nullptr;
    }
    if (items->empty()) {
        setLastError(err::FileNotFound);
        return nullptr;
    }
    auto finder = std::make_unique<FileFinder>(Listing{std::move(*items)});
    finder->findNext(data);
    return finder;
}

bool FileFinder::findNext(FindData& data) {
    if (m_next >= m_items.size()) {
        setLastError(err::NoMoreFiles);
        return false;
    }
    data = m_items[m_next++];
    setLastError(err::Success);
    return true;
}

}  // namespace zavro::fs
