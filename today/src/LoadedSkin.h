#pragma once

#include <array>
#include <memory>
#include <optional>

#include "Skin.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"

// A skin ready to draw: its "skin.ini", its pictures with their transparency applied, and its
// fonts.
namespace zavro::today {

// The pictures of one element: the strip of states and, for batteries, the charging strip.
struct ElementImages {
    ui::Bitmap normal;
    ui::Bitmap charge;
};

class LoadedSkin {
public:
    // Loads the skin of that name for a screen of that size from the skins folder; nothing when
    // the skin or its "skin.ini" is missing or unreadable. Missing pictures leave their element
    // without one.
    [[nodiscard]] static std::unique_ptr<LoadedSkin> load(WStringView skinsFolder, WStringView skin,
                                                          ui::Size screen);
    // A skin from text and a folder already chosen (tests, benchmarks).
    [[nodiscard]] static std::unique_ptr<LoadedSkin> fromText(std::string_view skinIni,
                                                              WStringView folder, ui::Size screen);

    [[nodiscard]] const Skin& skin() const noexcept { return m_skin; }
    [[nodiscard]] const WString& folder() const noexcept { return m_folder; }
    [[nodiscard]] const ElementImages& images(ElementKind kind) const noexcept {
        return m_images[static_cast<std::size_t>(kind)];
    }
    // The level indicator: two halves side by side, the full one on the left.
    [[nodiscard]] const ui::Bitmap& indicator() const noexcept { return m_indicator; }
    [[nodiscard]] const ui::Font& statusFont(ElementKind kind) const noexcept {
        return m_statusFonts[static_cast<std::size_t>(kind)];
    }
    [[nodiscard]] const ui::Font& labelFont(ElementKind kind) const noexcept {
        return m_labelFonts[static_cast<std::size_t>(kind)];
    }

    LoadedSkin(Skin skin, WString folder);

private:
    // "<folder><name>.png" through an 8-bit mask "<folder><mask>.png" when one is named, else with
    // magenta as the transparent colour.
    [[nodiscard]] ui::Bitmap picture(WStringView name, const std::optional<WString>& mask) const;

    Skin m_skin;
    WString m_folder;
    std::array<ElementImages, kElementKinds> m_images;
    ui::Bitmap m_indicator;
    std::array<ui::Font, kElementKinds> m_statusFonts;
    std::array<ui::Font, kElementKinds> m_labelFonts;
};

// The font of a skin's font record: height -size, bold 700, ClearType when asked.
[[nodiscard]] ui::Font makeFont(const SkinFont& font);

}  // namespace zavro::today
