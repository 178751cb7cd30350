#include <array>

#include "platform/ui/Gdi.h"

namespace zavro::ui {

namespace {

// White work areas, a blue title strip, thin grey frames.
constexpr std::array<Color, color::Count> kColors{
    rgb(200, 200, 200),  // ScrollBar
    rgb(228, 232, 240),  // Background
    rgb(16, 82, 164),    // ActiveCaption
    rgb(112, 136, 176),  // InactiveCaption
    rgb(255, 255, 255),  // Menu
    rgb(255, 255, 255),  // Window
    rgb(128, 128, 128),  // WindowFrame
    rgb(0, 0, 0),        // MenuText
    rgb(0, 0, 0),        // WindowText
    rgb(255, 255, 255),  // CaptionText
    rgb(128, 128, 128),  // ActiveBorder
    rgb(160, 160, 160),  // InactiveBorder
    rgb(236, 236, 236),  // AppWorkspace
    rgb(16, 82, 164),    // Highlight
    rgb(255, 255, 255),  // HighlightText
    rgb(236, 236, 236),  // ButtonFace
    rgb(128, 128, 128),  // ButtonShadow
    rgb(150, 150, 150),  // GrayText
    rgb(0, 0, 0),        // ButtonText
    rgb(224, 224, 224),  // InactiveCaptionText
    rgb(255, 255, 255),  // ButtonHighlight
    rgb(64, 64, 64),     // DarkShadow3d
    rgb(224, 224, 224),  // Light3d
    rgb(0, 0, 0),        // InfoText
    rgb(255, 255, 225),  // InfoBackground
    rgb(255, 255, 255),  // Static
    rgb(0, 0, 0),        // StaticText
};

}  // namespace

Color sysColor(int index) noexcept {
    return index >= 0 && index < color::Count ? kColors[static_cast<std::size_t>(index)] : 0;
}

}  // namespace zavro::ui
