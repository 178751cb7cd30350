// Feeds arbitrary server bytes to the reply reader (in pieces of varying size) and to the
// listing parser of every system.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ftp/ListingParser.h"
#include "ftp/ReplyReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The first byte sets the size of the pieces the "server" sends.
    const std::size_t piece = size == 0 ? 1 : static_cast<std::size_t>(data[0] % 17) + 1;
    std::size_t offset = 0;
    const zavro::ftp::ReplyReader::Receive receive =
        [&](std::span<char> buffer) -> zavro::Result<std::size_t> {
        const std::size_t count = std::min({piece, buffer.size(), size - offset});
        std::copy_n(bytes.data() + offset, count, buffer.data());
        offset += count;
        return count;
    };
    zavro::ftp::ReplyReader reader;
    while (reader.read(receive).ok()) {}

    zavro::sys::SystemTime now;
    now.year = 2004;
    now.month = 6;
    now.day = 15;
    for (const char* system : {"UNIX", "Windows_NT", "pSOSytem"}) {
        zavro::ftp::ListingParser parser(system, now);
        parser.feed(bytes.substr(0, size / 2));
        parser.feed(bytes.substr(size / 2));
        for (const auto& entry : parser.entries())
            (void)zavro::ftp::isSafeEntryName(entry.name);
    }
    return 0;
}
