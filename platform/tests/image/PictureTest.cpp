/*
 * Builds small pictures in each supported format, either by hand or through stb_image_write, and
 * checks that decode yields their exact size and 0xAARRGGBB pixels, or the expected error code.
 * The BMP and XBM inputs are assembled byte by byte, so each case states exactly what the decoder
 * must read. A final test takes a decoded Picture through toBitmap and checks that colour and
 * alpha survive.
 */
#include <cstdlib>
#include <stb_image_write.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/image/Picture.h"

namespace zavro::image {
namespace {

using Bytes = std::vector<std::byte>;

// Narrows each int to one byte, so test data can be written as plain numbers from 0 to 255.
Bytes bytesOf(std::initializer_list<int> values) {
    Bytes bytes;
    for (int value : values)
        bytes.push_back(static_cast<std::byte>(value));
    return bytes;
}

// Copies the characters without a terminating zero, so the decoder sees exactly the text's length.
Bytes bytesOf(std::string_view text) {
    const auto* data = reinterpret_cast<const std::byte*>(text.data());
    return Bytes(data, data + text.size());
}

// Writes the value little-endian, lowest byte first, as BMP header fields are stored.
void appendU32(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::byte>(value >> (8 * i)));
}

void appendU16(Bytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::byte>(value));
    bytes.push_back(static_cast<std::byte>(value >> 8));
}

// A BMP file of the given bit count; rows as stored (already padded), palette as BGRX words.
Bytes bmpFile(int width, int height, std::uint16_t bitCount,
              const std::vector<std::uint32_t>& palette, const Bytes& rows) {
    Bytes bytes = bytesOf("BM");
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry; with no palette that is 54.
    const auto pixelOffset = static_cast<std::uint32_t>(14 + 40 + 4 * palette.size());
    // The file-size field counts the headers and palette plus the stored rows.
    appendU32(bytes, pixelOffset + static_cast<std::uint32_t>(rows.size()));
    appendU32(bytes, 0);
    appendU32(bytes, pixelOffset);
    appendU32(bytes, 40);
    appendU32(bytes, static_cast<std::uint32_t>(width));
    appendU32(bytes, static_cast<std::uint32_t>(height));
    appendU16(bytes, 1);
    appendU16(bytes, bitCount);
    appendU32(bytes, 0);  // no compression
    appendU32(bytes, static_cast<std::uint32_t>(rows.size()));
    // The horizontal and vertical resolution fields take no part in decoding.
    appendU32(bytes, 2835);
    appendU32(bytes, 2835);
    // The colours-used field is the palette length; the default-greys case leaves it zero and gets
    // the decoder's built-in table.
    appendU32(bytes, static_cast<std::uint32_t>(palette.size()));
    appendU32(bytes, 0);
    for (std::uint32_t entry : palette)
        appendU32(bytes, entry);
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    return bytes;
}

// Matches stb_image_write's write callback: context is the Bytes vector to grow, and each chunk is
// appended in order.
void collect(void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    const auto* first = static_cast<const std::byte*>(data);
    bytes->insert(bytes->end(), first, first + size);
}

// Red, green / blue, half-transparent white.
const std::vector<unsigned char> kRgba2x2{255, 0, 0,   255, 0,   255, 0,   255,
                                          0,   0, 255, 255, 255, 255, 255, 128};
// The same four pixels as kRgba2x2, packed the way decode reports them: alpha in the top byte,
// then red, green and blue.
const std::vector<std::uint32_t> kArgb2x2{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};

struct DecodeCase {
    const char* name;
    Bytes bytes;
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

std::vector<DecodeCase> decodeCases() {
    std::vector<DecodeCase> cases;
    Bytes png;
    // The row stride of 8 is 2 pixels times 4 channels.
    stbi_write_png_to_func(collect, &png, 2, 2, 4, kRgba2x2.data(), 8);
    cases.push_back({"png", png, 2, 2, kArgb2x2});

    // 24-bit BMP, bottom-up: the stored first row is the picture's last.
    cases.push_back({"bmp",
                     bmpFile(2, 2, 24, {},
                             bytesOf({255, 0, 0, 255, 255, 255, 0, 0,  // blue, white
                                      0, 0, 255, 0, 255, 0, 0, 0})),   // red, green
                     2,
                     2,
                     {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}});

    // Two pixels (red, blue) through a two-entry colour table; LZW codes clear, 0, 1, end.
    cases.push_back({"gif",
                     bytesOf({'G',  'I', 'F',  '8',  '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  //
                              255,  0,   0,    0,    0,   255,                          //
                              0x2C, 0,   0,    0,    0,   2,   0, 1, 0, 0,              //
                              2,    2,   0x44, 0x0A, 0,   0x3B}),
                     2,
                     1,
                     {0xFFFF0000, 0xFF0000FF}});

    // 2 bits a pixel, five pixels a row (one padded 4-byte row each), default greys.
    cases.push_back({"2bp default greys",
                     bmpFile(5, 2, 2, {}, bytesOf({0xC0, 0x00, 0, 0, 0x1B, 0x40, 0, 0})),
                     5,
                     2,
                     {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF, 0xFF555555,  //
                      0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}});
    // A palette of its own, stored top-down (negative height).
    cases.push_back(
        {"2bp palette top-down",
         bmpFile(2, -1, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}, bytesOf({0x60, 0, 0, 0})),
         2,
         1,
         {0xFF00FF00, 0xFFFF0000}});

    // Ten pixels a row take two bytes; bits from the least significant, 1 is black.
    cases.push_back({"xbm",
                     bytesOf("#define dot_width 10\n#define dot_height 2\n"
                             "static unsigned char dot_bits[] = {\n  0x01, 0x02, 0xfe,0x01 };\n"),
                     10,
                     2,
                     {}});
    // Row 0 has bits 0x01 then 0x02, making pixels 0 and 9 black; row 1 has 0xfe then 0x01, making
    // pixels 1 to 8 of that row, indices 11 to 18, black.
    auto& xbm = cases.back().pixels;
    for (int i = 0; i < 20; ++i)
        xbm.push_back(i == 0 || i == 9 || (i >= 11 && i <= 18) ? 0xFF000000 : 0xFFFFFFFF);
    // 0x0005 sets bits 0 and 2, so the three pixels are black, white, black.
    cases.push_back(
        {"xbm short units",
         bytesOf("#define s_width 3\n#define s_height 1\nstatic short s_bits[] = {0x0005};"),
         3,
         1,
         {0xFF000000, 0xFFFFFFFF, 0xFF000000}});
    return cases;
}

// The expected vectors are row-major from the top row; the top-down palette case maps 0x60 to
// indices 1 and 2, green and red.
TEST(PictureTest, DecodesEachFormatPixelForPixel) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        auto picture = decode(c.bytes);
        ASSERT_TRUE(picture.ok()) << picture.error();
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        EXPECT_EQ(picture->pixels, c.pixels);
    }
}

// JPEG is lossy, so a uniform colour at quality 95 is checked at one inner pixel within 4 per
// channel, while alpha must be fully opaque.
TEST(PictureTest, DecodesJpegCloseToItsColours) {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < 16 * 16; ++i)
        rgb.insert(rgb.end(), {200, 40, 90});
    Bytes jpeg;
    ASSERT_NE(stbi_write_jpg_to_func(collect, &jpeg, 16, 16, 3, rgb.data(), 95), 0);
    auto picture = decode(jpeg);
    ASSERT_TRUE(picture.ok());
    ASSERT_EQ(picture->width, 16);
    const std::uint32_t pixel = picture->at(7, 9);
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 200, 4);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 40, 4);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 90, 4);
}

TEST(PictureTest, RefusesDamagedAndOversizedData) {
    Bytes png;
    stbi_write_png_to_func(collect, &png, 2, 2, 4, kRgba2x2.data(), 8);
    // Cutting the encoded PNG in half leaves a valid signature but damaged data.
    png.resize(png.size() / 2);
    const struct {
        const char* name;
        Bytes bytes;
        ErrorCode error;
    } cases[] = {
        {"empty", {}, err::InvalidData},
        {"text", bytesOf("just some words\n"), err::InvalidData},
        {"truncated png", png, err::InvalidData},
        {"2bp rows missing", bmpFile(5, 4, 2, {}, bytesOf({0, 0, 0, 0})), err::InvalidData},
        {"2bp beyond the pixel limit", bmpFile(1 << 20, 1 << 20, 2, {}, {}), err::NotEnoughMemory},
        {"2bp zero width", bmpFile(0, 4, 2, {}, {}), err::InvalidData},
        {"xbm values missing",
         bytesOf("#define a_width 9\n#define a_height 2\nchar a_bits[] = {1,2};"),
         err::InvalidData},
        {"xbm without height", bytesOf("#define a_width 9\nchar a_bits[] = {1,2};"),
         err::InvalidData},
        {"xbm beyond the pixel limit",
         bytesOf("#define a_width 100000\n#define a_height 100000\nchar a_bits[] = {1};"),
         err::NotEnoughMemory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = decode(c.bytes);
        ASSERT_FALSE(picture.ok());
        EXPECT_EQ(picture.error(), c.error);
    }
}

// toBitmap keeps alpha apart from colour, so the half-transparent white still compares equal to
// plain white.
TEST(PictureTest, BitmapKeepsColoursAndAlpha) {
    Picture picture{2, 2, kArgb2x2};
    ui::Bitmap bitmap = toBitmap(picture);
    ASSERT_EQ(bitmap.width(), 2);
    EXPECT_EQ(bitmap.pixel(0, 0), ui::rgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(1, 0), ui::rgb(0, 255, 0));
    EXPECT_EQ(bitmap.pixel(0, 1), ui::rgb(0, 0, 255));
    EXPECT_EQ(bitmap.alpha(1, 1), 0x80);
    EXPECT_EQ(bitmap.pixel(1, 1), ui::rgb(255, 255, 255));
}

}  // namespace
}  // namespace zavro::image
