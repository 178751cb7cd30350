/*
 * Narrows a mask of shell capability bits for file items. fileCapabilities clears Rename unless
 * exactly one item is given, then passes the mask through narrow for each item, so a bit survives
 * only if every item allows it. narrow reads the item's attributes and kind; hasSubfolders scans a
 * folder on disk to decide whether it gets an expand button.
 */
#include "FileCapabilities.h"

#include "ArchiveModule.h"
#include "FileItemText.h"
#include "FileItems.h"
#include "core/ShellFolder.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/Case.h"

namespace zavro::core {

namespace {

using namespace shell::can;

std::uint32_t narrow(const FilePidl& item, std::uint32_t mask) {
    const std::uint32_t attributes = item.attributes;
    const bool directory = attributes & fs::attr::Directory;
    const bool archive = attributes & pidl::ArchiveItem;
    const bool parent = attributes & pidl::ParentItem;
    const bool recycled = attributes & pidl::RecycleItem;
    // Shares of a network computer lose HasSubfolders. A full-path item that is neither archive
    // nor parent keeps it only as a non-recycled directory with a subfolder, or a zip file when
    // the archive module is installed. Other items keep it.
    if (mask & HasSubfolders) {
        if ((item.kind & (pidl::Network | pidl::NetworkComputer)) ==
            (pidl::Network | pidl::NetworkComputer)) {
            if (item.kind & pidl::Share)
                mask &= ~HasSubfolders;
        } else if ((item.kind & pidl::FullPath) && !archive && !parent) {
            if (!directory || recycled || !hasSubfolders(item.name()))
                mask &= ~HasSubfolders;
        }
    }
    // Folder survives only for directories and archive items.
    if (!directory && !archive)
        mask &= ~Folder;
    if (!(attributes & fs::attr::Temporary))
        mask &= ~Removable;
    if (!(attributes & fs::attr::ReadOnly))
        mask &= ~ReadOnly;
    // Parent, temporary, root and network items cannot be moved, renamed or deleted.
    if (parent || (attributes & fs::attr::Temporary) ||
        (item.kind & (pidl::Root | pidl::Network))) {
        mask &= ~(Move | Rename | Delete);
    }
    if (parent)
        mask &= ~(Copy | Properties);
    // Recycled items cannot be copied, renamed or dropped on, and recycled folders also cannot be
    // moved or deleted; Recycled stays only on recycled items.
    if (recycled) {
        mask &= ~(Copy | Rename | DropTarget);
        if (directory)
            mask &= ~(Move | Delete);
    } else {
        mask &= ~Recycled;
    }
    return mask;
}

}  // namespace

bool hasSubfolders(WStringView folderPath) {
    WString pattern(folderPath);
    // "C:\data" becomes "C:\data\" before "*" is appended.
    if (pattern.empty() || pattern.back() != u'\\')
        pattern.push_back(u'\\');
    fs::FindData found;
    auto search = fs::FileFinder::findFirst(pattern + u"*", found);
    const bool archives = archiveModule().isInstalled();
    // Stops at the first directory entry or zip name; no search handle means false.
    for (bool more = search != nullptr; more; more = search->findNext(found)) {
        if (found.attributes & fs::attr::Directory)
            return true;
        if (archives && text::endsWithNoCase(found.name, u".zip"))
            return true;
    }
    return false;
}

std::uint32_t fileCapabilities(std::span<const Pidl* const> items, std::uint32_t mask) {
    if (items.size() != 1)
        mask &= ~Rename;
    for (const Pidl* item : items) {
        // Null pointers are skipped; with no items the mask comes back with only Rename cleared.
        if (item)
            mask = narrow(asFile(*item), mask);
    }
    return mask;
}

}  // namespace zavro::core
