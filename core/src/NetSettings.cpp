/*
 * Keeps the scan's subnet list in the registry and turns subnets into the host ranges the scanner
 * walks. Loading reads numbered IP and Mask pairs, saving rewrites the whole key, and detection
 * takes the adapters' subnets with loopback dropped and large ones capped. It also parses and
 * prints dotted addresses.
 */
#include "NetSettings.h"

#include <bit>

#include "platform/net/NetworkInterfaces.h"
#include "platform/registry/Key.h"
#include "platform/registry/Settings.h"
#include "platform/text/Format.h"

namespace zavro::core::netscan {

namespace {

constexpr WStringView kParentKey = u"Software\\ZAVRO\\Shell";
constexpr WStringView kSettingsKey = u"Software\\ZAVRO\\Shell\\NetSettings";
constexpr WStringView kKeyName = u"NetSettings";
constexpr WStringView kAutoDetect = u"AutoDetect";

// Names come out as "IP0", "Mask0", "IP1", and so on.
WString numbered(WStringView name, std::size_t index) {
    return WString(name) + text::format(u"%d", static_cast<int>(index));
}

}  // namespace

NetSettings loadNetSettings() {
    NetSettings settings;
    const auto key = registry::openKey(registry::RootKey::LocalMachine, kSettingsKey);
    if (!key)
        return settings;
    // Reading stops at the first index missing either value, so a gap hides every later pair.
    for (std::size_t i = 0;; ++i) {
        const auto address = registry::readDword(*key, numbered(u"IP", i));
        const auto mask = registry::readDword(*key, numbered(u"Mask", i));
        if (!address || !mask)
            break;
        settings.subnets.push_back({*address, *mask});
    }
    // A missing AutoDetect value counts as on, and so does a missing key, through the defaults.
    settings.autoDetect = registry::readDword(*key, kAutoDetect).value_or(1) != 0;
    return settings;
}

bool saveNetSettings(const NetSettings& settings) {
    // Deleting the old key first keeps pairs from a longer earlier list from being loaded back; a
    // failed delete is ignored.
    if (const auto parent = registry::openKey(registry::RootKey::LocalMachine, kParentKey))
        static_cast<void>(parent->deleteKey(kKeyName));
    const auto created = registry::createKey(registry::RootKey::LocalMachine, kSettingsKey);
    if (!created)
        return false;
    const registry::Key& key = created->key;
    for (std::size_t i = 0; i < settings.subnets.size(); ++i) {
        if (!registry::writeDword(key, numbered(u"IP", i), settings.subnets[i].address) ||
            !registry::writeDword(key, numbered(u"Mask", i), settings.subnets[i].mask))
            return false;
    }
    // An earlier failed write returns false at once, leaving a partly written key.
    return registry::writeDword(key, kAutoDetect, settings.autoDetect ? 1 : 0).ok();
}

AddressRange scanRange(const Subnet& subnet) noexcept {
    const std::uint32_t network = subnet.address & subnet.mask;
    // The 64-bit size keeps mask 0 from overflowing: it gives 2^32, and the scan covers 1 through
    // 2^32 − 2.
    const std::uint64_t size = std::uint64_t{~subnet.mask} + 1;
    if (size <= 2)
        return {network, size};
    return {network + 1, size - 2};
}

bool isContiguousMask(std::uint32_t mask) noexcept {
    // For 0xFFFFFF00, 24 leading ones plus 8 trailing zeros make 32; 0xFF00FF00 gives 8 + 8 and is
    // rejected.
    return std::countl_one(mask) + std::countr_zero(mask) == 32 || mask == 0;
}

std::vector<Subnet> usableSubnets(const std::vector<Subnet>& adapters) {
    std::vector<Subnet> result;
    for (Subnet subnet : adapters) {
        // An address of 0 and any 127.x.x.x address are left out.
        if (subnet.address == 0 || (subnet.address >> 24) == 127)
            continue;
        if (scanRange(subnet).count > kLargeRange)
            subnet.mask = kCappedMask;
        result.push_back(subnet);
    }
    return result;
}

std::vector<Subnet> detectSubnets() {
    std::vector<Subnet> adapters;
    for (const ::zavro::net::NetworkInterface& adapter : ::zavro::net::networkInterfaces())
        adapters.push_back({adapter.address, adapter.mask});
    return usableSubnets(adapters);
}

std::vector<Subnet> scanSubnets(const NetSettings& settings) {
    return settings.autoDetect ? detectSubnets() : settings.subnets;
}

std::optional<std::uint32_t> parseAddress(WStringView text) noexcept {
    std::uint32_t address = 0;
    int parts = 0;
    std::size_t at = 0;
    while (parts < 4) {
        std::uint32_t part = 0;
        std::size_t digits = 0;
        // Up to 4 digits are read, so "1234" reaches the length check below and fails instead of
        // being split. Leading zeros pass, and "010" reads as 10.
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && digits < 4) {
            part = part * 10 + static_cast<std::uint32_t>(text[at] - u'0');
            ++at;
            ++digits;
        }
        if (digits == 0 || digits > 3 || part > 255)
            return std::nullopt;
        // The first part ends up in the top byte, matching the host byte order of Subnet.
        address = (address << 8) | part;
        if (++parts < 4) {
            if (at >= text.size() || text[at] != u'.')
                return std::nullopt;
            ++at;
        }
    }
    // Anything after the fourth number, such as a trailing dot or blank, rejects the text.
    if (at != text.size())
        return std::nullopt;
    return address;
}

WString addressText(std::uint32_t address) {
    const auto part = [address](int shift) { return static_cast<int>((address >> shift) & 0xFF); };
    // The top byte is printed first, reversing parseAddress.
    return text::format(u"%d.%d.%d.%d", part(24), part(16), part(8), part(0));
}

}  // namespace zavro::core::netscan
