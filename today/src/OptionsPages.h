#pragma once

#include <vector>

#include "PanelSettings.h"
#include "platform/ui/Types.h"

// The pages the options open with their "edit item" buttons. Each edits a copy and answers
// whether the user confirmed it with OK.
namespace zavro::today {

namespace page {
inline constexpr std::uint32_t Batteries = 510;
inline constexpr int ShowMain = 511;
inline constexpr int ShowBackup = 512;

inline constexpr std::uint32_t Storages = 520;
inline constexpr int StorageChecks = 521;  // where the storages' check boxes go
inline constexpr int FirstStorage = 600;   // the check boxes, one per storage
inline constexpr int ShowFree = 530;       // ... ShowFree + 3: the four display modes
inline constexpr int OpenFolder = 534;
inline constexpr int ShowProperties = 535;

inline constexpr std::uint32_t Shortcuts = 540;
inline constexpr int ShortcutList = 541;
inline constexpr int Add = 542;
inline constexpr int Edit = 543;
inline constexpr int Delete = 544;
inline constexpr int MoveUp = 545;
inline constexpr int MoveDown = 546;
inline constexpr std::uint32_t AddMenu = 550;
inline constexpr int AddProgram = 551;
inline constexpr int AddDocument = 552;
inline constexpr int AddFolder = 553;
inline constexpr int AddSeparator = 554;

inline constexpr std::uint32_t ChooseProgram = 560;
inline constexpr int ProgramList = 561;
inline constexpr std::uint32_t EditPath = 570;
inline constexpr int PathEdit = 571;
}  // namespace page

bool editBatteries(ui::WindowHandle owner, PanelSettings& settings);
bool editStorages(ui::WindowHandle owner, PanelSettings& settings);
bool editShortcuts(ui::WindowHandle owner, std::vector<WString>& shortcuts);

}  // namespace zavro::today
