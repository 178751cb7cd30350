/*
 * Loads and saves the details view's column layout as DWORD values under HKEY_LOCAL_MACHINE, at
 * settingsPath of the settings key and the subkey chosen by root kind and orientation. Loading
 * starts from the orientation's defaults and replaces only the values found. Saving writes every
 * value except widths of 0.
 */
#include "ColumnSettings.h"

#include "Options.h"
#include "platform/registry/Settings.h"
#include "platform/text/Format.h"

namespace zavro::explorer {

namespace {

// The name, size and date fit a portrait screen; landscape has room for the type as well.
constexpr std::uint32_t kPortraitColumns = 0x7;
// Portrait sets bits 0 to 2; landscape adds bit 4.
constexpr std::uint32_t kLandscapeColumns = 0x17;

WString widthName(std::size_t column) {
    // Value names count from one: column 0 is "W1" and column 14 is "W15".
    return text::format(u"W%u", static_cast<unsigned>(column + 1));
}

}  // namespace

ColumnSettings ColumnSettings::defaults(ui::Orientation orientation) noexcept {
    ColumnSettings settings;
    settings.showColumns =
        orientation == ui::Orientation::Landscape ? kLandscapeColumns : kPortraitColumns;
    return settings;
}

WString columnsSubkey(bool registryRoot, ui::Orientation orientation) {
    WString name = registryRoot ? u"RegColumns" : u"Columns";
    if (orientation == ui::Orientation::Landscape)
        name += u"_LS";
    return name;
}

ColumnSettings loadColumnSettings(WStringView settingsKey, bool registryRoot,
                                  ui::Orientation orientation, int screenWidth) {
    ColumnSettings settings = ColumnSettings::defaults(orientation);
    auto key = registry::openKey(registry::RootKey::LocalMachine,
                                 settingsPath(settingsKey, columnsSubkey(registryRoot, orientation)));
    // Without the key, the defaults are returned unchanged.
    if (!key)
        return settings;
    for (std::size_t column = 0; column < kMaxColumns; ++column) {
        const auto width = registry::readDword(*key, widthName(column));
        // A stored width above the screen width keeps its 0: with a screen width of 240, a stored
        // 300 is dropped.
        if (width && *width <= static_cast<std::uint32_t>(screenWidth))
            settings.widths[column] = *width;
    }
    if (auto value = registry::readDword(*key, u"ShowColumns"))
        settings.showColumns = *value;
    if (auto value = registry::readDword(*key, u"SortColumn"))
        settings.sortColumn = *value;
    if (auto value = registry::readDword(*key, u"ShowDateOnly"))
        settings.showDateOnly = *value;
    return settings;
}

void saveColumnSettings(WStringView settingsKey, bool registryRoot, ui::Orientation orientation,
                        const ColumnSettings& settings) {
    auto created = registry::createKey(
        registry::RootKey::LocalMachine,
        settingsPath(settingsKey, columnsSubkey(registryRoot, orientation)));
    // If the key cannot be created, nothing is saved and no error is reported.
    if (!created)
        return;
    const registry::Key& key = created->key;
    for (std::size_t column = 0; column < kMaxColumns; ++column) {
        // A width of 0 means the provider's default, so no value is written for it.
        if (settings.widths[column] != 0)
            (void)registry::writeDword(key, widthName(column), settings.widths[column]);
    }
    (void)registry::writeDword(key, u"ShowColumns", settings.showColumns);
    (void)registry::writeDword(key, u"SortColumn", settings.sortColumn);
    (void)registry::writeDword(key, u"ShowDateOnly", settings.showDateOnly);
}

}  // namespace zavro::explorer
