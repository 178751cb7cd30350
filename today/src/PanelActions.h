#pragma once

#include "platform/base/WString.h"

// What taps on the panel start: the explorer on a folder, the power and control-panel pages, and
// shortcuts. Each answers whether something was started.
namespace zavro::today {

// The explorer: "\Explorer.exe" in the "InstallDir" of "Software\Apps\Zavro Explorer" (or of
// "Software\Apps\Zavro Explorer 2003"), else the installation's own "\Windows\Explorer.exe", else
// the platform's "fexplore.exe".
[[nodiscard]] WString explorerProgram();

bool openFolder(WStringView folder);
// The power settings: the power programs of \Windows in order, then their control-panel files,
// then the control-panel page the device's maker text picks.
bool openPowerSettings();
// "CtlPnl.exe" with a control-panel argument ("cplmain.cpl 4,0").
bool openControlPanel(WStringView argument);
// A shortcut: a folder opens in the explorer, a ".lnk" file starts its target, a program starts,
// anything else opens with the desktop's handler. A relative path is taken from the root.
bool launchShortcut(WStringView path);
// "WebInstaller.exe" of the explorer's folder, else of \Windows, with "-app=Today -skins".
bool startSkinDownload();

}  // namespace zavro::today
