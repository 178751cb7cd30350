#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The host's network adapters as the platform's IP helper lists them: IPv4 address and mask of
// each adapter that is up, without loopback and virtual adapters (bridges, tunnels, container
// links), whose networks are not the user's neighbourhood.
namespace zavro::net {

struct NetworkInterface {
    std::string name;
    std::uint32_t address = 0;  // host byte order
    std::uint32_t mask = 0;
};

[[nodiscard]] std::vector<NetworkInterface> networkInterfaces();

}  // namespace zavro::net
