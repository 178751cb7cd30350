/*
 * Reads the viewer's settings from the registry over defaults taken from the device, and writes
 * them back one value at a time.
 */
#include "ViewerSettings.h"

#include "platform/registry/Settings.h"

namespace zavro::viewer {

namespace {

using registry::RootKey;

}  // namespace

ViewerSettings loadViewerSettings(WStringView systemFontFace, int borderWidth) {
    ViewerSettings settings;
    settings.fontName = systemFontFace.empty() ? WString(u"Tahoma") : WString(systemFontFace);
    // A negative height asks for the character height, so a border width of 2 gives -20.
    settings.fontSize = -10 * borderWidth;
    const auto key = registry::openKey(RootKey::LocalMachine, kSettingsKey);
    // Without the key every value keeps its default; a missing value, or an empty font name, keeps
    // its own.
    if (!key.ok())
        return settings;
    if (auto name = registry::readString(*key, u"FontName"); name && !name->empty())
        settings.fontName = name->substr(0, kMaxFontName);
    if (auto size = registry::readDword(*key, u"FontSize"))
        settings.fontSize = static_cast<std::int32_t>(*size);
    if (auto shrink = registry::readDword(*key, u"StartupShrinkMode"))
        settings.startupShrinkMode =
            *shrink == 1 ? ShrinkMode::OriginalSize : ShrinkMode::FitToWindow;
    if (auto wrap = registry::readDword(*key, u"WrapMode"))
        settings.wrap = *wrap != 0;
    return settings;
}

Result<void> saveViewerSettings(const ViewerSettings& settings) {
    constexpr RootKey root = RootKey::LocalMachine;
    ZTRY(registry::writeString(root, kSettingsKey, u"FontName",
                               WStringView(settings.fontName).substr(0, kMaxFontName)));
    // A negative height is stored as its 32-bit pattern, -10 as 4294967286, and the int32 cast on
    // loading turns it back into -10.
    ZTRY(registry::writeDword(root, kSettingsKey, u"FontSize",
                              static_cast<std::uint32_t>(settings.fontSize)));
    ZTRY(registry::writeDword(root, kSettingsKey, u"StartupShrinkMode",
                              static_cast<std::uint32_t>(settings.startupShrinkMode)));
    return registry::writeDword(root, kSettingsKey, u"WrapMode", settings.wrap ? 1 : 0);
}

}  // namespace zavro::viewer
