#pragma once

#include <string>
#include <vector>

#include "BusSupport.h"
#include "platform/net/Bluetooth.h"

namespace zavro::net::bluetooth {

// The devices of an adapter as the service knows them, read over a connection of the caller's.
[[nodiscard]] Result<std::vector<Device>> devicesOf(sd_bus* bus, const std::string& adapterPath);

}  // namespace zavro::net::bluetooth
