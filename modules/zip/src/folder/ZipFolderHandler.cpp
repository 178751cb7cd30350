/*
 * Implements the shell folder for zip archives. It resolves items to archives and inner paths,
 * creates enumerators, compares and renames items, builds full-path copies, and hands out per-item
 * objects. An archive root is a file-system item flagged as an archive, and its record caches a
 * ZipArchive pointer; inner items are ZipItems that carry the archive pointer and a name.
 * archiveOf and innerPath are the shared entry points. innerPath cuts the archive path off the
 * full path that the item's folder reports, so both depend on that text.
 */
#include "ZipFolderHandler.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "ZipColumns.h"
#include "ZipCommands.h"
#include "ZipEnumerator.h"
#include "ZipOptionsPages.h"
#include "core/ImageLists.h"
#include "core/NameIcons.h"
#include "core/ShellMalloc.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Case.h"

namespace zavro::zip {

namespace {

// The capability of taking a shortcut to an item (the core names no constant for it).
constexpr std::uint32_t kCanLink = 0x4;

// The archive pointer of an archive root lives in the file item's archive record.
FilePidl& asFileItem(Pidl& item) noexcept {
    return static_cast<FilePidl&>(item);
}

bool isFolderItem(const Pidl& item) noexcept {
    return item.attributes & fs::attr::Directory;
}

// The archive of a root, kept in the root item: re-pointed when the file was renamed.
ZipArchive& rootArchive(Pidl& root, const WString& path) {
    // The stored pointer is used only while the archive list still holds it; otherwise the path is
    // looked up and the resulting pointer is stored back into the item.
    auto* stored = reinterpret_cast<ZipArchive*>(asFileItem(root).archiveRecord);
    // An item may have outlived a module that was destroyed and loaded again.
    if (stored && archiveList().holds(stored)) {
        // A renamed file keeps its archive object, whose path is updated to the one the root now
        // reports.
        if (stored->path() != path)
            stored->setPath(path);
        stored->refresh();
        return *stored;
    }
    ZipArchive& archive = archiveList().lookup(path);
    asFileItem(root).archiveRecord = reinterpret_cast<std::uintptr_t>(&archive);
    return archive;
}

// Whether an archive holds an entry below a folder path ("a\b"; empty: the root).
bool holdsSubfolder(const ZipArchive& archive, WStringView folder) {
    const WString prefix = folder.empty() ? WString() : WString(folder) + u'\\';
    const ZipEntryList& entries = archive.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const WStringView name = entries.name(i);
        if (!text::startsWithNoCase(name, prefix))
            continue;
        // The backslash search starts after the prefix and must land past its first character.
        // Under "a", "a\b\c" shows subfolder b, while "a\f.txt" and the folder entry "a\" itself
        // do not count.
        const std::size_t slash = name.find(u'\\', prefix.size());
        if (slash != WStringView::npos && slash > prefix.size())
            return true;
    }
    return false;
}

template <class T>
int signOf(T a, T b) noexcept {
    return a < b ? -1 : (a > b ? 1 : 0);
}

WStringView finalName(const ZipItem& item) noexcept {
    // Names are compared and icons resolved by the text from namePosition to the end of the stored
    // name.
    return WStringView(item.name() + item.namePosition);
}

WStringView extensionOf(const ZipItem& item) noexcept {
    // extensionPosition 0 means no extension; otherwise the result is the text after that
    // position, without the character at it.
    return item.extensionPosition != 0 ? WStringView(item.name() + item.extensionPosition + 1)
                                       : WStringView();
}

}  // namespace

ZipFolderHandler& zipFolderHandler() noexcept {
    static ZipFolderHandler handler;
    return handler;
}

WString fullPathOf(const Pidl& item) {
    if (!item.folder)
        return {};
    // The buffer holds kFullPathCharacters characters plus a terminator; a null result from
    // GetItemText gives an empty path.
    std::unique_ptr<char16_t[]> buffer(new char16_t[kFullPathCharacters + 1]);
    const char16_t* text = item.folder->GetItemText(&item, shell::itemText::FullPath, buffer.get(),
                                                    kFullPathCharacters + 1);
    return text ? WString(text) : WString();
}

bool isArchiveRoot(const Pidl& item) noexcept {
    return pidl::isFileSystem(item) && (item.attributes & pidl::ArchiveItem);
}

ZipArchive* archiveOf(const Pidl& item) {
    // const_cast is needed because rootArchive may write the cached pointer back into the root
    // item.
    if (isArchiveRoot(item))
        return &rootArchive(const_cast<Pidl&>(item), fullPathOf(item));
    if (!isZipNamespace(item))
        return nullptr;
    const ZipItem& zip = asZip(item);
    if (zip.archive)
        return zip.archive;
    // An item without an archive pointer is resolved only when it carries a full path, using its
    // name as the archive path.
    return (item.kind & pidl::FullPath) ? &archiveList().lookup(zip.name()) : nullptr;
}

WString innerPath(const Pidl& item) {
    // Roots and full-path root copies have no inner path. For archive "C:\a.zip" and full path
    // "C:\a.zip\docs\x.txt", the result is "docs\x.txt", with the separating character skipped. A
    // path that is not under the archive gives an empty result.
    if (!isZipNamespace(item) || item.kind == kRootFullPathKind)
        return {};
    const ZipArchive* archive = asZip(item).archive;
    const WString full = fullPathOf(item);
    if (!archive || full.size() <= archive->path().size() ||
        !text::startsWithNoCase(full, archive->path())) {
        return {};
    }
    return full.substr(archive->path().size() + 1);
}

int ZipFolderHandler::EnumItems(Pidl* folder, std::uint32_t flags, ZShellEnum** out, void*,
                                void*) noexcept {
    if (!out)
        return 0;
    *out = nullptr;
    if (!folder)
        return 0;
    ZipArchive* archive = nullptr;
    WString inside;
    if (isArchiveRoot(*folder)) {
        archive = &rootArchive(*folder, fullPathOf(*folder));
    } else if (isZipNamespace(*folder)) {
        archive = archiveOf(*folder);
        if (archive) {
            // Inner folders reread the listing here; roots reread it inside rootArchive.
            archive->refresh();
            inside = innerPath(*folder);
        }
    }
    if (!archive)
        return 0;
    *out = new (std::nothrow) ZipEnumerator(folder, flags, *archive, std::move(inside));
    return 0;
}

int ZipFolderHandler::GetIconIndex(const Pidl* item, std::uint32_t which, int* index) noexcept {
    if (!item || !index || (which & shell::which::Overlay))
        return -1;
    // An open folder swaps the closed folder icon for the open one; either index is offset by the
    // item's icon base.
    if ((which & shell::which::Open) && item->iconIndex == pidl::icon::Folder) {
        *index = pidl::icon::OpenFolder + item->iconBase;
        return 0;
    }
    *index = item->iconIndex + item->iconBase;
    return 0;
}

int ZipFolderHandler::MakeFullPathItem(const Pidl* item, Pidl** out) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    if (!item)
        return -1;
    // Every copy is allocated with the shell allocator at the fixed kFullPathItemSize, whatever
    // the size of the source item.
    auto* copy = static_cast<ZipItem*>(core::shellMalloc().Alloc(kFullPathItemSize));
    if (!copy)
        return -1;
    const WString path = fullPathOf(*item);
    // A root becomes a zeroed item of kind kRootFullPathKind that points at its archive. A zip
    // item is copied whole and marked as full path. Any other item has only its common header
    // copied over zeroes, and is also marked as full path.
    if (isArchiveRoot(*item)) {
        std::memset(copy, 0, sizeof(ZipItem));
        copy->kind = kRootFullPathKind;
        copy->attributes = item->attributes;
        copy->iconIndex = item->iconIndex;
        copy->archive = archiveOf(*item);
    } else if (isZipNamespace(*item)) {
        std::memcpy(copy, item, sizeof(ZipItem));
        copy->kind |= pidl::FullPath;
    } else {
        std::memset(copy, 0, sizeof(ZipItem));
        std::memcpy(copy, item, sizeof(Pidl));
        copy->kind |= pidl::FullPath;
    }
    copy->folder = this;
    copy->size = kFullPathItemSize;
    // The copy stands alone: it names this handler as its folder and has no parent.
    copy->parent = nullptr;
    // The path is cut to kFullPathCharacters - 1 characters so that the terminator fits.
    const std::size_t count = std::min<std::size_t>(path.size(), kFullPathCharacters - 1);
    std::copy_n(path.begin(), count, copy->name());
    copy->name()[count] = u'\0';
    updateNamePositions(*copy);
    *out = copy;
    return 0;
}

int ZipFolderHandler::SetItemName(Pidl* item, const char16_t* name, void*, Pidl** out) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    if (!item || !name)
        return -1;
    const WStringView newName(name);
    const std::uint32_t needed = entryItemSize(newName.size());
    // An item too small for the new name is grown with the shell allocator, so the caller must
    // take the item from out, which may have moved.
    if (item->size < needed) {
        item = static_cast<Pidl*>(core::shellMalloc().Realloc(item, needed));
        if (!item)
            return -1;
        item->size = needed;
    }
    ZipItem& zip = asZip(*item);
    std::copy(newName.begin(), newName.end(), zip.name());
    zip.name()[newName.size()] = u'\0';
    updateNamePositions(zip);
    // The icon is cleared because the old one may not match the new name; ResolveIcon sets it
    // again.
    zip.iconIndex = pidl::kNoIcon;
    *out = item;
    return 0;
}

int ZipFolderHandler::ResolveIcon(Pidl* item, const Pidl*) noexcept {
    if (!item)
        return -1;
    ZipItem& zip = asZip(*item);
    // The icon depends on the final name and on the attributes without the type flags.
    zip.iconIndex = core::resolveNameIcon(finalName(zip), zip.attributes & ~pidl::TypeFlags).icon;
    return 0;
}

int ZipFolderHandler::CompareItems(std::uint32_t columnAndFlags, const Pidl* a,
                                   const Pidl* b) noexcept {
    if (!a || !b)
        return 0;
    // The low byte of columnAndFlags selects the column, and the ascending flag sets the direction
    // for the ".." and folder ordering.
    const int direction = (columnAndFlags & shell::kAscending) ? 1 : -1;
    const std::uint32_t type = columnAndFlags & 0xFF;
    // ".." and folders lead in both directions.
    if (isParentEntry(*a) != isParentEntry(*b))
        return isParentEntry(*a) ? -direction : direction;
    if (isFolderItem(*a) != isFolderItem(*b))
        return isFolderItem(*a) ? -direction : direction;
    const ZipItem& x = asZip(*a);
    const ZipItem& y = asZip(*b);
    const auto byName = [&] { return text::compareNoCase(finalName(x), finalName(y)); };
    // Two folders are ordered by name unless the column is a date; a folder and a file never reach
    // this point.
    if (isFolderItem(x) && type != shell::itemText::DateTime && type != shell::itemText::Date)
        return byName();
    switch (type) {
        case shell::itemText::Size:
            return signOf(x.uncompressedSize, y.uncompressedSize);
        case shell::itemText::DateTime:
        case shell::itemText::Date:
            return signOf(x.entryTime, y.entryTime);
        case shell::itemText::Attributes:
            return signOf(x.attributes & 0x2067u, y.attributes & 0x2067u);
        case shell::itemText::TypeName: {
            const WStringView ex = extensionOf(x);
            const WStringView ey = extensionOf(y);
            // An item without an extension sorts before one with an extension; equal extensions
            // fall back to the name.
            if (ex.empty() != ey.empty())
                return ex.empty() ? -1 : 1;
            const int byExtension = text::compareNoCase(ex, ey);
            return byExtension != 0 ? byExtension : byName();
        }
        case 1:
        case shell::itemText::DisplayName:
        case shell::itemText::NameWithExtension:
        case shell::itemText::ParentPath:
        case shell::itemText::FullPath:
            return byName();
        default:
            // Unknown columns treat the two items as equal.
            return 0;
    }
}

int ZipFolderHandler::GetCapabilities(std::uint32_t count, const Pidl* const* items,
                                      std::uint32_t* mask) noexcept {
    if (!mask)
        return -1;
    // The original request is kept, so only capabilities asked for are examined while *mask
    // narrows item by item.
    const std::uint32_t asked = *mask;
    // An entry is never in a recycle bin and takes no shortcuts; only a folder takes a drop.
    *mask &= ~(shell::can::Recycled | kCanLink);
    for (std::uint32_t i = 0; items && i < count; ++i) {
        const Pidl* item = items[i];
        if (!item)
            continue;
        if (!isFolderItem(*item))
            *mask &= ~shell::can::DropTarget;
        if (isParentEntry(*item))
            *mask &= 0x7FFFFF8C;
        // Subfolders are checked only when asked for and still possible. A file with a full path
        // never has them; otherwise the archive must hold an entry at least one level below the
        // item's inner path.
        if ((asked & shell::can::HasSubfolders) && (*mask & shell::can::HasSubfolders)) {
            const ZipArchive* archive = archiveOf(*item);
            const bool fullPathFile = (item->kind & pidl::FullPath) && !isFolderItem(*item);
            if (fullPathFile || !archive || !holdsSubfolder(*archive, innerPath(*item)))
                *mask &= ~shell::can::HasSubfolders;
        }
        if ((asked & shell::can::Folder) && !isFolderItem(*item))
            *mask &= ~shell::can::Folder;
    }
    return 0;
}

int ZipFolderHandler::CreateItemObject(ZWindowHandle owner, std::uint32_t count, Pidl* const* items,
                                       const ZShellObjectId& id, std::uintptr_t* parameter,
                                       void** out) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    // Image lists, columns and property pages ignore the items; only the file operation object
    // depends on the selection and the parameter.
    switch (shell::object::numberOf(id)) {
        case shell::object::ImageLists:
            *out = core::makeImageLists();
            return 0;
        case shell::object::ColumnProvider:
            *out = &zipColumns();
            return 0;
        case shell::object::FileOperation:
            *out = makeZipCommands(owner, std::span(items, items ? count : 0),
                                   parameter ? static_cast<std::uint32_t>(*parameter) : 0);
            return *out ? 0 : -1;
        case shell::object::PropertyPages:
            *out = &zipOptionsPages();
            return 0;
        default:
            return -1;
    }
}

}  // namespace zavro::zip
