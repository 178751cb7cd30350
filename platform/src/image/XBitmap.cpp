// X bitmaps: C source text with "#define <name>_width N", "#define <name>_height N" and an
// array of byte (or, in the older form, 16-bit "short") values; bits run from the least
// significant, each row starts on a fresh unit, 1 is the ink (black) and 0 the paper (white).
#include <charconv>
#include <optional>
#include <string_view>

#include "Decoders.h"

namespace zavro::image::detail {

namespace {

// Opaque black for set bits and opaque white for clear bits, in ARGB.
constexpr std::uint32_t kInk = 0xFF000000;
constexpr std::uint32_t kPaper = 0xFFFFFFFF;

// Skips leading whitespace, accepts a 0x prefix and moves text past the number, so repeated calls
// walk through the values. The prefix counts only if at least one character follows it.
std::optional<std::int64_t> parseNumber(std::string_view& text) noexcept {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc{})
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// The value of "#define <anything><suffix> N".
std::optional<std::int64_t> defineValue(std::string_view text, std::string_view suffix) noexcept {
    // Scans each "#define" in turn; the first one whose name ends with the suffix gives the value.
    for (std::size_t at = text.find("#define"); at != std::string_view::npos;
         at = text.find("#define", at + 1)) {
        std::string_view rest = text.substr(at + 7);
        const std::size_t nameStart = rest.find_first_not_of(" \t");
        if (nameStart == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(nameStart);
        const std::size_t nameEnd = rest.find_first_of(" \t\r\n");
        const std::string_view name = rest.substr(0, nameEnd);
        // A name that runs to the end of the text has no value after it and is skipped.
        if (nameEnd != std::string_view::npos && name.ends_with(suffix)) {
            rest.remove_prefix(nameEnd);
            return parseNumber(rest);
        }
    }
    return std::nullopt;
}

}  // namespace

Result<Picture> decodeXBitmap(std::span<const std::byte> bytes) noexcept {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // Text that does not begin with "#define", after whitespace, is NotSupported, so the next
    // decoder is tried.
    if (first == std::string_view::npos || !text.substr(first).starts_with("#define"))
        return Failure{err::NotSupported};
    const auto width = defineValue(text, "_width");
    const auto height = defineValue(text, "_height");
    const std::size_t open = text.find('{');
    if (!width || !height || open == std::string_view::npos)
        return Failure{err::InvalidData};
    auto picture = ZTRY(allocatePicture(*width, *height));

    // "short" anywhere before the first '{' selects 16-bit units.
    const bool shortUnits = text.substr(0, open).find("short") != std::string_view::npos;
    const int unitBits = shortUnits ? 16 : 8;
    // Each row starts a new unit: width 10 with 8-bit units takes 2 units, and the unused high
    // bits of the last unit are ignored.
    const int unitsPerRow = (picture.width + unitBits - 1) / unitBits;
    std::string_view values = text.substr(open + 1);
    for (int y = 0; y < picture.height; ++y) {
        std::uint32_t* row = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        for (int unit = 0; unit < unitsPerRow; ++unit) {
            const auto value = parseNumber(values);
            if (!value)
                return Failure{err::InvalidData};
            // A comma after a value is optional. Anything else, such as '}', is left in place, so
            // the next parse fails when there are fewer values than the picture needs.
            const std::size_t comma = values.find_first_not_of(" \t\r\n");
            if (comma != std::string_view::npos && values[comma] == ',')
                values.remove_prefix(comma + 1);
            for (int bit = 0; bit < unitBits; ++bit) {
                const int x = unit * unitBits + bit;
                // Bit 0 is the leftmost pixel of the unit: 0x03 inks x = 0 and 1 and leaves the
                // rest paper. Bits past the width are dropped.
                if (x < picture.width)
                    row[x] = (*value >> bit) & 1 ? kInk : kPaper;
            }
        }
    }
    return picture;
}

}  // namespace zavro::image::detail
