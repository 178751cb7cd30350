/*
 * Reads and writes the panel's settings and its shortcut list in local-machine registry keys, and
 * pokes a running panel through a named event. load starts from the struct's defaults and replaces
 * a value only when the registry holds it; save writes every value and stops at the first failure.
 * Shortcuts are stored one string per four-digit value name and read up to the first gap. A subkey
 * that did not exist yet is seeded with the built-in default list and written back.
 * signalPanelUpdate only sets the event and writes nothing itself.
 */
#include "PanelSettings.h"

#include <cstring>

#include "platform/registry/Settings.h"
#include "platform/sys/NamedEvent.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"

namespace zavro::today {

namespace {

using registry::Key;

// The built-in list a newly created shortcuts subkey is filled with; the kSeparator entry stands
// for a separator rather than a path.
constexpr WStringView kDefaultShortcuts[] = {
    u"\\Windows\\Explorer.exe",
    u"\\Windows\\QuickView.exe",
    u"\\Windows\\WebInstaller.exe",
    kSeparator,
    u"\\My Documents",
    u"\\Program Files",
    u"\\Windows\\Start Menu",
    u"\\Temp",
};

// A missing value keeps the fallback; any nonzero value reads as true.
bool readSwitch(const Key& key, WStringView name, bool fallback) {
    const auto value = registry::readDword(key, name);
    return value ? *value != 0 : fallback;
}

// A multi-string: strings each ended by a zero, the list ended by an empty one; read no further
// than the setting's buffer.
std::vector<WString> readMultiString(const Key& key, WStringView name) {
    std::vector<WString> strings;
    auto value = key.queryValue(name);
    if (!value || value->type != registry::type::MultiSz)
        return strings;
    // The read is capped at kHideStoragesBytes and an odd trailing byte is dropped by the halving,
    // so 4192 bytes give at most 2096 characters.
    const std::size_t bytes = std::min(value->data.size(), kHideStoragesBytes);
    WString all(bytes / 2, u'\0');
    std::memcpy(all.data(), value->data.data(), all.size() * 2);
    std::size_t start = 0;
    while (start < all.size()) {
        // A last string with no terminating zero runs to the buffer's end, because a failed find
        // returns npos and min turns it into the size.
        const std::size_t end = std::min(all.find(u'\0', start), all.size());
        // The first empty string ends the list, so an empty entry in the middle hides every string
        // after it.
        if (end == start)
            break;
        strings.emplace_back(all.substr(start, end - start));
        start = end + 1;
    }
    return strings;
}

// Each string is followed by its zero, and one more zero closes the list, so an empty list is
// stored as a single zero. The byte count is doubled because the characters are two bytes each.
Result<void> writeMultiString(const Key& key, WStringView name, std::span<const WString> strings) {
    WString all;
    for (const WString& string : strings) {
        all += string;
        all += u'\0';
    }
    all += u'\0';
    const auto* bytes = reinterpret_cast<const std::byte*>(all.data());
    return key.setValue(name, registry::type::MultiSz, {bytes, all.size() * 2});
}

// Example: number 7 gives "0007".
WString shortcutName(int number) {
    return text::format(u"%04d", number);
}

}  // namespace

PanelSettings PanelSettings::load() {
    PanelSettings settings;
    // createKey opens the key or creates it; if that fails, the defaults are returned unchanged.
    auto created = registry::createKey(registry::RootKey::LocalMachine, kSettingsKey);
    if (!created)
        return settings;
    const Key& key = created->key;
    if (auto skin = registry::readString(key, u"Skin"))
        settings.skin = std::move(*skin);
    settings.allowBattStats = readSwitch(key, u"AllowBattStats", settings.allowBattStats);
    settings.showBattMain = readSwitch(key, u"ShowBattMain", settings.showBattMain);
    settings.showBattBackup = readSwitch(key, u"ShowBattBackup", settings.showBattBackup);
    settings.showBattExtern = readSwitch(key, u"ShowBattExtern", settings.showBattExtern);
    settings.allowStorageStats = readSwitch(key, u"AllowStorageStats", settings.allowStorageStats);
    settings.hideStorages = readMultiString(key, u"HideStorages");
    settings.storageAction = registry::readDword(key, u"StorageAction").value_or(0);
    // Only the four modes exist; anything else starts with the free space.
    const std::uint32_t mode = registry::readDword(key, u"StorageDisplayMode").value_or(0);
    // Example: a stored 7 is out of range and starts as Free, while 2 gives Total.
    settings.storageDisplayMode = mode <= 3 ? static_cast<StorageMode>(mode) : StorageMode::Free;
    settings.allowApplicationsDocuments =
        readSwitch(key, u"AllowApplicationsDocuments", settings.allowApplicationsDocuments);
    return settings;
}

Result<void> PanelSettings::save() const {
    // Each ZTRY returns the first error at once, so values after a failed write keep their old
    // stored contents.
    const Key key = ZTRY(registry::createKey(registry::RootKey::LocalMachine, kSettingsKey)).key;
    ZTRY(registry::writeString(key, u"Skin", skin));
    ZTRY(registry::writeDword(key, u"AllowBattStats", allowBattStats));
    ZTRY(registry::writeDword(key, u"ShowBattMain", showBattMain));
    ZTRY(registry::writeDword(key, u"ShowBattBackup", showBattBackup));
    ZTRY(registry::writeDword(key, u"ShowBattExtern", showBattExtern));
    ZTRY(registry::writeDword(key, u"AllowStorageStats", allowStorageStats));
    ZTRY(writeMultiString(key, u"HideStorages", hideStorages));
    ZTRY(registry::writeDword(key, u"StorageAction", storageAction));
    ZTRY(registry::writeDword(key, u"StorageDisplayMode",
                              static_cast<std::uint32_t>(storageDisplayMode)));
    ZTRY(registry::writeDword(key, u"AllowApplicationsDocuments", allowApplicationsDocuments));
    return {};
}

bool PanelSettings::hides(WStringView storageName) const noexcept {
    for (const WString& hidden : hideStorages) {
        // A name matches when it equals a hidden name apart from case; partial names never match.
        if (text::equalsNoCase(hidden, storageName))
            return true;
    }
    return false;
}

std::span<const WStringView> defaultShortcuts() noexcept {
    return kDefaultShortcuts;
}

std::vector<WString> loadShortcuts() {
    std::vector<WString> shortcuts;
    auto created = registry::createKey(registry::RootKey::LocalMachine, kShortcutsKey);
    if (!created)
        return shortcuts;
    // existed is false only when this call just created the subkey. The defaults are then saved
    // and returned even if the save fails, since its result is discarded.
    if (!created->existed) {
        shortcuts.assign(kDefaultShortcuts, kDefaultShortcuts + std::size(kDefaultShortcuts));
        (void)saveShortcuts(shortcuts);
        return shortcuts;
    }
    // Reading stops at the first missing number, so a gap hides every later entry.
    for (int number = 0; number < kMaxShortcuts; ++number) {
        auto path = registry::readString(created->key, shortcutName(number));
        if (!path)
            break;
        shortcuts.push_back(std::move(*path));
    }
    return shortcuts;
}

Result<void> saveShortcuts(std::span<const WString> shortcuts) {
    const Key key = ZTRY(registry::createKey(registry::RootKey::LocalMachine, kShortcutsKey)).key;
    // Lists longer than kMaxShortcuts are cut so that the names stay within "0000" to "9999".
    const int count = static_cast<int>(std::min<std::size_t>(shortcuts.size(), kMaxShortcuts));
    for (int number = 0; number < count; ++number)
        ZTRY(registry::writeString(key, shortcutName(number), shortcuts[number]));
    // Deletes leftover numbers from a longer earlier list, stopping at the first delete that
    // fails.
    for (int number = count; number < kMaxShortcuts; ++number) {
        if (!key.deleteValue(shortcutName(number)))
            break;
    }
    return {};
}

void signalPanelUpdate() noexcept {
    sys::signalNamedEvent(kUpdateEvent);
}

}  // namespace zavro::today
