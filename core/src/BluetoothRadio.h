#pragma once

#include <optional>

#include "core/FileOperations.h"
#include "platform/net/Bluetooth.h"

// What sending and receiving through Bluetooth share: whether they are offered, and the radio
// switched on for an operation.
namespace zavro::core {

// An adapter is there and the user has not switched the Bluetooth features off in this process.
[[nodiscard]] bool bluetoothOffered();

// The adapter to work with, or nothing (the host told "not available") when there is none or
// the features were switched off.
[[nodiscard]] std::optional<net::bluetooth::Adapter> bluetoothAdapter(CommandHost& host);

// The radio on until the hold goes. When it cannot be switched on, the host is asked whether to
// switch the Bluetooth features off for the rest of the process; nothing then.
[[nodiscard]] std::optional<net::bluetooth::RadioHold> switchRadioOn(
    CommandHost& host, net::bluetooth::Adapter& adapter);

}  // namespace zavro::core
