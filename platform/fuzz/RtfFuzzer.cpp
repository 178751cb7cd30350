// Feeds arbitrary bytes to the rich-text reader.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/Rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document =
        zavro::text::rtf::read(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t characters = 0;
    for (const auto& run : document.runs) {
        if (run.text.empty())
            __builtin_trap();
        characters += run.text.size();
    }
    // Every character comes from at least one byte of input.
    if (characters > size)
        __builtin_trap();
    return 0;
}
