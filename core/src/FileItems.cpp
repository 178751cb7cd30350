/*
 * Builds file-system item records in the shell allocator. makeFileItem sizes a record for the name
 * and fills the header from search data or from the disk. It then copies the name, resets the
 * fields worked out later, and applies the special cases for the root, the network folder and
 * network computers. Name and extension offsets are recomputed whenever the resolved fields are
 * reset. makeParentItem builds the ".." entry on top of makeFileItem and then overrides its
 * attributes and extension.
 */
#include "FileItems.h"

#include <algorithm>
#include <cstring>

#include "ArchiveModule.h"
#include "FileSystemFolder.h"
#include "core/ShellMalloc.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Case.h"
#include "support/SpecialFolders.h"

namespace zavro::core {

namespace {

// Lowers the name in place from index `from` up to its terminator.
void lowerFrom(char16_t* name, std::size_t from) noexcept {
    for (std::size_t i = from; name[i]; ++i)
        name[i] = text::toLower(name[i]);
}

// A computer of the network folder is shown as "Server on LAN": lower case, the first letter and
// the workgroup after " on " in upper case.
void formatComputerName(char16_t* name) noexcept {
    // Example: "SERVER ON lan" is lowered to "server on lan", gets "S", and then "LAN" after " on
    // ", giving "Server on LAN".
    lowerFrom(name, 0);
    if (name[0])
        name[0] = text::toUpper(name[0]);
    const WStringView view(name);
    const std::size_t on = view.find(u" on ");
    if (on == WStringView::npos)
        return;
    for (std::size_t i = on + 4; name[i]; ++i)
        name[i] = text::toUpper(name[i]);
}

// The cases are checked in order and only the first match applies. A fixed root replaces the
// attributes outright; the other cases add to them.
void applySpecialCases(FilePidl& item, const FileItemSpec& spec) noexcept {
    char16_t* name = item.name();
    const WString& network = support::networkFolderPath();
    if (spec.fixedRoot) {
        item.attributes = fs::attr::Directory;
        item.kind |= pidl::Root | pidl::Network;
    } else if (WStringView(name) == u"\\") {
        item.attributes |= fs::attr::Directory;
        item.kind |= pidl::Root;
    } else if ((item.attributes & fs::attr::Temporary) &&
               text::equalsNoCase(name, WStringView(network).substr(1))) {
        item.attributes |= fs::attr::Directory;
        item.kind |= pidl::Network;
        lowerFrom(name, 1);
    } else if (spec.parent &&
               (spec.parent->kind & (pidl::Network | pidl::Share)) == pidl::Network) {
        item.attributes |= fs::attr::Directory;
        item.iconIndex = cachedFolderIcon();
        item.kind |= pidl::Network | pidl::Share;
        formatComputerName(name);
    }
}

}  // namespace

// nameOffset is set only for names that start with a backslash; a relative name keeps 0. Example:
// "\\a.b\\c" gives nameOffset 5 and no extension, because its dot at 2 lies before the name. A dot
// at index 0 also reads as none, since 0 means no extension.
void updateNameOffsets(FilePidl& item) noexcept {
    const WStringView name(item.name());
    item.nameOffset = 0;
    if (name.starts_with(u'\\'))
        item.nameOffset = static_cast<std::uint32_t>(name.rfind(u'\\') + 1);
    const std::size_t dot = name.rfind(u'.');
    item.extOffset =
        dot != WStringView::npos && dot >= item.nameOffset ? static_cast<std::uint32_t>(dot) : 0;
}

void resetResolvedFields(FilePidl& item) noexcept {
    item.iconIndex = pidl::kNoIcon;
    item.typeName[0] = u'\0';
    item.overlayIndex = pidl::kNoOverlay;
    updateNameOffsets(item);
}

FilePidl* makeFileItem(const FileItemSpec& spec) noexcept {
    const std::uint32_t size = pidl::fileItemSize(spec.name.size());
    // The record size covers the header and the name. Only the header is cleared, because the name
    // is copied in just below.
    auto* item = static_cast<FilePidl*>(shellMalloc().Alloc(size));
    if (!item)
        return nullptr;
    std::memset(item, 0, pidl::kFileHeaderSize);
    item->size = size;
    item->parent = spec.parent;
    item->folder = &fileSystemFolder();
    item->kind = pidl::FileSystem | (spec.fullPath ? pidl::FullPath : 0);
    // Search data gives attributes, write time and size. Without it, only whether the path is a
    // folder is read from the disk, and a failed lookup counts as a file.
    if (spec.found) {
        item->attributes = spec.found->attributes;
        item->writeTime = spec.found->lastWriteTime.ticks;
        item->fileSize = static_cast<std::uint32_t>(spec.found->size);
    } else {
        const auto attributes = fs::getAttributes(spec.name);
        item->attributes =
            attributes && (*attributes & fs::attr::Directory) ? fs::attr::Directory : 0;
    }
    // The TypeFlags bits are cleared so disk attributes cannot set the item's own flags.
    item->attributes &= ~pidl::TypeFlags;
    std::copy(spec.name.begin(), spec.name.end(), item->name());
    item->name()[spec.name.size()] = u'\0';
    // Resetting also computes the name offsets that the special cases and the zip check below rely
    // on.
    resetResolvedFields(*item);
    applySpecialCases(*item, spec);
    // A name whose extension starts with ".zip" in any case is marked as an archive, but only
    // while the archive module is installed.
    if (item->extOffset != 0 &&
        text::startsWithNoCase(WStringView(item->name() + item->extOffset), u".zip") &&
        archiveModule().isInstalled()) {
        item->attributes |= pidl::ArchiveItem;
    }
    return item;
}

FilePidl* makeParentItem(Pidl* folder, bool fullPath) noexcept {
    // With no search data, the ".." name is looked up on disk; its attributes are overwritten just
    // after.
    FilePidl* item = makeFileItem({u"..", nullptr, folder, fullPath, false});
    if (!item)
        return nullptr;
    item->attributes = pidl::ParentItem | fs::attr::Directory;
    // ".." must have no extension, although updateNameOffsets finds its dot at 1.
    item->extOffset = 0;
    // The item shares the folder's icon base; with no folder it gets 0.
    item->iconBase = folder ? folder->iconBase : 0;
    return item;
}

}  // namespace zavro::core
