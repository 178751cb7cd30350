#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The panel's settings under HKEY_LOCAL_MACHINE "Software\Zavro\HomePanel" and its shortcut list
// in the "Shortcuts" subkey.
namespace zavro::today {

inline constexpr WStringView kSettingsKey = u"Software\\Zavro\\HomePanel";
inline constexpr WStringView kShortcutsKey = u"Software\\Zavro\\HomePanel\\Shortcuts";
// Set by any program that changes the settings or the shortcuts; the panel reloads on its next
// refresh question.
inline constexpr WStringView kUpdateEvent = u"HomePanel_UpdateEvent";
inline constexpr WStringView kSeparator = u"---Separator---";
// The shortcut list holds values "0000" to "9999".
inline constexpr int kMaxShortcuts = 10000;
// "HideStorages" is read into a buffer of this many bytes.
inline constexpr std::size_t kHideStoragesBytes = 4192;

// What a storage indicator shows; a tap on its status text moves to the next.
enum class StorageMode : std::uint32_t { Free = 0, Used = 1, Total = 2, Percent = 3 };

struct PanelSettings {
    WString skin = u"Default";
    bool allowBattStats = true;
    bool showBattMain = true;
    bool showBattBackup = false;
    bool showBattExtern = false;
    bool allowStorageStats = true;
    std::vector<WString> hideStorages;
    // 0 opens the storage's folder, anything else shows its properties.
    std::uint32_t storageAction = 0;
    StorageMode storageDisplayMode = StorageMode::Free;
    bool allowApplicationsDocuments = true;

    // The stored settings over the defaults; the key is created when missing.
    [[nodiscard]] static PanelSettings load();
    // Writes every value.
    [[nodiscard]] Result<void> save() const;

    [[nodiscard]] bool hides(WStringView storageName) const noexcept;

    friend bool operator==(const PanelSettings&, const PanelSettings&) = default;
};

// The list a fresh device starts with.
[[nodiscard]] std::span<const WStringView> defaultShortcuts() noexcept;

// "0000", "0001", ... up to the first missing number. When this read creates the subkey, it is
// filled with the default list and written back at once.
[[nodiscard]] std::vector<WString> loadShortcuts();
// Stores the list from "0000" on and deletes the numbers after it up to the first missing one.
[[nodiscard]] Result<void> saveShortcuts(std::span<const WString> shortcuts);

// Tells a running panel to reload.
void signalPanelUpdate() noexcept;

}  // namespace zavro::today
