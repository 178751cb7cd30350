#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/WString.h"

// The networks the neighbourhood scan goes through: subnets kept in "NetSettings" or detected
// from the host's adapters, and the addresses each one covers.
namespace zavro::core::netscan {

// An IPv4 address and mask in host byte order.
struct Subnet {
    std::uint32_t address = 0;
    std::uint32_t mask = 0;
    friend bool operator==(const Subnet&, const Subnet&) = default;
};

struct NetSettings {
    std::vector<Subnet> subnets;
    bool autoDetect = true;
    friend bool operator==(const NetSettings&, const NetSettings&) = default;
};

// HKEY_LOCAL_MACHINE "Software\ZAVRO\Shell\NetSettings": "IP<i>" and "Mask<i>" up to the first
// missing pair, and "AutoDetect" (1 when missing). Saving writes the key anew.
[[nodiscard]] NetSettings loadNetSettings();
bool saveNetSettings(const NetSettings& settings);

// The addresses a scan sends to: the hosts between the network and broadcast addresses. A /31
// holds its two addresses and a /32 its one, as point-to-point links use them; nothing wraps at
// either end of the address space.
struct AddressRange {
    std::uint32_t first = 0;
    std::uint64_t count = 0;
    [[nodiscard]] bool contains(std::uint32_t address) const noexcept {
        return address >= first && address - first < count;
    }
};
[[nodiscard]] AddressRange scanRange(const Subnet& subnet) noexcept;

// Ranges of more than this many hosts take minutes a pass: typed ones are confirmed by the user,
// detected ones are cut down to the /24 around the adapter's address.
inline constexpr std::uint64_t kLargeRange = 255;
inline constexpr std::uint32_t kCappedMask = 0xFFFFFF00;

// Whether the mask is ones followed by zeros.
[[nodiscard]] bool isContiguousMask(std::uint32_t mask) noexcept;

// The subnets of the host's adapters (loopback and 0 left out), large ones capped.
[[nodiscard]] std::vector<Subnet> detectSubnets();
// The adapters' subnets as detectSubnets() makes them from a list.
[[nodiscard]] std::vector<Subnet> usableSubnets(const std::vector<Subnet>& adapters);

// The subnets to scan: the saved ones, or the detected ones when "AutoDetect" is set.
[[nodiscard]] std::vector<Subnet> scanSubnets(const NetSettings& settings);

// A dotted address as typed; none unless it is four numbers of 0-255.
[[nodiscard]] std::optional<std::uint32_t> parseAddress(WStringView text) noexcept;
[[nodiscard]] WString addressText(std::uint32_t address);

}  // namespace zavro::core::netscan
