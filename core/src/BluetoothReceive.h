#pragma once

#include "core/FileOperations.h"

// Receiving through Bluetooth: this side's object-push service is offered while a small dialog
// waits, and the first object a device pushes is stored in the documents folder.
namespace zavro::core {

inline constexpr std::uint32_t kBluetoothReceiveTemplate = 4215;

// Reports its failures to the host and tells it of the documents folder's change; false when
// receiving failed (not when the user cancelled the wait).
bool receiveThroughBluetooth(CommandHost& host);

}  // namespace zavro::core
