/*
 * Runs the connect dialog: a neighbourhood scan thread fills a tree of computers, expanding a
 * computer lists its shares, and the chosen path is connected as a network drive. The listener
 * queues found names under a mutex and posts a message, so the tree is filled on the dialog's
 * thread in addComputers. Pass-end messages drive ScanPasses to decide when to stop or report that
 * no computers were found. ConnectState is owned by the dialog window and holds a reference to the
 * request in showConnectDialog, where the connected folder is written back.
 */
#include "ConnectDialog.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "NetSettingsDialog.h"
#include "OwnerWindowHost.h"
#include "core/CoreStrings.h"
#include "platform/fs/NetworkDrives.h"
#include "platform/net/SmbClient.h"
#include "platform/text/Case.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/SpecialFolders.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

namespace tv = ui::treeview;
using namespace connectDialog;
using netscan::ScanPasses;

// Private messages the listener posts; both are handled in connectProc.
constexpr std::uint32_t kComputersFound = ui::msg::App + 1;
constexpr std::uint32_t kPassEnded = ui::msg::App + 2;
// NetBIOS names have 15 characters; the tree keeps them as given.
constexpr int kMaxName = 64;

// Hands what the scan thread finds to the dialog: the names wait in a queue of the dialog's own
// and the thread only posts that there is something to take. The queue outlives the scan.
class DialogListener final : public netscan::ScanListener {
public:
    explicit DialogListener(ui::WindowHandle dialog) noexcept : m_dialog(dialog) {}

    void computerFound(std::uint32_t address, WString name) override {
        {
            const std::lock_guard lock(m_mutex);
            m_found.emplace_back(address, std::move(name));
        }
        ui::postMessage(m_dialog, kComputersFound);
    }
    void passEnded() override { ui::postMessage(m_dialog, kPassEnded); }
    // With no socket nothing can answer: two passes end at once and the dialog says so.
    void scanFailed() override {
        passEnded();
        passEnded();
    }

    std::deque<std::pair<std::uint32_t, WString>> take() {
        const std::lock_guard lock(m_mutex);
        // Hands over the whole queue and leaves it empty, so each name is delivered once.
        return std::exchange(m_found, {});
    }

private:
    ui::WindowHandle m_dialog;
    std::mutex m_mutex;
    std::deque<std::pair<std::uint32_t, WString>> m_found;
};

// What the dialog is opened with, and the folder it hands back.
struct ConnectRequest {
    netscan::ScanOptions options;
    WString connected;
};

struct ConnectState final : ui::WindowState {
    ConnectState(ui::WindowHandle dialog, ConnectRequest& dialogRequest)
        : listener(dialog), options(dialogRequest.options), request(dialogRequest) {}

    DialogListener listener;
    netscan::ScanOptions options;
    ScanPasses passes;
    // The computers the scan found, by name: their shares are reached at the address that
    // answered, since the host may not resolve NetBIOS names.
    std::map<WString, std::uint32_t, text::LessNoCase> addresses;
    ConnectRequest& request;
    // Declared last: stopped and joined first, while the listener is still there.
    std::optional<netscan::NetScanner> scanner;
};

void showComputers(ui::WindowHandle dialog, bool show) {
    // Either the tree or the no-computers note is visible, never both.
    ui::showWindow(ui::getDialogItem(dialog, Computers), show ? ui::sw::Show : ui::sw::Hide);
    ui::showWindow(ui::getDialogItem(dialog, NoComputers), show ? ui::sw::Hide : ui::sw::Show);
}

void startScan(ui::WindowHandle dialog, ConnectState& state) {
    // Resetting the scanner first stops the old scan, so the queue emptied next gets no late names
    // from it.
    state.scanner.reset();
    static_cast<void>(state.listener.take());
    state.passes = {};
    // Deleting the root item clears the whole tree.
    ui::sendDialogItemMessage(dialog, Computers, tv::msg::DeleteItem, 0,
                              static_cast<ui::LParam>(tv::kRoot));
    showComputers(dialog, true);
    state.scanner.emplace(netscan::scanSubnets(netscan::loadNetSettings()), state.listener,
                          state.options);
}

void addComputers(ui::WindowHandle dialog, ConnectState& state) {
    for (auto& [address, name] : state.listener.take()) {
        // Addresses the pass bookkeeping rejects get no tree entry.
        if (!state.passes.computerFound(address))
            continue;
        tv::InsertStruct insert;
        insert.insertAfter = tv::kSort;
        insert.item.mask = tv::tvif::Text | tv::tvif::Param | tv::tvif::Children;
        insert.item.text = name.data();
        // The address rides in the item's lParam; computerExpanding reads it back to query the
        // shares.
        insert.item.lParam = static_cast<ui::LParam>(address);
        // Marked as having children so the expand button shows before any share is known.
        insert.item.children = 1;
        ui::sendDialogItemMessage(dialog, Computers, tv::msg::InsertItem, 0, ui::toLParam(&insert));
        // emplace keeps the first address for a name already present; the map ignores case.
        state.addresses.emplace(std::move(name), address);
    }
}

void passEnded(ui::WindowHandle dialog, ConnectState& state) {
    // Continue waits for more passes; NoComputers hides the tree and then stops the scan as Stop
    // does.
    switch (state.passes.passEnded()) {
        case ScanPasses::Next::Continue:
            return;
        case ScanPasses::Next::NoComputers:
            showComputers(dialog, false);
            [[fallthrough]];
        case ScanPasses::Next::Stop:
            if (state.scanner)
                state.scanner->stop();
            return;
    }
}

WString nodeText(ui::WindowHandle dialog, tv::TreeItem node) {
    char16_t name[kMaxName] = {};
    tv::Item item;
    item.mask = tv::tvif::Text;
    item.item = node;
    item.text = name;
    // Names longer than the buffer are cut by the tree to kMaxName - 1 characters.
    item.textMax = static_cast<int>(std::size(name));
    ui::sendDialogItemMessage(dialog, Computers, tv::msg::GetItem, 0, ui::toLParam(&item));
    return name;
}

tv::TreeItem nodeNext(ui::WindowHandle dialog, std::uint32_t relation, tv::TreeItem node) {
    return static_cast<tv::TreeItem>(ui::sendDialogItemMessage(
        dialog, Computers, tv::msg::GetNextItem, relation, static_cast<ui::LParam>(node)));
}

void showFailure(ui::WindowHandle dialog, std::uint32_t message, ErrorCode error) {
    ui::messageBox(dialog, errorReportText(message, {}, error), support::loadText(strings::Warning),
                   ui::mb::Ok | ui::mb::IconExclamation);
}

// Opening a computer lists its shares once; a computer that refuses us shows none.
void computerExpanding(ui::WindowHandle dialog, const tv::TreeNotify& change) {
    const tv::TreeItem computer = change.itemNew.item;
    // A node with a parent is a share, and a computer that already has children was listed before;
    // both are left alone.
    if (nodeNext(dialog, tv::tvgn::Parent, computer) != tv::kNoItem ||
        nodeNext(dialog, tv::tvgn::Child, computer) != tv::kNoItem)
        return;
    const auto address = static_cast<std::uint32_t>(change.itemNew.lParam);
    // Shares are listed at the address that answered the scan, not at the computer's name.
    const auto shares = net::smb::listShares(u"\\\\" + netscan::addressText(address));
    if (!shares) {
        // Access denied shows no message; the computer simply ends with no children.
        if (shares.error() != err::AccessDenied)
            showFailure(dialog, strings::CannotConnectShare, shares.error());
    }
    tv::Item item;
    item.mask = tv::tvif::Children;
    item.item = computer;
    // The child flag is cleared when the listing fails or finds nothing, which removes the expand
    // button.
    item.children = shares && !shares->empty() ? 1 : 0;
    ui::sendDialogItemMessage(dialog, Computers, tv::msg::SetItem, 0, ui::toLParam(&item));
    if (!shares)
        return;
    // Each share is copied so a non-const buffer can be handed to the tree.
    for (WString share : *shares) {
        tv::InsertStruct insert;
        insert.parent = computer;
        insert.insertAfter = tv::kSort;
        insert.item.mask = tv::tvif::Text;
        insert.item.text = share.data();
        ui::sendDialogItemMessage(dialog, Computers, tv::msg::InsertItem, 0, ui::toLParam(&insert));
    }
}

// A selected computer puts "\\NAME" into the path field, a share "\\NAME\share".
void nodeSelected(ui::WindowHandle dialog, const tv::TreeNotify& change) {
    const tv::TreeItem node = change.itemNew.item;
    const tv::TreeItem parent = nodeNext(dialog, tv::tvgn::Parent, node);
    // A share docs under computer SERVER gives "\\SERVER\docs".
    const WString path = parent == tv::kNoItem
                             ? u"\\\\" + nodeText(dialog, node)
                             : u"\\\\" + nodeText(dialog, parent) + u"\\" + nodeText(dialog, node);
    ui::setDialogItemText(dialog, Path, path);
}

// A computer the scan found is reached at its address; any other name goes to the host as
// typed.
WString reachablePath(const ConnectState& state, const WString& path) {
    // Expects a path that starts with two backslashes and has one after the name, as connect
    // checks: for "\\SERVER\docs" nameEnd is 8, the name looked up is "SERVER", and the result is
    // two backslashes, its address and "\docs".
    const std::size_t nameEnd = path.find(u'\\', 2);
    const auto found = state.addresses.find(path.substr(2, nameEnd - 2));
    if (found == state.addresses.end())
        return path;
    return u"\\\\" + netscan::addressText(found->second) + path.substr(nameEnd);
}

void connect(ui::WindowHandle dialog, ConnectState& state) {
    const WString path = ui::getDialogItemText(dialog, Path);
    // A share part is required: "\\SERVER" alone has no backslash after position 2 and is refused.
    if (!path.starts_with(u"\\\\") || path.find(u'\\', 2) == WString::npos) {
        showFailure(dialog, strings::CannotConnectDrive, err::NoNetOrBadPath);
        return;
    }
    const auto folder =
        fs::connectNetworkDrive(reachablePath(state, path), support::networkFolderPath());
    if (!folder) {
        showFailure(dialog, strings::CannotConnectDrive, folder.error());
        return;
    }
    // Written into the request so showConnectDialog can return it once the dialog has ended.
    state.request.connected = *folder;
    ui::endDialog(dialog, ui::id::Ok);
}

void init(ui::WindowHandle dialog, ConnectState& state) {
    // OK stays disabled until the path field has text.
    ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok), false);
    startScan(dialog, state);
}

ui::LResult connectProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                        ui::LParam lParam) {
    if (message == ui::msg::InitDialog) {
        // lParam carries the ConnectRequest passed by showConnectDialog.
        auto* request = reinterpret_cast<ConnectRequest*>(lParam);
        auto state = std::make_unique<ConnectState>(dialog, *request);
        // The reference is taken before ownership moves to the dialog, so init can still reach the
        // state.
        ConnectState& kept = *state;
        ui::setDialogState(dialog, std::move(state));
        init(dialog, kept);
        return 1;
    }
    auto* state = ui::dialogStateOf<ConnectState>(dialog);
    // Messages before InitDialog, or once no state is attached, get default handling.
    if (!state)
        return 0;
    switch (message) {
        case kComputersFound:
            addComputers(dialog, *state);
            return 1;
        case kPassEnded:
            passEnded(dialog, *state);
            return 1;
        case ui::msg::Notify: {
            const auto* header = ui::fromLParam<ui::NotifyHeader>(lParam);
            // Only notifications from the computer tree are handled.
            if (!header || header->idFrom != static_cast<std::uintptr_t>(Computers))
                return 0;
            const auto& change = *ui::fromLParam<tv::TreeNotify>(lParam);
            if (header->code == tv::tvn::SelChanged)
                nodeSelected(dialog, change);
            else if (header->code == tv::tvn::ItemExpanding && (change.action & tv::tve::Expand))
                computerExpanding(dialog, change);
            return 0;
        }
        case ui::msg::Destroy:
            // The scan is stopped while the dialog window still exists.
            if (state->scanner)
                state->scanner->stop();
            return 0;
        case ui::msg::Command:
            break;
        default:
            return 0;
    }
    // A command carries the control id in the low 16 bits of wParam and the notification code in
    // the high 16.
    const int control = static_cast<int>(wParam & 0xFFFF);
    const auto code = static_cast<std::uint16_t>(wParam >> 16);
    switch (control) {
        case Path:
            if (code == ui::edit::notify::Change)
                ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok),
                                 !ui::getDialogItemText(dialog, Path).empty());
            return 0;
        case Settings:
            // A confirmed settings change restarts the scan, which reloads the network settings.
            if (showNetSettingsDialog(dialog))
                startScan(dialog, *state);
            return 1;
        case ui::id::Ok:
            connect(dialog, *state);
            return 1;
        case ui::id::Cancel:
            ui::endDialog(dialog, ui::id::Cancel);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

std::optional<WString> showConnectDialog(ui::WindowHandle owner,
                                         const netscan::ScanOptions& options) {
    // The request lives on this frame for the whole modal loop; ConnectState keeps a reference to
    // it.
    ConnectRequest request{options, {}};
    if (ui::dialogBox(support::textModule(), kConnectTemplate, owner, &connectProc,
                      ui::toLParam(&request)) != ui::id::Ok)
        return std::nullopt;
    return request.connected;
}

}  // namespace zavro::core
