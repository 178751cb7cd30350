/*
 * Decodes PNG, JPEG, GIF and BMP data through stb_image. It first reads only the header to learn
 * the size, so allocatePicture can enforce its limits before the full decode. The full decode is
 * forced to four RGBA channels and then repacked into ARGB pixels. The unique_ptr frees stb's
 * buffer on every return.
 */
#include <climits>
#include <memory>
#include <stb_image.h>

#include "Decoders.h"

namespace zavro::image::detail {

namespace {

struct StbFree {
    void operator()(stbi_uc* pixels) const noexcept { stbi_image_free(pixels); }
};

}  // namespace

Result<Picture> decodeWithStb(std::span<const std::byte> bytes) noexcept {
    // stb takes an int length, so an empty input or one over INT_MAX is answered as NotSupported.
    if (bytes.empty() || bytes.size() > INT_MAX)
        return Failure{err::NotSupported};
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // A failed header probe means the data is not in a format stb recognises.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return Failure{err::NotSupported};
    // Refuse oversized pictures from the header before the library allocates for them.
    auto picture = ZTRY(allocatePicture(width, height));
    std::unique_ptr<stbi_uc, StbFree> rgba(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4));
    // The size is checked again because the repack loop reads exactly width times height times 4
    // bytes.
    if (!rgba || width != picture.width || height != picture.height)
        return Failure{err::InvalidData};
    const stbi_uc* source = rgba.get();
    for (std::uint32_t& pixel : picture.pixels) {
        // stb gives each pixel as R, G, B, A bytes; alpha moves to the top byte and red, green and
        // blue follow it.
        pixel = static_cast<std::uint32_t>(source[3]) << 24 |
                static_cast<std::uint32_t>(source[0]) << 16 |
                static_cast<std::uint32_t>(source[1]) << 8 | source[2];
        source += 4;
    }
    return picture;
}

}  // namespace zavro::image::detail
