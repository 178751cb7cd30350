/*
 * Keeps a process-wide atomic flag that, once set, hides the Bluetooth features and makes
 * bluetoothAdapter return nothing, telling the host it is not available. switchRadioOn tries to
 * take the radio under a wait cursor. If that fails, it asks the host whether to set the flag.
 */
#include "BluetoothRadio.h"

#include <atomic>

#include "core/CoreStrings.h"
#include "platform/ui/Window.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

namespace bt = net::bluetooth;

// Set when the user chose to switch the Bluetooth features off after the radio failed.
std::atomic<bool> g_switchedOff{false};

}  // namespace

bool bluetoothOffered() {
    return !g_switchedOff && bt::present();
}

std::optional<bt::Adapter> bluetoothAdapter(CommandHost& host) {
    std::optional<bt::Adapter> adapter = g_switchedOff ? std::nullopt : bt::Adapter::find();
    if (!adapter)
        host.inform(support::loadText(strings::NotAvailable), support::loadText(strings::Warning));
    return adapter;
}

std::optional<bt::RadioHold> switchRadioOn(CommandHost& host, bt::Adapter& adapter) {
    {
        // The wait cursor is scoped to the acquire attempt, so it is gone before the question is
        // shown.
        const ui::WaitCursor waiting;
        if (auto on = bt::RadioHold::acquire(adapter))
            return std::move(*on);
    }
    if (host.ask(support::loadText(strings::BluetoothOffQuestion),
                 support::loadText(strings::Warning)))
        g_switchedOff = true;
    return std::nullopt;
}

}  // namespace zavro::core
