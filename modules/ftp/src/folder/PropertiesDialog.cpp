/*
 * Shows the modal properties dialog for a selection of remote items. showProperties passes the
 * selection through PropertiesState, and init fills the fields. A single file is shown from its
 * item data alone, with no network use. Any other selection shows a name, or the "several files"
 * text, and, only while its site is connected, totals from countRemote. countRemote lists each
 * selected folder recursively over the connection and then drops the site's cache. The procedure
 * does nothing but close on OK or Cancel.
 */
#include "PropertiesDialog.h"

#include <memory>

#include "FtpResources.h"
#include "ftp/FtpLocationStore.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/DateFormat.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::ftpsites {

namespace {

namespace c = ids::control;

struct PropertiesState {
    std::span<Pidl* const> items;
};

// A failed listing quietly ends that branch and keeps what was counted so far. Files add their
// size. Directories are counted and descended into only when isSafeEntryName accepts their name;
// other directories are neither counted nor walked. The recursion depth follows the depth of the
// remote tree.
void walk(ftp::FtpSite& site, const WString& path, RemoteTotals& totals) {
    auto listed = site.connection.list(path + u"/");
    if (!listed)
        return;
    for (const ftp::FtpEntry& entry : *listed) {
        if (!entry.isDirectory()) {
            ++totals.files;
            totals.bytes += entry.size;
        } else if (ftp::isSafeEntryName(entry.name)) {
            ++totals.folders;
            walk(site, joinRemote(path, entry.name), totals);
        }
    }
}

// The Unix permissions of listed attributes in the grid: "+" for a bit set, "-" for one clear.
void showPermissionGrid(ui::WindowHandle dialog, std::uint32_t attributes) {
    // Rows read, write, execute, special; columns owner, group, others.
    int cell = c::FirstPermissionCell;
    // cell advances row by row, so each cell is FirstPermissionCell + 3 × row + column. For
    // example, group write is row 1, column 1, which gives cell +4. This relies on the twelve
    // control ids being consecutive.
    for (const std::uint32_t bit : {ftp::attr::OwnerRead, ftp::attr::OwnerWrite,
                                    ftp::attr::OwnerExecute, ftp::attr::OwnerSpecial}) {
        // Shifting the owner bit by the group or others shift tests the same permission for that
        // class.
        for (const int shift : {0, ftp::attr::GroupShift, ftp::attr::OthersShift})
            ui::setDialogItemText(dialog, cell++, (attributes & (bit << shift)) ? u"+" : u"-");
    }
}

void init(ui::WindowHandle dialog, std::span<Pidl* const> items) {
    // items is never empty here, because showProperties returns early on an empty span.
    const FtpItem& first = asFtp(*items.front());
    ftp::FtpSite* site = siteOf(first);
    const auto path = remotePathOf(first);
    // A lone file is shown entirely from its item data, with no listing.
    if (items.size() == 1 && kindOf(first) == kind::File) {
        ui::setDialogItemText(dialog, c::PropertiesName, ownNameOf(first));
        if (site && path)
            ui::setDialogItemText(dialog, c::PropertiesUrl, ftp::displayUrl(*site, *path));
        ui::setDialogItemText(dialog, c::PropertiesType, support::loadText(ids::UnknownType));
        ui::setDialogItemText(dialog, c::PropertiesSize, propertiesSizeText(first.fileSize));
        ui::setDialogItemText(dialog, c::PropertiesTime,
                              support::formatFileDateTime({first.writeTime}));
        showPermissionGrid(dialog, first.attributes);
        return;
    }
    ui::setDialogItemText(
        dialog, c::PropertiesName,
        items.size() > 1 ? support::loadText(ids::SeveralFiles) : WString(ownNameOf(first)));
    if (items.size() == 1 && site && path)
        ui::setDialogItemText(dialog, c::PropertiesUrl, ftp::displayUrl(*site, *path));
    // Without a connected site, the type and size fields keep whatever the dialog template holds.
    if (!site || !site->connected())
        return;
    // The recursive listing runs during InitDialog, so the dialog appears only after the walk over
    // the network has finished.
    const RemoteTotals totals = countRemote(*site, items);
    ui::setDialogItemText(
        dialog, c::PropertiesType,
        text::format(support::loadText(ids::FilesAndFolders), static_cast<int>(totals.files),
                     static_cast<int>(totals.folders)));
    ui::setDialogItemText(dialog, c::PropertiesSize, propertiesSizeText(totals.bytes));
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    try {
        if (message == ui::msg::InitDialog) {
            init(dialog, reinterpret_cast<const PropertiesState*>(lParam)->items);
            return 1;
        }
        if (message == ui::msg::Command) {
            const int id = static_cast<int>(wParam & 0xFFFF);
            if (id == ui::id::Ok || id == ui::id::Cancel) {
                ui::endDialog(dialog, id);
                return 1;
            }
        }
        return 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

// Selected files are counted from their own item data. Every other kind is walked when it has a
// remote path and no unsafeName flag, and is skipped otherwise. The selected folder itself is not
// added to the folder count.
RemoteTotals countRemote(ftp::FtpSite& site, std::span<Pidl* const> items) {
    RemoteTotals totals;
    for (const Pidl* pidl : items) {
        const FtpItem& item = asFtp(*pidl);
        if (kindOf(item) == kind::File) {
            ++totals.files;
            totals.bytes += item.fileSize;
            continue;
        }
        const auto path = remotePathOf(item);
        // A selected folder counts by what it holds, as a folder's properties show it.
        if (!path || item.unsafeName)
            continue;
        walk(site, *path, totals);
    }
    // Runs once after all the walks, even when nothing was walked.
    site.dropCache();
    return totals;
}

// Under 1024 the value is plain bytes. Under 1048576 it shows whole kilobytes rounded down, so
// 1536 gives "1 kB (1536 bytes)". Larger values show megabytes to two places, so 3145728 gives
// "3.00 MB (3145728 bytes)".
WString propertiesSizeText(std::uint64_t bytes) {
    const auto count = static_cast<long long>(bytes);
    if (bytes < 1024)
        return text::format(support::loadText(ids::PropertiesBytes), count);
    if (bytes < 1048576) {
        return text::format(support::loadText(ids::PropertiesKilobytes),
                            static_cast<long long>(bytes / 1024), count);
    }
    return text::format(support::loadText(ids::PropertiesMegabytes),
                        static_cast<double>(bytes) / 1048576.0, count);
}

void showProperties(ui::WindowHandle owner, std::span<Pidl* const> items) noexcept {
    // An empty selection opens nothing, which is what init depends on when it takes items.front().
    if (items.empty())
        return;
    try {
        // state stays on this frame for the whole modal dialogBox call that reads it.
        PropertiesState state{items};
        ui::dialogBox(support::textModule(), ids::dialog::Properties, owner, &procedure,
                      reinterpret_cast<ui::LParam>(&state));
    } catch (...) {}
}

}  // namespace zavro::ftpsites
