#pragma once

#include <cstdint>

#include "platform/ui/Types.h"

// Pens, brushes and the system colours. Pens and brushes are plain values: a device context
// keeps the ones selected into it.
namespace zavro::ui {

// System colour indexes.
namespace color {
inline constexpr int ScrollBar = 0;
inline constexpr int Background = 1;
inline constexpr int ActiveCaption = 2;
inline constexpr int InactiveCaption = 3;
inline constexpr int Menu = 4;
inline constexpr int Window = 5;
inline constexpr int WindowFrame = 6;
inline constexpr int MenuText = 7;
inline constexpr int WindowText = 8;
inline constexpr int CaptionText = 9;
inline constexpr int ActiveBorder = 10;
inline constexpr int AppWorkspace = 12;
inline constexpr int Highlight = 13;
inline constexpr int HighlightText = 14;
inline constexpr int ButtonFace = 15;
inline constexpr int ButtonShadow = 16;
inline constexpr int GrayText = 17;
inline constexpr int ButtonText = 18;
inline constexpr int InactiveCaptionText = 19;
inline constexpr int ButtonHighlight = 20;
inline constexpr int DarkShadow3d = 21;
inline constexpr int Light3d = 22;
inline constexpr int InfoText = 23;
inline constexpr int InfoBackground = 24;
inline constexpr int Static = 25;
inline constexpr int StaticText = 26;
inline constexpr int Count = 27;
}  // namespace color

[[nodiscard]] Color sysColor(int index) noexcept;

enum class PenStyle : std::uint8_t { Solid, Dash, Null };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Color color = 0;

    static constexpr Pen solid(Color c, int w = 1) noexcept { return {PenStyle::Solid, w, c}; }
    static constexpr Pen null() noexcept { return {PenStyle::Null, 0, 0}; }
};

struct Brush {
    bool hollow = false;
    Color color = 0;

    static constexpr Brush solid(Color c) noexcept { return {false, c}; }
    static constexpr Brush null() noexcept { return {true, 0}; }
    static Brush system(int index) noexcept { return solid(sysColor(index)); }
    friend bool operator==(const Brush&, const Brush&) = default;
};

// The stock light grey brush (RGB 192, 192, 192).
inline constexpr Color kLightGray = rgb(192, 192, 192);

// Text background modes.
enum class BackgroundMode : std::uint8_t { Transparent = 1, Opaque = 2 };

// drawText flags.
namespace dt {
inline constexpr std::uint32_t Left = 0x0000;
inline constexpr std::uint32_t Center = 0x0001;
inline constexpr std::uint32_t Right = 0x0002;
inline constexpr std::uint32_t VCenter = 0x0004;
inline constexpr std::uint32_t Bottom = 0x0008;
inline constexpr std::uint32_t WordBreak = 0x0010;
inline constexpr std::uint32_t SingleLine = 0x0020;
inline constexpr std::uint32_t ExpandTabs = 0x0040;
inline constexpr std::uint32_t NoClip = 0x0100;
inline constexpr std::uint32_t CalcRect = 0x0400;
inline constexpr std::uint32_t NoPrefix = 0x0800;
inline constexpr std::uint32_t EndEllipsis = 0x8000;
}  // namespace dt

}  // namespace zavro::ui

namespace zavro::ui {

// The answer to the control-colour messages (msg::CtlColorStatic, ...): the brush to fill the
// control's background with; 0 lets the control use its own.
[[nodiscard]] constexpr LResult brushResult(const Brush& brush) noexcept {
    return brush.hollow ? LResult{1} << 40 : (LResult{1} << 32) | brush.color;
}
constexpr bool brushFromResult(LResult result, Brush& brush) noexcept {
    if (result & (LResult{1} << 40)) {
        brush = Brush::null();
        return true;
    }
    if (result & (LResult{1} << 32)) {
        brush = Brush::solid(static_cast<Color>(result & 0xFFFFFF));
        return true;
    }
    return false;
}

}  // namespace zavro::ui
