#pragma once

#include <optional>

#include "platform/net/Bluetooth.h"
#include "platform/ui/Types.h"

// The device choice of sending through Bluetooth: a list the device search fills while the
// dialog is open, and the send and cancel buttons.
namespace zavro::core {

inline constexpr std::uint32_t kBluetoothDevicesTemplate = 4210;

namespace bluetoothDialog {
inline constexpr int Devices = 4211;
inline constexpr int Status = 4212;
// Posted by the search for each device found: the dialog takes them from its queue.
inline constexpr std::uint32_t DeviceFound = 1157;
}  // namespace bluetoothDialog

// Shows the dialog modally, searching with the adapter's discovery every second. The device
// chosen, or nothing when the user cancelled.
[[nodiscard]] std::optional<net::bluetooth::Device> chooseBluetoothDevice(
    ui::WindowHandle owner, const std::string& adapterPath);

}  // namespace zavro::core
