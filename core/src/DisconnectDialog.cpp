/*
 * Lists the connected network drives in a list box and disconnects the one chosen by OK or a
 * double-click. The drive list is read once at init and kept in DisconnectState; a selected line's
 * index is looked up in that list, whose order is the order the lines were added. On success the
 * folder is written through a pointer into showDisconnectDialog's local string and the dialog ends
 * with OK; on failure a warning shows and the dialog stays open.
 */
#include "DisconnectDialog.h"

#include <memory>
#include <vector>

#include "OwnerWindowHost.h"
#include "core/CoreStrings.h"
#include "platform/fs/NetworkDrives.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

namespace lb = ui::listbox;
using disconnectDialog::Drives;

struct DisconnectState final : ui::WindowState {
    std::vector<fs::NetworkDrive> drives;
    // Points at showDisconnectDialog's local string; set at InitDialog from lParam.
    WString* disconnected = nullptr;
};

int selectedDrive(ui::WindowHandle dialog) {
    // The list box answers a negative index when nothing is selected.
    return static_cast<int>(ui::sendDialogItemMessage(dialog, Drives, lb::msg::GetCurSel));
}

void init(ui::WindowHandle dialog, DisconnectState& state) {
    state.drives = fs::networkDrives();
    for (const fs::NetworkDrive& drive : state.drives) {
        const WString line = drive.folder + u"  " + drive.remote;
        ui::sendDialogItemMessage(dialog, Drives, lb::msg::AddString, 0, ui::toLParam(line.c_str()));
    }
    // The first drive is preselected; with no drives OK is disabled.
    if (!state.drives.empty())
        ui::sendDialogItemMessage(dialog, Drives, lb::msg::SetCurSel, 0);
    ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok), !state.drives.empty());
}

void disconnect(ui::WindowHandle dialog, DisconnectState& state) {
    const int index = selectedDrive(dialog);
    // Rejects a missing selection and any index past the drives read at init.
    if (index < 0 || static_cast<std::size_t>(index) >= state.drives.size())
        return;
    const WString& folder = state.drives[static_cast<std::size_t>(index)].folder;
    if (auto done = fs::disconnectNetworkDrive(folder); !done) {
        ui::messageBox(dialog,
                       errorReportText(strings::CannotDisconnectDrive, {}, done.error()),
                       support::loadText(strings::Warning), ui::mb::Ok | ui::mb::IconExclamation);
        return;
    }
    *state.disconnected = folder;
    ui::endDialog(dialog, ui::id::Ok);
}

ui::LResult disconnectProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                           ui::LParam lParam) {
    if (message == ui::msg::InitDialog) {
        auto state = std::make_unique<DisconnectState>();
        state->disconnected = reinterpret_cast<WString*>(lParam);
        DisconnectState& kept = *state;
        ui::setDialogState(dialog, std::move(state));
        init(dialog, kept);
        return 1;
    }
    auto* state = ui::dialogStateOf<DisconnectState>(dialog);
    // After init only command messages are handled.
    if (!state || message != ui::msg::Command)
        return 0;
    const int control = static_cast<int>(wParam & 0xFFFF);
    const auto code = static_cast<std::uint16_t>(wParam >> 16);
    switch (control) {
        case Drives:
            if (code == lb::notify::DoubleClick)
                disconnect(dialog, *state);
            return 0;
        case ui::id::Ok:
            disconnect(dialog, *state);
            return 1;
        case ui::id::Cancel:
            ui::endDialog(dialog, ui::id::Cancel);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

std::optional<WString> showDisconnectDialog(ui::WindowHandle owner) {
    WString disconnected;
    // disconnected lives through the modal loop and receives the folder.
    if (ui::dialogBox(support::textModule(), kDisconnectTemplate, owner, &disconnectProc,
                      ui::toLParam(&disconnected)) != ui::id::Ok)
        return std::nullopt;
    return disconnected;
}

}  // namespace zavro::core
