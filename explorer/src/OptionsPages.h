#pragma once

#include <cstdint>
#include <vector>

#include "Options.h"
#include "platform/ui/PropertySheet.h"

// The pages of the options sheet, working on copies of the frame's records.
namespace zavro::explorer {

// An add-in's box: its module and whether it is to be active.
struct ModuleSwitch {
    WString name;
    bool active = false;
    bool stored = false;  // as the registry has it
};

// What the pages edit; the sheet applies it to the frame when it is closed with OK.
struct SheetState {
    Options options;
    FileFilter filter;
    FileConfirm confirm;
    bool restartNeeded = false;  // an add-in switched, or the internal zip changed
    bool reset = false;          // "set defaults" was chosen
    // The add-ins page's choices, written only when the sheet is closed with OK.
    bool addInsRead = false;
    std::vector<ModuleSwitch> modules;
    bool networkInDevice = false;
    bool networkStored = false;
};

namespace page {
inline constexpr std::uint32_t General = 16001;
inline constexpr std::uint32_t Browser = 16002;
inline constexpr std::uint32_t Files = 16003;
inline constexpr std::uint32_t Viewer = 16004;
inline constexpr std::uint32_t AddIns = 16005;
}  // namespace page

// Control ids of the pages.
namespace ctl {
inline constexpr int RememberPath = 1601;
inline constexpr int FoldWithZavro = 1602;
inline constexpr int DblClickMode = 1603;
inline constexpr int IrdaViaObex = 1604;
inline constexpr int FolderIcons = 1605;
inline constexpr int FontSize = 1606;
inline constexpr int ClearType = 1607;
inline constexpr int BoldFont = 1608;
inline constexpr int ShowAll = 1611;
inline constexpr int HideSystem = 1612;
inline constexpr int HideRom = 1613;
inline constexpr int SideBySide = 1614;
inline constexpr int FullRowSelect = 1615;
inline constexpr int HideFolders = 1616;
inline constexpr int HideExtensions = 1617;
inline constexpr int DelNonEmptyFolder = 1621;
inline constexpr int OverwriteFiles = 1622;
inline constexpr int DelOwrRoFiles = 1623;
inline constexpr int DeleteFiles = 1624;
inline constexpr int SendCopies = 1625;
inline constexpr int SendMoves = 1626;
inline constexpr int TapOpens = 1631;
inline constexpr int TapViews = 1632;
inline constexpr int UseOpenDoc = 1633;
inline constexpr int InternalViewer = 1634;
inline constexpr int ExternalViewer = 1635;
inline constexpr int ViewerPath = 1636;
inline constexpr int BrowseViewer = 1637;
inline constexpr int FirstModule = 1641;  // three boxes
inline constexpr int InternalZip = 1644;
inline constexpr int NetworkAtRoot = 1645;
inline constexpr int NetworkInDevice = 1646;
inline constexpr int Associations = 1647;
inline constexpr int FirstLink = 1648;  // the download links in the module rows
}  // namespace ctl

// The sheet's psm::QuerySiblings, sent on to every page made so far, makes each show the state's
// values again (after a reset or a turn of the screen).

// Whether a module's registered library names an existing file.
[[nodiscard]] bool moduleInstalled(WStringView registration);

// Writes the add-ins page's choices: "Active" of the switched modules, and "RegisterFSRoot"
// (telling the user to restart the device when it was written).
void applyAddIns(ui::WindowHandle owner, const SheetState& state);

// The sheet's own pages, in order: general, browser, files, viewer, add-ins.
[[nodiscard]] std::vector<ui::PropertySheetPage> optionPages(SheetState& state);

}  // namespace zavro::explorer
