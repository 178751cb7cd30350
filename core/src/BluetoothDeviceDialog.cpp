/*
 * Shows a modal list of Bluetooth devices that keeps filling while it is open. At init a
 * DeviceSearch starts, and its callback, run from the search, pushes each device into a
 * mutex-guarded queue and posts DeviceFound. The dialog procedure then drains the queue on the
 * dialog's thread, adds each name to the list box and records the device in `listed`, with its
 * position there as the item's data. OK stays disabled until the first device is added and
 * selected. Choosing copies that device into the caller's request, and Destroy stops the search
 * before the state goes away.
 */
#include "BluetoothDeviceDialog.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "core/CoreStrings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

namespace lb = ui::listbox;
using namespace bluetoothDialog;
using net::bluetooth::Device;

constexpr std::uint32_t kSearchIntervalMs = 1000;

// What the dialog is opened with, and the device it hands back.
struct DeviceRequest {
    std::string adapterPath;
    std::optional<Device> chosen;
};

// Devices wait here for the dialog: the search only posts that there is something to take.
class FoundQueue {
public:
    void push(Device device) {
        const std::lock_guard lock(m_mutex);
        m_found.push_back(std::move(device));
    }
    // Swaps the whole deque out under the lock, so the list-box work in addDevices runs without
    // holding the mutex.
    std::deque<Device> take() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_found, {});
    }

private:
    std::mutex m_mutex;
    std::deque<Device> m_found;
};

struct DeviceState final : ui::WindowState {
    explicit DeviceState(DeviceRequest& dialogRequest) : request(dialogRequest) {}

    DeviceRequest& request;
    FoundQueue queue;
    // The item data maps a list entry to its device, because the list box's index for a string
    // need not equal its place in this vector.
    std::vector<Device> listed;  // by the list's item data
    // Declared last: ended (and its thread joined) first, while the queue is still there.
    std::optional<net::bluetooth::DeviceSearch> search;
};

int selected(ui::WindowHandle dialog) {
    return static_cast<int>(ui::sendDialogItemMessage(dialog, Devices, lb::msg::GetCurSel));
}

void addDevices(ui::WindowHandle dialog, DeviceState& state) {
    for (Device& device : state.queue.take()) {
        const auto index = ui::sendDialogItemMessage(dialog, Devices, lb::msg::AddString, 0,
                                                     ui::toLParam(device.name.c_str()));
        // A negative index means the list refused the string; that device is dropped and never
        // recorded.
        if (index < 0)
            continue;
        ui::sendDialogItemMessage(dialog, Devices, lb::msg::SetItemData,
                                  static_cast<ui::WParam>(index),
                                  static_cast<ui::LParam>(state.listed.size()));
        state.listed.push_back(std::move(device));
        // Only the first device added while nothing is selected gets selected, and that enables
        // OK.
        if (selected(dialog) < 0) {
            ui::sendDialogItemMessage(dialog, Devices, lb::msg::SetCurSel,
                                      static_cast<ui::WParam>(index));
            ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok), true);
        }
    }
}

void choose(ui::WindowHandle dialog, DeviceState& state) {
    const int index = selected(dialog);
    if (index < 0)
        return;
    const auto item = static_cast<std::size_t>(ui::sendDialogItemMessage(
        dialog, Devices, lb::msg::GetItemData, static_cast<ui::WParam>(index)));
    // Guards against item data that does not index a recorded device.
    if (item >= state.listed.size())
        return;
    state.request.chosen = state.listed[item];
    ui::endDialog(dialog, ui::id::Ok);
}

void init(ui::WindowHandle dialog, DeviceState& state) {
    ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok), false);
    ui::setDialogItemText(dialog, Status, support::loadText(strings::SearchingDevices));
    // The callback captures the state by reference and the dialog handle. It stays valid because
    // the search is ended on Destroy and, being declared last, is destroyed first.
    state.search.emplace(state.request.adapterPath, kSearchIntervalMs, [&state, dialog](Device d) {
        state.queue.push(std::move(d));
        ui::postMessage(dialog, DeviceFound);
    });
}

ui::LResult deviceProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                       ui::LParam lParam) {
    if (message == ui::msg::InitDialog) {
        // lParam carries the DeviceRequest address passed by chooseBluetoothDevice. The state is
        // moved into the dialog, and `kept` stays usable because the dialog now owns it.
        auto state = std::make_unique<DeviceState>(*reinterpret_cast<DeviceRequest*>(lParam));
        DeviceState& kept = *state;
        ui::setDialogState(dialog, std::move(state));
        init(dialog, kept);
        return 1;
    }
    auto* state = ui::dialogStateOf<DeviceState>(dialog);
    if (!state)
        return 0;
    switch (message) {
        case DeviceFound:
            addDevices(dialog, *state);
            return 1;
        case ui::msg::Destroy:
            // Ending the search here stops further pushes and posts before the dialog's state is
            // destroyed.
            state->search.reset();
            return 0;
        case ui::msg::Command:
            break;
        default:
            return 0;
    }
    // The low word is the control id and the high word the notification code. For example, a
    // double click on Devices arrives as (DoubleClick << 16) | 4211.
    const int control = static_cast<int>(wParam & 0xFFFF);
    const auto code = static_cast<std::uint16_t>(wParam >> 16);
    switch (control) {
        case Devices:
            if (code == lb::notify::DoubleClick)
                choose(dialog, *state);
            return 1;
        case ui::id::Ok:
            choose(dialog, *state);
            return 1;
        case ui::id::Cancel:
            ui::endDialog(dialog, ui::id::Cancel);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// chosen is set only by choose, which always ends the dialog with OK, so any other result returns
// nothing.
std::optional<Device> chooseBluetoothDevice(ui::WindowHandle owner,
                                            const std::string& adapterPath) {
    DeviceRequest request{adapterPath, {}};
    if (ui::dialogBox(support::textModule(), kBluetoothDevicesTemplate, owner, &deviceProc,
                      ui::toLParam(&request)) != ui::id::Ok)
        return std::nullopt;
    return request.chosen;
}

}  // namespace zavro::core
