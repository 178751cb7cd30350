#pragma once

#include <cstdint>

#include "platform/ui/Font.h"

// The one font of the tree, the list, its header and the folder bar, by the "FontSz" index.
namespace zavro::explorer {

struct FontChoice {
    std::uint32_t sizeIndex = 1;  // 0..3: small, normal, large, very large; others give 1
    bool clearType = false;
    bool bold = false;
};

// The character height in logical units (negative, as fonts take it) for a screen of that width
// and small icons of that size.
[[nodiscard]] int fontHeight(const FontChoice& choice, int screenWidth, int smallIcon) noexcept;

// The font at the screen's resolution.
[[nodiscard]] ui::FontSpec fontSpec(const FontChoice& choice);

}  // namespace zavro::explorer
