#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// Dialog templates: what rc's DIALOG statement makes and the resource blob stores (type Dialog).
// Positions and sizes are in dialog units: a quarter of the font's average character width and
// an eighth of its height. Binary form, little-endian:
//
//   u32 style, u32 exStyle, i16 x, y, cx, cy, u16 font points, str font, str caption,
//   u16 item count, then per item: u32 style, u32 exStyle, i16 x, y, cx, cy, i32 id,
//   str class, str text
//
// where str is a u16 count of UTF-16 units followed by the units.
namespace zavro::ui {

struct DialogItemTemplate {
    WString className;
    WString text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect rect;  // dialog units
    int id = 0;
};

struct DialogTemplate {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect rect;  // dialog units
    WString caption;
    WString fontFace;  // empty: the system font
    int fontPoints = 0;
    std::vector<DialogItemTemplate> items;

    [[nodiscard]] std::vector<std::byte> encode() const;
    static Result<DialogTemplate> decode(std::span<const std::byte> bytes);
};

// Dialog styles.
namespace ds {
inline constexpr std::uint32_t SetFont = 0x0040;
inline constexpr std::uint32_t ModalFrame = 0x0080;
inline constexpr std::uint32_t SetForeground = 0x0200;
inline constexpr std::uint32_t Center = 0x0800;
}  // namespace ds

}  // namespace zavro::ui
