#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// A skin's "skin.ini": the layout, fonts, colours and image names of every element. The file is
// outside input (skins are downloaded), so everything that sizes a bitmap or names a file is
// checked as it is read: rectangles and positions lie on the screen, counts are at least 1, and
// image names stay inside the skin's folder.
namespace zavro::today {

// The elements a skin lays out, in the order of their sections. "[Shortcut]" is ours: the
// shortcut row's elements take their layout from it.
enum class ElementKind : std::uint8_t {
    BatteryMain,
    BatteryBackup,
    ProgramMemory,
    StorageMain,
    StorageSD,
    StorageCF,
    StorageBuiltIn,
    Settings,
    Shortcut,
};
inline constexpr std::size_t kElementKinds = 9;

// The section name with its brackets, and the element's image name ("BatteryMain").
[[nodiscard]] WStringView sectionOf(ElementKind kind) noexcept;
[[nodiscard]] WStringView imageNameOf(ElementKind kind) noexcept;

struct SkinFont {
    WString face = u"Tahoma";
    int size = 9;
    bool bold = false;
    bool underline = false;
    bool clearType = true;
    friend bool operator==(const SkinFont&, const SkinFont&) = default;
};

// One element's section.
struct ElementSkin {
    ui::Rect statusRect;
    ui::Rect labelRect;
    int numStates = 1;
    std::optional<WString> alpha;
    std::optional<WString> chargeAlpha;
    // drawText alignment flags: horizontal + 4 x vertical.
    std::uint32_t statusAlign = 0;
    std::uint32_t labelAlign = 0;
    ui::Point iconPos;
    // Negative coordinates: no level indicator.
    ui::Point indicatorPos{-1, -1};
    // Ours, for "[Shortcut]": where the file type's icon of a shortcut goes (negative: none) and
    // the side it is drawn at (0: the icon's own size).
    ui::Point fileIconPos{-1, -1};
    int fileIconSize = 0;
    std::optional<SkinFont> statusFont;
    std::optional<SkinFont> labelFont;
    std::optional<ui::Color> statusColor;
    std::optional<ui::Color> labelColor;
};

struct Skin {
    int itemPaddingHor = 0;
    int itemPaddingVert = 0;
    SkinFont statusFont;
    SkinFont labelFont;
    // Nothing: the system's text colour.
    std::optional<ui::Color> statusColor;
    std::optional<ui::Color> labelColor;
    int marginHor = 0;
    int marginVert = 0;
    int paddingHor = 0;
    int paddingVert = 0;
    std::optional<WString> indicator;
    std::optional<WString> indicatorAlpha;
    int indicatorStates = 1;
    int indicatorOrder = 1;
    bool indicatorVert = false;
    std::array<ElementSkin, kElementKinds> elements;

    // Reads the text of a "skin.ini" for a screen of that size, with the update list's rules
    // (lines may also end at LF alone). Fails only when the text is too large for the reader;
    // unknown or malformed keys keep their defaults.
    [[nodiscard]] static Result<Skin> parse(std::string_view bytes, ui::Size screen);

    [[nodiscard]] const ElementSkin& element(ElementKind kind) const noexcept {
        return elements[static_cast<std::size_t>(kind)];
    }
};

// An image name from the skin when it names a file of the skin's own folder: no folders, no
// drive, no "." or "..", nothing empty.
[[nodiscard]] std::optional<WString> skinImageName(WStringView name);

// Up to `out.size()` decimal integers separated by commas, as "%d,%d,..." reads them; returns how
// many were read. Values beyond the int range saturate.
std::size_t readIntegers(WStringView text, std::span<int> out) noexcept;

}  // namespace zavro::today
