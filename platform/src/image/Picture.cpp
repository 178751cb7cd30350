/*
 * Creates pictures within size limits and decodes bytes by trying each decoder in a fixed order.
 * It also converts ARGB pictures into cairo bitmaps, whose colour channels are premultiplied by
 * alpha.
 */
#include "platform/image/Picture.h"

#include <cairo.h>
#include <cstring>
#include <new>

#include "Decoders.h"

namespace zavro::image {

namespace detail {

Result<Picture> allocatePicture(std::int64_t width, std::int64_t height) noexcept {
    // A zero or negative side is invalid data, while a size over the limits is reported as lack of
    // memory. Each side is checked before the product is formed.
    if (width <= 0 || height <= 0)
        return Failure{err::InvalidData};
    if (width > kMaxPixels || height > kMaxPixels || width * height > kMaxPixels)
        return Failure{err::NotEnoughMemory};
    // resize can throw bad_alloc; it is caught and turned into an error, because the function is
    // noexcept.
    try {
        Picture picture;
        picture.width = static_cast<int>(width);
        picture.height = static_cast<int>(height);
        picture.pixels.resize(static_cast<std::size_t>(width * height));
        return picture;
    } catch (const std::bad_alloc&) {
        return Failure{err::NotEnoughMemory};
    }
}

}  // namespace detail

Result<Picture> decode(std::span<const std::byte> bytes) noexcept {
    // The 2-bit bitmaps share the BMP signature, so they are asked before the general decoder.
    for (auto* decoder :
         {detail::decodeTwoBitBitmap, detail::decodeXBitmap, detail::decodeWithStb}) {
        auto picture = decoder(bytes);
        // Any result other than NotSupported ends the search: a decoder that knows the format but
        // fails returns its own error, and the later decoders are not tried. If all three answer
        // NotSupported, the result is InvalidData.
        if (picture.ok() || picture.error() != err::NotSupported)
            return picture;
    }
    return Failure{err::InvalidData};
}

ui::Bitmap toBitmap(const Picture& picture) {
    ui::Bitmap bitmap = ui::Bitmap::create(picture.width, picture.height);
    cairo_surface_t* surface = bitmap.surface();
    // Cairo needs a flush before its pixel data is touched directly, and mark_dirty after the
    // writes.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t argb = picture.at(x, y);
            const std::uint32_t a = argb >> 24;
            // Cairo keeps colour premultiplied by alpha.
            auto scale = [a](std::uint32_t channel) { return (channel * a + 127) / 255; };
            row[x] = (a << 24) | (scale((argb >> 16) & 0xFF) << 16) |
                     (scale((argb >> 8) & 0xFF) << 8) | scale(argb & 0xFF);
        }
    }
    cairo_surface_mark_dirty(surface);
    return bitmap;
}

}  // namespace zavro::image
