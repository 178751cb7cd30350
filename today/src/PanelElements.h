#pragma once

#include <cstdint>
#include <vector>

#include "PanelSettings.h"
#include "Skin.h"
#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/fs/FileOperations.h"
#include "platform/sys/SystemStatus.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Types.h"

// The panel's elements: what each shows (its label, status and level) and what it stands for
// (its folder or shortcut), built in the panel's order and refreshed from the device.
namespace zavro::today {

struct PanelElement {
    ElementKind kind = ElementKind::Settings;
    WString label;
    WString status;
    // The percentage that picks the picture's state and fills the indicator; -1 unknown.
    int level = -1;
    bool charging = false;
    // A storage's folder ("\" for the main storage, "\Card"), or a shortcut's path.
    WString target;
    StorageMode mode = StorageMode::Free;
    std::uint64_t freeBytes = 0;
    std::uint64_t totalBytes = 0;
    bool separator = false;
    // A shortcut's file type icon, when the core's icons could be had.
    ui::Bitmap icon;
    // Where the element lies in the item, set by the layout.
    ui::Rect rect;
};

// What the device says, gathered once per refresh so that elements and tests share one view.
struct DeviceReadings {
    sys::PowerStatus power;
    sys::MemoryStatus memory;
};

[[nodiscard]] bool isBattery(ElementKind kind) noexcept;
[[nodiscard]] bool isStorage(ElementKind kind) noexcept;

// The card kind of a top-level storage folder: the storage manager's profile that names it as
// its "Folder" (SD or CF profiles), else a card by its name ("card", "kart", "tarjeta"), else a
// built-in storage.
[[nodiscard]] ElementKind cardKind(WStringView folderName);

// Every element in the panel's order: settings, batteries, program memory, main storage, cards,
// shortcuts.
[[nodiscard]] std::vector<PanelElement> buildElements(const PanelSettings& settings,
                                                      const std::vector<WString>& shortcuts);
// The storage elements alone (program memory, main storage and the cards present now).
[[nodiscard]] std::vector<PanelElement> buildStorageElements(const PanelSettings& settings);

// Where a storage's space is read (the device's volumes unless a test gives storages of its own
// making; null goes back to the device's).
using SpaceReader = Result<fs::DiskSpace> (*)(WStringView folder);
void setSpaceReader(SpaceReader reader) noexcept;

// New texts and levels from the readings; false when nothing shown changed.
bool updateBattery(PanelElement& element, const sys::PowerStatus& power);
// A storage's free and total space and its text; false when the storage is gone (a card taken
// out).
bool updateStorage(PanelElement& element, const sys::MemoryStatus& memory);
// The status text of a storage in its mode.
void updateStorageText(PanelElement& element);

}  // namespace zavro::today
