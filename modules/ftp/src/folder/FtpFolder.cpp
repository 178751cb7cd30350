/*
 * Implements the folder handler for every FTP item: listing, icons, capabilities, naming and the
 * objects it hands out. Listing connects a site only when the folder is opened, reads the remote
 * folder through a one-folder cache held on the site, and on failure disconnects and tells the
 * explorer's window. Capabilities arrive as a mask that is only narrowed, bit by bit, for the
 * items given. Item objects are either made new (image lists, command objects) or are shared ones
 * returned by address.
 */
#include "FtpFolder.h"

#include <algorithm>
#include <new>

#include "FtpColumns.h"
#include "FtpCommands.h"
#include "FtpEnumerator.h"
#include "FtpOptionsPage.h"
#include "FtpResources.h"
#include "core/ImageLists.h"
#include "core/NameIcons.h"
#include "ftp/FtpLocationStore.h"
#include "platform/fs/Attributes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/Texts.h"

namespace zavro::ftpsites {

namespace {

namespace can = shell::can;

constexpr std::uint32_t kDisconnectCommand = 30308;
constexpr WStringView kExplorerClass = u"ZAVRO_EXPLORER_CLASS";

constexpr std::uint32_t kParentDenied =
    can::Copy | can::Move | can::Rename | can::Delete | can::Properties | can::HasSubfolders;
constexpr std::uint32_t kLink = 0x4;
constexpr std::uint32_t kRemovableAttribute = 0x100;
constexpr std::uint32_t kReadOnlyAttribute = 0x1;
// The attribute bits the shell knows; the rest hold Unix permissions.
constexpr std::uint32_t kPlainAttributes = 0xFFFF;

}  // namespace

FtpFolder& ftpFolder() noexcept {
    // Built on first use; its address is stored in every item made, so it must outlive them all.
    static FtpFolder folder;
    return folder;
}

ftp::FtpResult<void> connectSite(ftp::FtpSite& site) {
    if (site.connected())
        return {};
    // A new session starts without the old listing, which may be out of date.
    site.dropCache();
    site.connection.setTimeout(ftp::TimeoutKind::ConnectRetries, 2);
    site.connection.setTimeout(ftp::TimeoutKind::Connect, 15000);
    auto connected = site.connection.connect(site.connectSettings());
    if (!connected)
        site.lastError = connected.failure().code;
    return connected;
}

ftp::FtpResult<ftp::FtpEntryList> listRemote(ftp::FtpSite& site, const WString& path) {
    // The cache holds one folder: a hit needs both a valid cache and the same path.
    if (site.cacheValid && site.cachePath == path)
        return site.cache;
    // The folder itself is made current and listed.
    auto listed = site.connection.list(path == u"/" ? path : path + u"/");
    if (!listed) {
        site.lastError = listed.failure().code;
        return listed;
    }
    // Only a successful listing replaces the cache.
    site.cache = *listed;
    site.cachePath = path;
    site.cacheValid = true;
    return listed;
}

void reportListingFailure(ftp::FtpSite& site, const ftp::FtpFailure& failure) {
    // The site is disconnected before any message, including when no window is found.
    site.disconnect();
    const ui::WindowHandle explorer = ui::findWindow(kExplorerClass);
    // Without the explorer's window (the command line) the failure is the caller's to report.
    if (explorer == ui::kNoWindow)
        return;
    const WString reason =
        failure.text.empty() ? support::loadText(ids::UnknownError) : failure.text;
    // The text is the fixed "not answering" text followed by the server's reason, or a generic one
    // when the server gave none.
    ui::messageBox(explorer, support::loadText(ids::ServerNotAnswering) + reason,
                   support::loadText(ids::FtpError), ui::mb::Ok | ui::mb::IconHand);
    // Posted, not sent: the window handles the disconnect after this call returns.
    ui::postMessage(explorer, ui::msg::Command, kDisconnectCommand, 0);
}

int FtpFolder::EnumItems(Pidl* folder, std::uint32_t flags, ZShellEnum** out, void* filter,
                         void* filterData) noexcept {
    // With out null nothing is written; past that point *out is reset first so every failure
    // leaves it null.
    if (!out)
        return -1;
    *out = nullptr;
    if (!folder || !isFtpItem(*folder))
        return -1;
    try {
        const FtpItem& item = asFtp(*folder);
        if (kindOf(item) == kind::Root) {
            *out = new (std::nothrow) FtpEnumerator(folder, flags, ftp::storedLocationNames());
            return *out ? 0 : -1;
        }
        // A folder whose name holds "\" has no path of its own to be listed by.
        if (!isRemoteFolder(item) || item.unsafeName)
            return -1;
        ftp::FtpSite* site = siteOf(item);
        if (!site)
            return -1;
        ftp::FtpEntryList entries;
        // Only an open request connects; a plain listing of a disconnected site goes ahead with no
        // entries.
        if (!site->connected() && (flags & shell::enumerate::Open) && !connectSite(*site))
            return -1;
        if (site->connected()) {
            const auto path = remotePathOf(item);
            if (!path)
                return -1;
            // A folder opened to be read now is read afresh: others may have changed it.
            if (flags & shell::enumerate::Open)
                site->dropCache();
            auto listed = listRemote(*site, *path);
            if (!listed) {
                // A failed listing disconnects the site and may show a message, and the folder
                // yields no enumerator.
                reportListingFailure(*site, listed.failure());
                return -1;
            }
            entries = std::move(listed).value();
        }
        *out =
            new (std::nothrow) FtpEnumerator(folder, flags, std::move(entries), filter, filterData);
        return *out ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int FtpFolder::GetIconIndex(const Pidl* item, std::uint32_t which, int* index) noexcept {
    // Overlay requests and foreign items are refused.
    if (!item || !index || (which & shell::which::Overlay) || !isFtpItem(*item))
        return -1;
    int icon = item->iconIndex;
    if (kindOf(*item) == kind::Location) {
        const ftp::FtpSite* site = ftp::ftpSites().find(locationOf(asFtp(*item)));
        // A location's icon follows the site's current state, not the index stored in the item, so
        // it changes on connect and disconnect without rebuilding the item.
        icon = site && site->connected() ? icon::Connected : icon::Folder;
    } else if ((which & shell::which::Open) && icon == icon::OpenFolder) {
        icon = 3;
    }
    *index = icon + item->iconBase;
    return 0;
}

int FtpFolder::ResolveIcon(Pidl* pidl, const Pidl*) noexcept {
    if (!pidl || !isFtpItem(*pidl))
        return -1;
    try {
        auto& item = static_cast<FtpItem&>(*pidl);
        // Folders and locations look like the documents folder; files as their extension says.
        const bool folder = kindOf(item) != kind::File;
        const core::NameIcon resolved = core::resolveNameIcon(
            ownNameOf(item), folder ? fs::attr::Directory : (item.attributes & kPlainAttributes));
        // The ".." entry and locations keep their fixed icons; only the type name is updated for
        // them.
        if (!isParentEntry(item) && kindOf(item) != kind::Location)
            item.iconIndex = resolved.icon;
        // The type name is cut to fit the item's buffer less one place, which then holds the
        // terminator.
        const std::size_t count = std::min(resolved.typeName.size(), std::size(item.typeName) - 1);
        std::copy_n(resolved.typeName.begin(), count, item.typeName);
        item.typeName[count] = u'\0';
        return 0;
    } catch (...) {
        return -1;
    }
}

int FtpFolder::MakeFullPathItem(const Pidl* item, Pidl** out) noexcept {
    if (!out)
        return -1;
    *out = item && isFtpItem(*item) ? makeFullPathItem(asFtp(*item)) : nullptr;
    return *out ? 0 : -1;
}

int FtpFolder::SetItemName(Pidl* item, const char16_t* name, void*, Pidl** out) noexcept {
    if (!out)
        return -1;
    *out =
        item && name && isFtpItem(*item) ? renamedItem(static_cast<FtpItem*>(item), name) : nullptr;
    return *out ? 0 : -1;
}

int FtpFolder::GetCapabilities(std::uint32_t count, const Pidl* const* items,
                               std::uint32_t* mask) noexcept {
    if (!mask)
        return -1;
    *mask &= ~kLink;
    if (count != 1)
        *mask &= ~can::Rename;
    std::uint32_t locations = 0;
    // A null item array skips the per-item checks; null and foreign items are passed over.
    for (std::uint32_t i = 0; items && i < count; ++i) {
        const Pidl* item = items[i];
        if (!item || !isFtpItem(*item))
            continue;
        if (isParentEntry(*item))
            *mask &= ~kParentDenied;
        if (kindOf(*item) == kind::File)
            *mask &= ~can::Folder;
        if (!(item->attributes & kRemovableAttribute))
            *mask &= ~can::Removable;
        if (!(item->attributes & kReadOnlyAttribute))
            *mask &= ~can::ReadOnly;
        if (kindOf(*item) == kind::Root)
            *mask &= ~(can::Copy | can::Move | kLink | can::Rename | can::Delete | can::Properties |
                       can::DropTarget);
        if (kindOf(*item) == kind::Location)
            ++locations;
        // A name holding "\" would name another file on the way back.
        if (asFtp(*item).unsafeName)
            *mask &= ~(can::Rename | can::Delete | can::Move);
    }
    // One location in the selection forbids copy, move and rename; two or more also forbid
    // properties and dropping.
    if (locations > 0)
        *mask &= ~(can::Copy | can::Move | can::Rename);
    if (locations > 1)
        *mask &= ~(can::Properties | can::DropTarget);
    return 0;
}

int FtpFolder::CreateItemObject(ZWindowHandle owner, std::uint32_t count, Pidl* const* items,
                                const ZShellObjectId& id, std::uintptr_t* parameter,
                                void** out) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    switch (shell::object::numberOf(id)) {
        // Image lists are made new on each request; columns and the options page are shared
        // objects returned by address.
        case shell::object::ImageLists:
            *out = core::makeImageLists();
            return *out ? 0 : -1;
        case shell::object::ColumnProvider:
            *out = &ftpColumns();
            return 0;
        case shell::object::PropertyPages:
            *out = &ftpOptionsPage();
            return 0;
        case shell::object::FileOperation:
            *out = makeFtpCommands(owner, std::span(items, items ? count : 0),
                                   parameter ? static_cast<std::uint32_t>(*parameter) : 0);
            return *out ? 0 : -1;
        default:
            return -1;
    }
}

}  // namespace zavro::ftpsites
