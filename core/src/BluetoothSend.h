#pragma once

#include <span>

#include "core/FileOperations.h"

// Sending files through Bluetooth: the radio on for the operation, the device chosen in the
// search dialog, then each file pushed to it with progress. Folders are not sent.
namespace zavro::core {

// Reports its failures to the host; false when the operation failed or was cancelled.
bool sendThroughBluetooth(CommandHost& host, std::span<const WString> paths);

}  // namespace zavro::core
