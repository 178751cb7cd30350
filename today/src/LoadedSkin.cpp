/*
 * Turns a skin's folder and its "skin.ini" into the pictures and fonts the panel draws with. load
 * finds the folder that suits the screen, reads the ini and hands it to fromText. fromText parses
 * it into a Skin, and the constructor then loads every element's strip of states, a charging strip
 * for the two batteries, each element's two fonts and the optional level indicator. Every picture
 * gets its transparency in one of two ways: from the low byte of a mask picture of the same size,
 * or by clearing magenta pixels.
 */
#include "LoadedSkin.h"

#include "SkinFolders.h"
#include "platform/image/Picture.h"

namespace zavro::today {

namespace {

// The transparent colour of pictures without a mask.
constexpr std::uint32_t kMagenta = 0xFFFF00FF;

// Nothing when the file cannot be read or does not decode; the bytes are handed to the decoder as
// std::byte.
std::optional<image::Picture> readPicture(WStringView devicePath) {
    const auto bytes = readDeviceFile(devicePath);
    if (!bytes)
        return std::nullopt;
    auto picture = image::decode(std::as_bytes(std::span(bytes->data(), bytes->size())));
    if (!picture)
        return std::nullopt;
    return std::move(*picture);
}

}  // namespace

// When ClearType is off the quality falls back to antialiased, not to plain.
ui::Font makeFont(const SkinFont& font) {
    return ui::Font(ui::FontSpec{
        .face = font.face,
        .height = -font.size,
        .weight = font.bold ? ui::fw::Bold : ui::fw::Normal,
        .underline = font.underline,
        .quality = font.clearType ? ui::FontQuality::ClearType : ui::FontQuality::Antialiased,
    });
}

// Null when no folder suits the skin and screen, or when its "skin.ini" cannot be read.
std::unique_ptr<LoadedSkin> LoadedSkin::load(WStringView skinsFolder, WStringView skin,
                                             ui::Size screen) {
    const auto folder = skinFolder(skinsFolder, skin, screen);
    if (!folder)
        return nullptr;
    const auto text = readDeviceFile(*folder + u"skin.ini");
    if (!text)
        return nullptr;
    return fromText(*text, *folder, screen);
}

std::unique_ptr<LoadedSkin> LoadedSkin::fromText(std::string_view skinIni, WStringView folder,
                                                 ui::Size screen) {
    // A parse failure gives no skin at all, rather than one with defaults filled in.
    auto skin = Skin::parse(skinIni, screen);
    if (!skin)
        return nullptr;
    return std::make_unique<LoadedSkin>(std::move(*skin), WString(folder));
}

LoadedSkin::LoadedSkin(Skin skin, WString folder)
    : m_skin(std::move(skin)), m_folder(std::move(folder)) {
    // The skin-wide fonts are made once, and an element without a font of its own gets a copy of
    // them.
    const ui::Font defaultStatus = makeFont(m_skin.statusFont);
    const ui::Font defaultLabel = makeFont(m_skin.labelFont);
    // Walks every kind by its index, the same index that images(), statusFont() and labelFont()
    // use.
    for (std::size_t index = 0; index < kElementKinds; ++index) {
        const auto kind = static_cast<ElementKind>(index);
        const ElementSkin& element = m_skin.elements[index];
        const WString name(imageNameOf(kind));
        m_images[index].normal = picture(name, element.alpha);
        // Only the two batteries get a charging strip, read from "<name>Charge".
        if (kind == ElementKind::BatteryMain || kind == ElementKind::BatteryBackup)
            m_images[index].charge = picture(name + u"Charge", element.chargeAlpha);
        m_statusFonts[index] = element.statusFont ? makeFont(*element.statusFont) : defaultStatus;
        m_labelFonts[index] = element.labelFont ? makeFont(*element.labelFont) : defaultLabel;
    }
    // Without a named indicator, m_indicator stays a default bitmap.
    if (m_skin.indicator)
        m_indicator = picture(*m_skin.indicator, m_skin.indicatorAlpha);
}

ui::Bitmap LoadedSkin::picture(WStringView name, const std::optional<WString>& mask) const {
    auto picture = readPicture(m_folder + WString(name) + u".png");
    if (!picture)
        return {};
    std::optional<image::Picture> alpha;
    if (mask) {
        alpha = readPicture(m_folder + *mask + u".png");
        // A mask of another size is dropped, so the magenta rule applies instead: a 32x16 picture
        // with a 32x8 mask keys on magenta.
        if (alpha && (alpha->width != picture->width || alpha->height != picture->height))
            alpha.reset();
    }
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            std::uint32_t& pixel =
                picture->pixels[static_cast<std::size_t>(y) * picture->width + x];
            // The mask's low byte becomes the alpha and the colour bits are kept, so a mask pixel
            // 0xFF808080 gives alpha 0x80. Only exact 0xFFFF00FF turns fully transparent;
            // 0xFFFE00FF stays opaque.
            if (alpha)
                pixel = (pixel & 0x00FFFFFF) | ((alpha->at(x, y) & 0xFF) << 24);
            else if (pixel == kMagenta)
                pixel = 0;
        }
    }
    // The conversion comes after every pixel has been adjusted.
    return image::toBitmap(*picture);
}

}  // namespace zavro::today
