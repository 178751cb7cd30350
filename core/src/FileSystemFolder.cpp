/*
 * Implements the file-system folder's shell operations on file items: enumeration, path parsing,
 * full-path copies, renaming, icon lookup, comparison, capabilities, item objects and item text.
 * Archive items and recycle-bin roots are handed to their own enumerators and handlers, and most
 * work on the item layout goes through helpers such as makeFileItem, fileItemText and
 * compareFileItems. Icons and type names for plain folders and for a fixed set of extensions are
 * resolved once and kept in process-wide state guarded by g_iconMutex, while other items are
 * resolved on each call. numberOf turns a shell object id into the small number that
 * CreateItemObject switches on.
 */
#include "FileSystemFolder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "ArchiveModule.h"
#include "ColumnProvider.h"
#include "FileCapabilities.h"
#include "FileItemOrder.h"
#include "FileItemText.h"
#include "FileItems.h"
#include "FileSystemEnum.h"
#include "NetworkDrivesMenuObject.h"
#include "RecycleBinEnum.h"
#include "core/FileOperationObject.h"
#include "core/ImageLists.h"
#include "core/PropertyPages.h"
#include "core/ShellMalloc.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/shell/FileInfo.h"
#include "platform/text/Case.h"
#include "support/SpecialFolders.h"

namespace zavro::core {

namespace {

// Full-path buffers hold this many characters; fullPathOf adds one for the terminator.
constexpr std::uint32_t kFullPathCharacters = 2048;
// System icon indexes above this are stored as 0.
constexpr std::uint16_t kMaxSystemIcon = 1024;
// Type names are cut to this many characters, so typeName must hold one more for the terminator.
constexpr std::size_t kTypeNameChars = 31;

// The icons and type names shared by every folder and by files of a few common extensions,
// resolved once per process from the first item that needs them.
struct SharedIcon {
    // kNoIcon marks an entry that has not been resolved yet.
    std::uint16_t icon = pidl::kNoIcon;
    WString typeName;
};

// Guards both g_folderIcon and g_extensionIcons.
std::mutex g_iconMutex;
SharedIcon g_folderIcon;
std::unordered_map<WString, SharedIcon> g_extensionIcons;

// Files with these extensions share one icon and type name, taken from the first file resolved.
constexpr WStringView kSharedExtensions[] = {u"2bp", u"bmp", u"gif", u"psw", u"pwi",
                                             u"htm", u"wav", u"dll", u"zip"};

// A 40-character type name is stored as its first 31 characters plus a terminator.
void storeResolved(FilePidl& item, const SharedIcon& resolved) noexcept {
    item.iconIndex = resolved.icon;
    const std::size_t count = std::min(resolved.typeName.size(), kTypeNameChars);
    std::copy_n(resolved.typeName.begin(), count, item.typeName);
    item.typeName[count] = u'\0';
}

SharedIcon resolve(WStringView path, std::uint32_t attributes) {
    const shellinfo::FileInfo info = shellinfo::fileInfo(path, attributes);
    const auto icon =
        static_cast<std::uint16_t>(info.iconIndex > kMaxSystemIcon ? 0 : info.iconIndex);
    return {icon, info.typeName};
}

bool isSharedExtension(WStringView extension) {
    return std::any_of(std::begin(kSharedExtensions), std::end(kSharedExtensions),
                       [&](WStringView shared) { return text::equalsNoCase(shared, extension); });
}

}  // namespace

FileSystemFolder& fileSystemFolder() noexcept {
    static FileSystemFolder folder;
    return folder;
}

std::uint16_t cachedFolderIcon() noexcept {
    std::lock_guard lock(g_iconMutex);
    return g_folderIcon.icon;
}

// Returns an empty string when the item has no folder or its folder returns no text.
WString fullPathOf(const Pidl& item) {
    if (!item.folder)
        return {};
    char16_t buffer[kFullPathCharacters + 1];
    const char16_t* text =
        item.folder->GetItemText(&item, shell::itemText::FullPath, buffer, kFullPathCharacters + 1);
    return text ? WString(text) : WString();
}

// Always returns 0; *out stays null for a null folder, or for an archive item when no archive
// folder is available.
int FileSystemFolder::EnumItems(Pidl* folder, std::uint32_t flags, ZShellEnum** out, void* filter,
                                void* filterData) noexcept {
    if (!out)
        return 0;
    *out = nullptr;
    if (!folder)
        return 0;
    if (folder->attributes & pidl::ArchiveItem) {
        ZShellFolder* archive = archiveModule().folder();
        if (archive)
            archive->EnumItems(folder, flags, out, filter, filterData);
        return 0;
    }
    // Only an item that is both a recycle item and a recycle-bin root gets the recycle-bin
    // enumerator.
    if ((folder->attributes & pidl::RecycleItem) && (folder->kind & pidl::RecycleBinRoot)) {
        *out = std::make_unique<RecycleBinEnum>(folder).release();
        return 0;
    }
    *out = std::make_unique<FileSystemEnum>(folder, flags, filter, filterData).release();
    return 0;
}

// Checks Standard, then Open, then Overlay; the standard and open icons are offset by the item's
// iconBase, and any other request returns the raw iconIndex.
int FileSystemFolder::GetIconIndex(const Pidl* item, std::uint32_t which, int* index) noexcept {
    if (!item || !index)
        return -1;
    if (which & shell::which::Standard) {
        *index = pidl::standardIcon(*item) + item->iconBase;
    } else if (which & shell::which::Open) {
        *index = pidl::openIcon(*item) + item->iconBase;
    } else if (which & shell::which::Overlay) {
        const auto& file = asFile(*item);
        if (file.overlayIndex == pidl::kNoOverlay)
            return -1;
        *index = file.overlayIndex;
    } else {
        *index = item->iconIndex;
    }
    return 0;
}

int FileSystemFolder::ParsePath(const char16_t* path, void*, Pidl** out,
                                std::uint32_t* capabilities) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    // Only absolute paths starting with a backslash are parsed.
    if (!path || path[0] != u'\\')
        return -1;
    FilePidl* item = nullptr;
    // The root "\" is built without a file lookup.
    if (WStringView(path) == u"\\") {
        item = makeFileItem({path, nullptr, nullptr, true, false});
    } else {
        fs::FindData found;
        // Wildcards are refused, because findFirst would otherwise match a pattern instead of one
        // path.
        if (WStringView(path).find_first_of(u"*?") != WStringView::npos ||
            !fs::FileFinder::findFirst(path, found)) {
            return -1;
        }
        item = makeFileItem({path, &found, nullptr, true, false});
    }
    if (!item)
        return -1;
    // *capabilities is both input and output, since GetCapabilities passes the incoming mask to
    // fileCapabilities.
    if (capabilities) {
        const Pidl* items[] = {item};
        GetCapabilities(1, items, capabilities);
    }
    *out = item;
    return 0;
}

int FileSystemFolder::MakeFullPathItem(const Pidl* item, Pidl** out) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    if (!item)
        return -1;
    // The header, 4 more bytes, and room for 2048 two-byte characters, whatever the path's real
    // length.
    const std::uint32_t size = pidl::kFileHeaderSize + 4 + 2 * kFullPathCharacters;
    auto* copy = static_cast<FilePidl*>(shellMalloc().Alloc(size));
    if (!copy)
        return -1;
    // Only the header is copied; the name area is then filled with the full path, and
    // updateNameOffsets recomputes the name offsets for it.
    std::memcpy(copy, item, pidl::kFileHeaderSize);
    copy->size = size;
    copy->parent = nullptr;
    copy->folder = this;
    char16_t* name = copy->name();
    if (!GetItemText(item, shell::itemText::FullPath, name, kFullPathCharacters))
        name[0] = u'\0';
    copy->kind |= pidl::FullPath;
    updateNameOffsets(*copy);
    *out = copy;
    return 0;
}

int FileSystemFolder::SetItemName(Pidl* item, const char16_t* name, void*, Pidl** out) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    if (!item || !name)
        return -1;
    // A full-path item given a plain name (a label edited in place) stays in its folder.
    WString newName(name);
    // For example, an item named "\Docs\a.txt" renamed to "b.txt" becomes "\Docs\b.txt".
    if ((item->kind & pidl::FullPath) && newName.find(u'\\') == WString::npos) {
        const WStringView old(asFile(*item).name());
        const std::size_t slash = old.rfind(u'\\');
        if (slash != WStringView::npos)
            newName.insert(0, old.substr(0, slash + 1));
    }
    const std::uint32_t needed = pidl::fileItemSize(newName.size());
    // The block grows only when it is too small and its size never shrinks; Realloc may move it,
    // so callers must use *out rather than the old pointer.
    if (item->size < needed) {
        item = static_cast<Pidl*>(shellMalloc().Realloc(item, needed));
        if (!item)
            return -1;
    }
    item->size = std::max(item->size, needed);
    auto& file = asFile(*item);
    std::copy(newName.begin(), newName.end(), file.name());
    file.name()[newName.size()] = u'\0';
    resetResolvedFields(file);
    *out = item;
    return 0;
}

int FileSystemFolder::ResolveIcon(Pidl* item, const Pidl* pathItem) noexcept {
    if (!item)
        return -1;
    auto& file = asFile(*item);
    // The path comes from pathItem's name when given, otherwise from the item's own full path.
    const WString path = pathItem ? WString(asFile(*pathItem).name()) : fullPathOf(*item);
    // TypeFlags bits are stripped so that only file attributes reach the shell lookup.
    const std::uint32_t attributes = file.attributes & ~pidl::TypeFlags;
    const bool folder = attributes & fs::attr::Directory;
    // Every non-temporary folder shares one icon, resolved once from "\Windows" as a directory;
    // temporary folders are resolved one by one.
    if (folder && !(attributes & fs::attr::Temporary)) {
        std::lock_guard lock(g_iconMutex);
        if (g_folderIcon.icon == pidl::kNoIcon)
            g_folderIcon = resolve(u"\\Windows", fs::attr::Directory);
        storeResolved(file, g_folderIcon);
        return 0;
    }
    // extOffset points at the dot, and 0 means no extension.
    const WStringView extension =
        file.extOffset != 0 ? WStringView(file.name() + file.extOffset + 1) : WStringView();
    if (!folder && text::equalsNoCase(extension, u"lnk"))
        file.overlayIndex = 1;
    if (!folder && isSharedExtension(extension)) {
        std::lock_guard lock(g_iconMutex);
        // Keyed by the lower-cased extension, so "BMP" and "bmp" share one entry, filled from
        // whichever file comes first.
        SharedIcon& shared = g_extensionIcons[text::toLower(extension)];
        if (shared.icon == pidl::kNoIcon)
            shared = resolve(path, attributes);
        storeResolved(file, shared);
        return 0;
    }
    // Every other item is resolved on each call, without the lock.
    storeResolved(file, resolve(path, attributes));
    return 0;
}

int FileSystemFolder::CompareItems(std::uint32_t columnAndFlags, const Pidl* a,
                                   const Pidl* b) noexcept {
    // A null item compares equal to anything.
    if (!a || !b)
        return 0;
    return compareFileItems(columnAndFlags, *a, *b);
}

int FileSystemFolder::GetCapabilities(std::uint32_t count, const Pidl* const* items,
                                      std::uint32_t* mask) noexcept {
    if (!mask)
        return 0;
    *mask = fileCapabilities(std::span(items, items ? count : 0), *mask);
    return 0;
}

int FileSystemFolder::CreateItemObject(ZWindowHandle owner, std::uint32_t count, Pidl* const* items,
                                       const ZShellObjectId& id, std::uintptr_t* parameter,
                                       void** out) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    // Unrecognised ids go to default and return -1.
    switch (shell::object::numberOf(id)) {
        case shell::object::ImageLists:
            // Image lists are refused when the first item is a network item.
            if (count > 0 && items && items[0] && (items[0]->kind & pidl::Network))
                return -1;
            *out = makeImageLists();
            return 0;
        case shell::object::ColumnProvider:
            *out = &columnProvider();
            return 0;
        case shell::object::FileOperation:
            *out = makeFileOperation(owner, std::span(items, items ? count : 0),
                                     parameter ? static_cast<std::uint32_t>(*parameter) : 0);
            return 0;
        case shell::object::PropertyPages:
            if (count > 0 && items && items[0] &&
                ((items[0]->attributes & pidl::RecycleItem) ||
                 (items[0]->kind & pidl::RecycleBinRoot))) {
                *out = &recycleBinPages();
                return 0;
            }
            // Property pages for any other item are delegated to the archive folder; -1 when there
            // is none.
            if (count > 0 && items && items[0]) {
                ZShellFolder* archive = archiveModule().folder();
                return archive ? archive->CreateItemObject(owner, count, items, id, parameter, out)
                               : -1;
            }
            return -1;
        case shell::object::NetworkDrivesMenu:
            *out = makeNetworkDrivesMenu();
            return 0;
        default:
            return -1;
    }
}

const char16_t* FileSystemFolder::GetItemText(const Pidl* item, std::uint32_t type,
                                              char16_t* buffer, std::uint32_t size) noexcept {
    if (!item)
        return nullptr;
    // Without a buffer the text comes from fileItemTextPointer; with one it is copied through
    // copyText with the given size.
    if (!buffer)
        return fileItemTextPointer(*item, type);
    return copyText(fileItemText(*item, type), buffer, size);
}

}  // namespace zavro::core

namespace shell::object {

// The id must be FF FF FF FF, then eleven zero bytes, with the number in the last byte: FF FF FF
// FF 00…00 05 gives 5. Any other id gives 0.
std::uint8_t numberOf(const ZShellObjectId& id) noexcept {
    for (std::size_t i = 0; i < 4; ++i) {
        if (id[i] != 0xFF)
            return 0;
    }
    for (std::size_t i = 4; i < 15; ++i) {
        if (id[i] != 0)
            return 0;
    }
    return id[15];
}

}  // namespace shell::object
