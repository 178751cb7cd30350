/*
 * Makes and reads the module's item blocks: a header followed by the item's name, allocated with
 * the shell allocator. A relative item holds its own name and reaches its path through the parent
 * chain; a full-path item holds the whole display path, like "Site\pub\a.txt", with nameOffset
 * marking where its own name starts. The path helpers turn either form into a display path, a
 * location name, a remote path under the site's start folder, or the site itself.
 */
#include "FtpItem.h"

#include <algorithm>
#include <cstring>

#include "FtpFolder.h"
#include "core/ShellMalloc.h"
#include "ftp/FtpLocationStore.h"
#include "platform/text/Case.h"

namespace zavro::ftpsites {

namespace {

std::size_t blockSize(std::size_t nameLength) noexcept {
    // Leaves two bytes per character plus the terminator past the header: "abc" needs
    // sizeof(FtpItem) + 8.
    return sizeof(FtpItem) + 2 * (nameLength + 1);
}

void writeName(FtpItem& item, WStringView name) noexcept {
    std::copy(name.begin(), name.end(), item.name());
    item.name()[name.size()] = u'\0';
}

// The extension's "." of an own name: the last one, or 0 for none.
std::uint32_t extensionAt(WStringView name, std::size_t ownStart) noexcept {
    const std::size_t dot = name.rfind(u'.');
    // A dot at the start of the own name is no extension: ".profile" gives 0, while "a.tar.gz"
    // gives 5, the last dot.
    return dot == WStringView::npos || dot <= ownStart ? 0 : static_cast<std::uint32_t>(dot);
}

FtpItem* allocate(WStringView name, Pidl* parent) noexcept {
    const std::size_t size = blockSize(name.size());
    auto* item = static_cast<FtpItem*>(core::shellMalloc().Alloc(size));
    if (!item)
        return nullptr;
    // Only the header is cleared; the name is written in full just after.
    std::memset(item, 0, sizeof(FtpItem));
    item->size = static_cast<std::uint32_t>(size);
    item->folder = &ftpFolder();
    item->parent = parent;
    // The icon base comes from the parent so that indexes stay in the same image list.
    item->iconBase = parent ? parent->iconBase : 0;
    item->overlayIndex = pidl::kNoOverlay;
    writeName(*item, name);
    return item;
}

bool isShortcut(WStringView name) noexcept {
    // The test is case-insensitive, so "A.LNK" counts as a shortcut too.
    return name.size() >= 4 && text::equalsNoCase(name.substr(name.size() - 4), u".lnk");
}

}  // namespace

FtpItem* makeRootItem() noexcept {
    FtpItem* item = allocate(u"\\", nullptr);
    if (!item)
        return nullptr;
    item->kind = kind::Root;
    item->attributes = kFolderAttributes;
    item->iconIndex = icon::Folder;
    return item;
}

FtpItem* makeLocationItem(WStringView name, bool connected, Pidl* parent) noexcept {
    FtpItem* item = allocate(name, parent);
    if (!item)
        return nullptr;
    item->kind = kind::Location;
    item->attributes = kFolderAttributes;
    item->iconIndex = connected ? icon::Connected : icon::Folder;
    return item;
}

FtpItem* makeEntryItem(const ftp::FtpEntry& entry, Pidl* parent) noexcept {
    FtpItem* item = allocate(entry.name, parent);
    if (!item)
        return nullptr;
    item->kind = entry.isDirectory() ? kind::Folder : kind::File;
    item->attributes = entry.attributes;
    // Resolved when the list first shows the item.
    item->iconIndex = pidl::kNoIcon;
    item->writeTime = entry.lastWriteTime.ticks;
    item->fileSize = entry.size;
    item->extOffset = entry.isDirectory() ? 0 : extensionAt(entry.name, 0);
    // Names holding "\" are marked; the folder then refuses listing, renaming, deleting and moving
    // for them.
    item->unsafeName = entry.name.find(u'\\') != WString::npos ? 1 : 0;
    if (isShortcut(entry.name))
        item->overlayIndex = 1;
    return item;
}

FtpItem* makeParentItem(Pidl* parent) noexcept {
    FtpItem* item = allocate(u"..", parent);
    if (!item)
        return nullptr;
    item->kind = kind::Folder;
    item->attributes = kParentAttributes;
    item->iconIndex = icon::Folder;
    return item;
}

FtpItem* makeFullPathItem(const FtpItem& source) noexcept {
    try {
        const WString path = fullPathOf(source);
        FtpItem* item = allocate(path, nullptr);
        if (!item)
            return nullptr;
        const std::size_t ownLength = ownNameOf(source).size();
        // The shared header is copied first; size, parent and tree node are then reset, since the
        // copy stands on its own.
        std::memcpy(static_cast<Pidl*>(item), static_cast<const Pidl*>(&source), sizeof(Pidl));
        item->size = static_cast<std::uint32_t>(blockSize(path.size()));
        item->parent = nullptr;
        item->treeNode = 0;
        item->writeTime = source.writeTime;
        item->fileSize = source.fileSize;
        item->overlayIndex = source.overlayIndex;
        std::copy(std::begin(source.typeName), std::end(source.typeName), item->typeName);
        item->unsafeName = source.unsafeName;
        item->kind |= pidl::FullPath;
        // The own name is the end of the path: for "Site\pub\a.txt" with own name "a.txt", the
        // offset is 14 - 5 = 9.
        item->nameOffset = static_cast<std::uint32_t>(path.size() - ownLength);
        // ".." names the folder above: a location's is the root, a folder's that folder.
        if (isParentEntry(source)) {
            item->attributes = kFolderAttributes;
            const bool top = path.find(u'\\') == WString::npos;
            // A ".." in "Site\pub" yields "Site", a location; a ".." in "Site" yields the empty
            // path, the root.
            item->kind = static_cast<std::uint16_t>((path.empty() ? kind::Root
                                                     : top        ? kind::Location
                                                                  : kind::Folder) |
                                                    pidl::FullPath);
            const std::size_t slash = path.rfind(u'\\');
            item->nameOffset = slash == WString::npos ? 0 : static_cast<std::uint32_t>(slash + 1);
            if (path.empty())
                writeName(*item, u"\\");
        }
        // The extension offset is counted from the start of the whole path but taken only after
        // the own name starts.
        item->extOffset = kindOf(*item) == kind::File ? extensionAt(path, item->nameOffset) : 0;
        return item;
    } catch (...) {
        return nullptr;
    }
}

FtpItem* renamedItem(FtpItem* item, WStringView newName) noexcept {
    try {
        WString name(newName);
        if (item->kind & pidl::FullPath)
            name = WString(nameOf(*item).substr(0, item->nameOffset)) + name;
        const std::size_t needed = blockSize(name.size());
        // The block grows only when the new name does not fit; a shorter name reuses the block and
        // its size field stays as it was.
        if (item->size < needed) {
            item = static_cast<FtpItem*>(core::shellMalloc().Realloc(item, needed));
            if (!item)
                return nullptr;
            item->size = static_cast<std::uint32_t>(needed);
        }
        writeName(*item, name);
        // Only the new own name is checked for "\", since a full path holds them by design.
        item->unsafeName = newName.find(u'\\') != WStringView::npos ? 1 : 0;
        item->extOffset = kindOf(*item) == kind::File ? extensionAt(name, item->nameOffset) : 0;
        return item;
    } catch (...) {
        return nullptr;
    }
}

WStringView nameOf(const FtpItem& item) noexcept {
    return WStringView(item.name());
}

WStringView ownNameOf(const FtpItem& item) noexcept {
    if (kindOf(item) == kind::Root)
        return {};
    return nameOf(item).substr(item.kind & pidl::FullPath ? item.nameOffset : 0);
}

WString fullPathOf(const FtpItem& item) {
    if (item.kind & pidl::FullPath)
        return kindOf(item) == kind::Root ? WString() : WString(nameOf(item));
    if (kindOf(item) == kind::Root)
        return {};
    const WString above =
        item.parent && isFtpItem(*item.parent) ? fullPathOf(asFtp(*item.parent)) : WString();
    if (isParentEntry(item)) {
        const std::size_t slash = above.rfind(u'\\');
        // ".." takes the parent's path less its last part: in "Site\pub" it gives "Site", in
        // "Site" the empty path.
        return slash == WString::npos ? WString() : above.substr(0, slash);
    }
    return above.empty() ? WString(nameOf(item)) : above + u'\\' + WString(nameOf(item));
}

WString locationOf(const FtpItem& item) {
    const WString path = fullPathOf(item);
    // The first part of the path: "Site\pub\a" gives "Site", and a location's path is its own
    // name.
    return path.substr(0, path.find(u'\\'));
}

WString joinRemote(WStringView folder, WStringView name) {
    WString path(folder);
    // A separator is added unless the folder already ends with one: "/" and "pub" give "/pub", and
    // "" and "pub" also give "/pub".
    if (path.empty() || path.back() != u'/')
        path += u'/';
    return path + WString(name);
}

std::optional<WString> remotePathOf(const FtpItem& item) {
    if (kindOf(item) == kind::Root)
        return std::nullopt;
    const ftp::FtpSite* site = siteOf(item);
    if (!site)
        return std::nullopt;
    const WString path = fullPathOf(item);
    const std::size_t first = path.find(u'\\');
    if (first == WString::npos)
        return site->remoteDir.empty() ? WString(u"/") : site->remoteDir;
    // The parts between the location and the own name never hold "\" of their own: folders
    // with such names are not entered.
    const std::size_t ownStart = isParentEntry(item)            ? path.rfind(u'\\') + 1
                                 : (item.kind & pidl::FullPath) ? item.nameOffset
                                                                : path.size() - nameOf(item).size();
    WString remote = site->remoteDir.empty() ? WString(u"/") : site->remoteDir;
    std::size_t at = first + 1;
    // For "Site\pub\a.txt" under start folder "/home", the parts between the location and the own
    // name are joined one by one: "pub" gives "/home/pub", then the own name "a.txt" gives
    // "/home/pub/a.txt".
    while (at < ownStart) {
        const std::size_t slash = path.find(u'\\', at);
        const std::size_t end = std::min(slash == WString::npos ? path.size() : slash, ownStart);
        if (end > at)
            remote = joinRemote(remote, WStringView(path).substr(at, end - at));
        at = end + 1;
    }
    const WStringView own = WStringView(path).substr(std::min(ownStart, path.size()));
    return own.empty() ? remote : joinRemote(remote, own);
}

ftp::FtpSite* siteOf(const FtpItem& item) {
    if (kindOf(item) == kind::Root)
        return nullptr;
    const WString location = locationOf(item);
    // Open sites come first, so an open connection is reused; otherwise the stored location is
    // loaded.
    if (ftp::FtpSite* site = ftp::ftpSites().find(location))
        return site;
    return ftp::loadStoredSite(location);
}

}  // namespace zavro::ftpsites
