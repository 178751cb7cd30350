// Feeds arbitrary bytes to the node-status answer parser: any host of the scanned networks may
// answer the scan's queries with anything.
#include <cstddef>
#include <cstdint>
#include <span>

#include "../src/NetBiosStatus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
    const std::uint16_t transaction =
        size >= 2 ? static_cast<std::uint16_t>((data[0] << 8) | data[1]) : 0;
    static_cast<void>(zavro::core::netscan::parseNodeStatus(bytes, transaction));
    return 0;
}
