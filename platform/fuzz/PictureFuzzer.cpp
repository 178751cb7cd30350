// Feeds arbitrary bytes to the image decoder.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/Picture.h"

// A picture that decodes must hold exactly width × height pixels; 3 by 2 means six. The product is
// taken in size_t, and a mismatch traps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture =
        zavro::image::decode(std::span(reinterpret_cast<const std::byte*>(data), size));
    if (picture.ok() &&
        picture->pixels.size() != static_cast<std::size_t>(picture->width) * picture->height)
        __builtin_trap();
    return 0;
}
