#include "ConnectDialog.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "NetSettingsDialog.h"
#include "core/CoreExports.h"
#include "core/CoreStrings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

namespace tv = ui::treeview;
using namespace connectDialog;
using netscan::ScanPasses;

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
        return std::exchange(m_found, {});
    }

private:
    ui::WindowHandle m_dialog;
    std::mutex m_mutex;
    std::deque<std::pair<std::uint32_t, WString>> m_found;
};

struct ConnectState final : ui::WindowState {
    ConnectState(ui::WindowHandle dialog, const netscan::ScanOptions& scanOptions)
        : listener(dialog), options(scanOptions) {}

    DialogListener listener;
    netscan::ScanOptions options;
    ScanPasses passes;
    // Declared last: stopped and joined first, while the listener is still there.
    std::optional<netscan::NetScanner> scanner;
};

void showComputers(ui::WindowHandle dialog, bool show) {
    ui::showWindow(ui::getDialogItem(dialog, Computers), show ? ui::sw::Show : ui::sw::Hide);
    ui::showWindow(ui::getDialogItem(dialog, NoComputers), show ? ui::sw::Hide : ui::sw::Show);
}

void startScan(ui::WindowHandle dialog, ConnectState& state) {
    state.scanner.reset();
    static_cast<void>(state.listener.take());
    state.passes = {};
    ui::sendDialogItemMessage(dialog, Computers, tv::msg::DeleteItem, 0,
                              static_cast<ui::LParam>(tv::kRoot));
    showComputers(dialog, true);
    state.scanner.emplace(netscan::scanSubnets(netscan::loadNetSettings()), state.listener,
                          state.options);
}

void addComputers(ui::WindowHandle dialog, ConnectState& state) {
    for (auto& [address, name] : state.listener.take()) {
        if (!state.passes.computerFound(address))
            continue;
        tv::InsertStruct insert;
        insert.insertAfter = tv::kSort;
        insert.item.mask = tv::tvif::Text | tv::tvif::Param;
        insert.item.text = name.data();
        insert.item.lParam = static_cast<ui::LParam>(address);
        ui::sendDialogItemMessage(dialog, Computers, tv::msg::InsertItem, 0, ui::toLParam(&insert));
    }
}

void passEnded(ui::WindowHandle dialog, ConnectState& state) {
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

// A selected computer puts its name into the path field.
void computerSelected(ui::WindowHandle dialog, const tv::TreeNotify& change) {
    char16_t name[kMaxName] = {};
    tv::Item item;
    item.mask = tv::tvif::Text;
    item.item = change.itemNew.item;
    item.text = name;
    item.textMax = static_cast<int>(std::size(name));
    if (ui::sendDialogItemMessage(dialog, Computers, tv::msg::GetItem, 0, ui::toLParam(&item)))
        ui::setDialogItemText(dialog, Path, WString(u"\\\\") + name);
}

// The platform has no redirector to map a share with: every path, well formed or not, fails as
// a path that names no share does.
void connect(ui::WindowHandle dialog) {
    char16_t reason[512] = {};
    ZShellGetErrorString(err::NoNetOrBadPath, reason, std::size(reason));
    ui::messageBox(dialog, support::loadText(strings::CannotConnectDrive) + u" " + reason,
                   support::loadText(strings::Warning), ui::mb::Ok | ui::mb::IconExclamation);
}

void init(ui::WindowHandle dialog, ConnectState& state) {
    ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok), false);
    startScan(dialog, state);
}

ui::LResult connectProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                        ui::LParam lParam) {
    if (message == ui::msg::InitDialog) {
        const auto* options = reinterpret_cast<const netscan::ScanOptions*>(lParam);
        auto state = std::make_unique<ConnectState>(dialog, *options);
        ConnectState& kept = *state;
        ui::setDialogState(dialog, std::move(state));
        init(dialog, kept);
        return 1;
    }
    auto* state = ui::dialogStateOf<ConnectState>(dialog);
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
            if (header && header->idFrom == static_cast<std::uintptr_t>(Computers) &&
                header->code == tv::tvn::SelChanged)
                computerSelected(dialog, *ui::fromLParam<tv::TreeNotify>(lParam));
            return 0;
        }
        case ui::msg::Destroy:
            if (state->scanner)
                state->scanner->stop();
            return 0;
        case ui::msg::Command:
            break;
        default:
            return 0;
    }
    const int control = static_cast<int>(wParam & 0xFFFF);
    const auto code = static_cast<std::uint16_t>(wParam >> 16);
    switch (control) {
        case Path:
            if (code == ui::edit::notify::Change)
                ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok),
                                 !ui::getDialogItemText(dialog, Path).empty());
            return 0;
        case Settings:
            if (showNetSettingsDialog(dialog))
                startScan(dialog, *state);
            return 1;
        case ui::id::Ok:
            connect(dialog);
            return 1;
        case ui::id::Cancel:
            ui::endDialog(dialog, ui::id::Cancel);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

void showConnectDialog(ui::WindowHandle owner, const netscan::ScanOptions& options) {
    ui::dialogBox(support::textModule(), kConnectTemplate, owner, &connectProc,
                  ui::toLParam(&options));
}

}  // namespace zavro::core
