// Feeds arbitrary bytes to the shortcut reader.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/sys/Shortcut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto shortcut =
        zavro::sys::parseShortcut(std::string_view(reinterpret_cast<const char*>(data), size));
    // A shortcut that parses always names something.
    if (shortcut && shortcut->target.empty())
        __builtin_trap();
    return 0;
}
