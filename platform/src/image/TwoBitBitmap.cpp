// ".2bp" pictures: the BMP layout (file header, info header of at least 40 bytes, palette,
// rows padded to 4 bytes, bottom-up unless the height is negative) with 2 bits per pixel, the
// leftmost pixel in the high bits. Without a palette of their own they use four greys from black.
#include <array>
#include <cstring>

#include "Decoders.h"

namespace zavro::image::detail {

namespace {

// The info header begins right after the 14-byte file header, so info fields are read at
// kFileHeaderSize plus their offset.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kMinInfoHeaderSize = 40;

// Reads four bytes as little-endian; the caller must make sure offset + 4 lies within bytes.
std::uint32_t readU32(std::span<const std::byte> bytes, std::size_t offset) noexcept {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

std::uint16_t readU16(std::span<const std::byte> bytes, std::size_t offset) noexcept {
    return static_cast<std::uint16_t>(static_cast<unsigned>(bytes[offset]) |
                                      static_cast<unsigned>(bytes[offset + 1]) << 8);
}

}  // namespace

Result<Picture> decodeTwoBitBitmap(std::span<const std::byte> bytes) noexcept {
    // The 54-byte minimum covers every fixed field read below, the last being the colour count at
    // 46..49. Any bit count other than 2 is NotSupported, which leaves ordinary BMPs to the stb
    // decoder.
    if (bytes.size() < kFileHeaderSize + kMinInfoHeaderSize || bytes[0] != std::byte{'B'} ||
        bytes[1] != std::byte{'M'} || readU16(bytes, kFileHeaderSize + 14) != 2)
        return Failure{err::NotSupported};
    const std::uint32_t infoSize = readU32(bytes, kFileHeaderSize);
    const std::uint32_t pixelOffset = readU32(bytes, 10);
    const auto width = static_cast<std::int32_t>(readU32(bytes, kFileHeaderSize + 4));
    const auto rawHeight = static_cast<std::int32_t>(readU32(bytes, kFileHeaderSize + 8));
    const std::uint32_t compression = readU32(bytes, kFileHeaderSize + 16);
    // INT32_MIN has no positive int32 counterpart, so it is refused as a height.
    if (infoSize < kMinInfoHeaderSize || compression != 0 || rawHeight == INT32_MIN)
        return Failure{err::InvalidData};
    const bool topDown = rawHeight < 0;
    // A negative height marks a top-down picture. A width of zero or less is refused by
    // allocatePicture.
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    auto picture = ZTRY(allocatePicture(width, height));

    std::array<std::uint32_t, 4> palette{0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF};
    const std::uint64_t paletteStart = kFileHeaderSize + std::uint64_t{infoSize};
    // The colours-used field at info offset 32; 0 or a value above 4 means all four entries.
    std::uint32_t colours = readU32(bytes, kFileHeaderSize + 32);
    if (colours == 0 || colours > 4)
        colours = 4;
    // The palette is read only if all its entries lie before the pixel data and inside the file;
    // otherwise the default greys stay in place. Each entry is stored as B, G, R, X, so its low 24
    // bits read little-endian are already 0xRRGGBB, and the alpha is set to opaque.
    if (paletteStart + 4ULL * colours <= pixelOffset && pixelOffset <= bytes.size()) {
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::uint32_t bgrx =
                readU32(bytes, static_cast<std::size_t>(paletteStart) + 4 * i);
            palette[i] = 0xFF000000 | (bgrx & 0x00FFFFFF);
        }
    }

    // Rows round up to whole 32-bit words: width 5 is 10 bits and gives 4 bytes, width 17 is 34
    // bits and gives 8 bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * 2 + 31) / 32) * 4;
    // Dividing instead of multiplying stride by height avoids overflow; the check ensures every
    // row lies within bytes. The stride is never 0, because the width is positive here.
    if (pixelOffset > bytes.size() ||
        (bytes.size() - pixelOffset) / stride < static_cast<std::uint64_t>(height))
        return Failure{err::InvalidData};
    for (int y = 0; y < picture.height; ++y) {
        // A bottom-up file stores the bottom row first.
        const int sourceRow = topDown ? y : picture.height - 1 - y;
        const std::byte* row =
            bytes.data() + pixelOffset + stride * static_cast<std::uint64_t>(sourceRow);
        std::uint32_t* target = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        for (int x = 0; x < picture.width; ++x) {
            // Four pixels share each byte, with pixel x % 4 at shifts 6, 4, 2 and 0; for example x
            // = 5 reads byte 1 at shift 4.
            const auto packed = static_cast<unsigned>(row[x / 4]);
            target[x] = palette[(packed >> (6 - 2 * (x % 4))) & 3];
        }
    }
    return picture;
}

}  // namespace zavro::image::detail
