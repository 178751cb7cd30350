#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Result.h"
#include "platform/ui/Bitmap.h"

// The image decoder of the device layer: PNG, JPEG, GIF (first frame), BMP, the 2-bit ".2bp"
// bitmaps and X bitmaps (".xbm"), recognised by their contents, never by a file name.
namespace zavro::image {

// Pictures larger than this are refused rather than allocated: a forged header can ask for
// gigabytes, and no screen of a handheld shows more.
inline constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

// A decoded picture: rows top to bottom, pixels 0xAARRGGBB with straight (not premultiplied)
// alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    [[nodiscard]] std::uint32_t at(int x, int y) const noexcept {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// err::InvalidData for data of no known format or damaged beyond decoding; err::NotEnoughMemory
// for pictures over kMaxPixels.
[[nodiscard]] Result<Picture> decode(std::span<const std::byte> bytes) noexcept;

// The picture as a bitmap of the window system.
[[nodiscard]] ui::Bitmap toBitmap(const Picture& picture);

}  // namespace zavro::image
