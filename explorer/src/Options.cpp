/*
 * Loads and saves the explorer's preference records in the registry under LocalMachine, one subkey
 * per record below the given settings key. Each record is described by a table pairing value names
 * with member pointers, which is handed to readDwords and writeDwords. The options table and the
 * view table share the Options subkey, and the view values take an "L" prefix in landscape. Loads
 * start from the defaults, so a missing key or value keeps the default, and then reset an
 * out-of-range font size, column style or splitter position. Saves give up silently when the
 * subkey cannot be created and ignore the result of each individual write.
 */
#include "Options.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <span>

#include "SettingsRecord.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Locale.h"
#include "platform/sys/SystemStatus.h"
#include "support/SpecialFolders.h"

namespace zavro::explorer {

namespace {

// Subkey names below the settings key, passed to settingsPath as its second part.
constexpr WStringView kOptions = u"Options";
constexpr WStringView kFileConfirm = u"FileConfirm";
constexpr WStringView kFileFilter = u"FileFilter";
// Highest accepted fontSize and columnStyle; larger stored values are reset in loadOptions and
// readView.
constexpr std::uint32_t kLastFontSize = 3;
constexpr std::uint32_t kLastColumnStyle = 3;

// Name and member pairs for the Options subkey; the view values go into the same subkey through
// kViewDwords.
constexpr DwordField<Options> kOptionDwords[] = {
    {u"InternalZip", &Options::internalZip},
    {u"TapAction", &Options::tapAction},
    {u"UseOpenDoc", &Options::useOpenDoc},
    {u"DblClickMode", &Options::dblClickMode},
    {u"IrDAviaOBEX", &Options::irdaViaObex},
    {u"RememberPath", &Options::rememberPath},
    {u"HideFileExt", &Options::hideFileExt},
    {u"SendToWillCopy", &Options::sendToWillCopy},
    {u"FoldWithZavro", &Options::foldWithZavro},
    {u"UseInternalViewer", &Options::useInternalViewer},
    {u"ExplFolderIcons", &Options::explFolderIcons},
    {u"ClearType", &Options::clearType},
    {u"BoldFont", &Options::boldFont},
    {u"FontSz", &Options::fontSize},
    {u"ShowFolders", &Options::showFolders},
};

// Portrait names; landscape adds a leading "L".
constexpr DwordField<ViewOptions> kViewDwords[] = {
    {u"AutoArange", &ViewOptions::autoArrange},
    {u"FullRowSel", &ViewOptions::fullRowSelect},
    {u"ShowTree", &ViewOptions::showTree},
    {u"ShowDirLine", &ViewOptions::showDirLine},
    {u"HideHdr", &ViewOptions::hideHeader},
    {u"SecondToolbar", &ViewOptions::secondToolbar},
    {u"HorizontalSplit", &ViewOptions::horizontalSplit},
    {u"ColumnStyle", &ViewOptions::columnStyle},
};
// Stored as 4 bytes of binary float rather than as a DWORD, so it is read and written apart from
// the table.
constexpr WStringView kSplitterPos = u"SplitterPos";

// FileConfirm values, which live in the FileConfirm subkey.
constexpr DwordField<FileConfirm> kConfirmDwords[] = {
    {u"DelNonEmptyFolder", &FileConfirm::delNonEmptyFolder},
    {u"OverwriteFiles", &FileConfirm::overwriteFiles},
    {u"DelOwrROFiles", &FileConfirm::delOwrRoFiles},
    {u"DeleteFiles", &FileConfirm::deleteFiles},
};

// FileFilter values, which live in the FileFilter subkey.
constexpr DwordField<FileFilter> kFilterDwords[] = {
    {u"HideSystem", &FileFilter::hideSystem},
    {u"HideROM", &FileFilter::hideRom},
};

// Values absent from the key keep whatever view already holds, so callers pass a record that has
// its defaults.
void readView(const registry::Key& key, ViewOptions& view, ui::Orientation orientation) {
    readDwords(key, view, kViewDwords, orientation);
    // Only an entry of exactly sizeof(float) bytes is used, and it then passes through
    // sanePosition; a stored NaN or 1.5 becomes 0.5.
    if (auto stored = key.queryValue(orientedName(kSplitterPos, orientation));
        stored && stored->data.size() == sizeof(float)) {
        float value = 0;
        std::memcpy(&value, stored->data.data(), sizeof value);
        view.splitterPos = sanePosition(value);
    }
    // A style above 3, such as 7, falls back to 0.
    if (view.columnStyle > kLastColumnStyle)
        view.columnStyle = 0;
}

void writeView(const registry::Key& key, const ViewOptions& view, ui::Orientation orientation) {
    writeDwords(key, view, kViewDwords, orientation);
    // bit_cast copies the float's bytes unchanged, which matches the memcpy in readView.
    const auto bytes = std::bit_cast<std::array<std::byte, sizeof(float)>>(view.splitterPos);
    (void)key.setValue(orientedName(kSplitterPos, orientation), registry::type::Binary, bytes);
}

}  // namespace

// For example, "ShowTree" becomes "LShowTree" in landscape and stays as it is in portrait.
WString orientedName(WStringView name, ui::Orientation orientation) {
    return (orientation == ui::Orientation::Landscape ? WString(u"L") : WString()) + WString(name);
}

// Opens for reading; a missing subkey gives nullopt, and the loaders then keep every default.
std::optional<registry::Key> openSettings(WStringView settingsKey, WStringView subkey) {
    auto key =
        registry::openKey(registry::RootKey::LocalMachine, settingsPath(settingsKey, subkey));
    if (!key)
        return std::nullopt;
    return std::move(*key);
}

// If creation fails this gives nullopt, and the savers then write nothing.
std::optional<registry::Key> createSettings(WStringView settingsKey, WStringView subkey) {
    auto created =
        registry::createKey(registry::RootKey::LocalMachine, settingsPath(settingsKey, subkey));
    if (!created)
        return std::nullopt;
    return std::move(created->key);
}

float sanePosition(float stored) noexcept {
    return std::isfinite(stored) && stored >= 0.0f && stored <= 1.0f ? stored : 0.5f;
}

// Only horizontalSplit depends on the orientation; everything else comes from the member
// initialisers.
ViewOptions ViewOptions::defaults(ui::Orientation orientation) noexcept {
    ViewOptions view;
    view.horizontalSplit = orientation == ui::Orientation::Landscape ? 1 : 0;
    return view;
}

// For example, a Japanese system gets font size 2 where others get 1, and an early platform gets
// irdaViaObex 0.
Options Options::defaults(ui::Orientation orientation) {
    Options options;
    options.irdaViaObex = sys::isEarlyPlatform() ? 0 : 1;
    const WString language = sys::systemLanguageName();
    options.fontSize =
        language == u"Japanese" || language == u"Chinese" || language == u"Korean" ? 2 : 1;
    options.view = ViewOptions::defaults(orientation);
    return options;
}

// Every trailing backslash is stripped before one is added: "Software\X\\" with "Options" gives
// "Software\X\Options".
WString settingsPath(WStringView settingsKey, WStringView subkey) {
    while (settingsKey.ends_with(u'\\'))
        settingsKey.remove_suffix(1);
    return WString(settingsKey) + u"\\" + WString(subkey);
}

Options loadOptions(WStringView settingsKey, ui::Orientation orientation) {
    Options options = Options::defaults(orientation);
    if (auto key = openSettings(settingsKey, kOptions)) {
        readDwords(*key, options, kOptionDwords);
        readView(*key, options.view, orientation);
        if (auto folder = registry::readString(*key, u"OpenFolder"))
            options.openFolder = *folder;
        if (auto viewer = registry::readString(*key, u"ExtViewer"))
            options.extViewer = *viewer;
    }
    // This runs after the read, so it also catches out-of-range stored values; 4 becomes 1.
    if (options.fontSize > kLastFontSize)
        options.fontSize = 1;
    // When rememberPath is 0, the Personal folder replaces any stored OpenFolder if the system
    // provides one; otherwise the stored value or the default "\" stays.
    if (options.rememberPath == 0) {
        if (auto documents = support::getSpecialFolderPath(support::folder::Personal))
            options.openFolder = *documents;
    }
    return options;
}

// Writes the view for the given orientation only, so the other orientation's stored values stay as
// they are.
void saveOptions(WStringView settingsKey, const Options& options, ui::Orientation orientation) {
    auto key = createSettings(settingsKey, kOptions);
    if (!key)
        return;
    writeDwords(*key, options, kOptionDwords);
    writeView(*key, options.view, orientation);
    (void)registry::writeString(*key, u"OpenFolder", options.openFolder);
    (void)registry::writeString(*key, u"ExtViewer", options.extViewer);
}

// Reads the view of one orientation from the Options subkey without the rest of the options.
ViewOptions loadViewOptions(WStringView settingsKey, ui::Orientation orientation) {
    ViewOptions view = ViewOptions::defaults(orientation);
    if (auto key = openSettings(settingsKey, kOptions))
        readView(*key, view, orientation);
    return view;
}

void saveViewOptions(WStringView settingsKey, const ViewOptions& view,
                     ui::Orientation orientation) {
    if (auto key = createSettings(settingsKey, kOptions))
        writeView(*key, view, orientation);
}

// Without the subkey, every confirmation keeps its default of 1.
FileConfirm loadFileConfirm(WStringView settingsKey) {
    FileConfirm confirm;
    if (auto key = openSettings(settingsKey, kFileConfirm))
        readDwords(*key, confirm, kConfirmDwords);
    return confirm;
}

void saveFileConfirm(WStringView settingsKey, const FileConfirm& confirm) {
    if (auto key = createSettings(settingsKey, kFileConfirm))
        writeDwords(*key, confirm, kConfirmDwords);
}

FileFilter loadFileFilter(WStringView settingsKey) {
    FileFilter filter;
    if (auto key = openSettings(settingsKey, kFileFilter))
        readDwords(*key, filter, kFilterDwords);
    return filter;
}

void saveFileFilter(WStringView settingsKey, const FileFilter& filter) {
    if (auto key = createSettings(settingsKey, kFileFilter))
        writeDwords(*key, filter, kFilterDwords);
}

}  // namespace zavro::explorer
