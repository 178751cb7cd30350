/*
 * Lists the IPv4 addresses of interfaces that are up, not loopback and not under the kernel's
 * virtual devices, with address and mask in host byte order. Each IPv4 address makes its own
 * entry, so an interface with two addresses appears twice.
 */
#include "platform/net/NetworkInterfaces.h"

#include <filesystem>
#include <ifaddrs.h>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>

namespace zavro::net {

namespace {

struct FreeAddresses {
    void operator()(ifaddrs* list) const noexcept { ::freeifaddrs(list); }
};

std::uint32_t hostOrder(const sockaddr* address) {
    // Only called on entries already checked to be AF_INET, so the cast to sockaddr_in holds.
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

// The kernel lists adapters without a device of their own (bridges, veth pairs, tunnels,
// dummies) under its virtual devices.
bool isVirtual(const std::string& name) {
    std::error_code error;
    // When the path cannot be checked, exists returns false and the interface counts as physical.
    return std::filesystem::exists(std::filesystem::path("/sys/devices/virtual/net") / name, error);
}

}  // namespace

std::vector<NetworkInterface> networkInterfaces() {
    ifaddrs* raw = nullptr;
    if (::getifaddrs(&raw) != 0)
        return {};
    // The list is freed on return, after every name has been copied into the result.
    const std::unique_ptr<ifaddrs, FreeAddresses> list(raw);
    std::vector<NetworkInterface> result;
    for (const ifaddrs* entry = list.get(); entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_netmask)
            continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        if (isVirtual(entry->ifa_name))
            continue;
        result.push_back({entry->ifa_name, hostOrder(entry->ifa_addr), hostOrder(entry->ifa_netmask)});
    }
    return result;
}

}  // namespace zavro::net
