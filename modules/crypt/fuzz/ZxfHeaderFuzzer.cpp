// Feeds arbitrary bytes to the .zxf header reader.

#include <cstddef>
#include <cstdint>
#include <span>

#include "crypt/ZxfHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
    (void)zavro::crypt::looksEncrypted(bytes);
    // headerSize sees at most kMaxFixedHeader bytes, as the engine reads them; the claimed length
    // is parsed only when the input holds it, and the whole input is parsed afterwards as well.
    if (const auto length =
            zavro::crypt::headerSize(bytes.first(std::min(size, zavro::crypt::kMaxFixedHeader)))) {
        if (*length <= size)
            (void)zavro::crypt::parseHeader(bytes.first(*length));
    }
    (void)zavro::crypt::parseHeader(bytes);
    return 0;
}
