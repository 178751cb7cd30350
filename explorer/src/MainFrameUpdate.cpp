// The main frame's update command: the update program beside this one, asked for this program's
// updates.

#include <vector>

#include "ExplorerIds.h"
#include "MainFrame.h"
#include "platform/fs/DevicePath.h"
#include "platform/sys/OpenItem.h"
#include "platform/text/Format.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

constexpr WStringView kUpdater = u"WebInstaller.exe";
// The version the update list compares with.
constexpr int kUpdateVersion = 531;

}  // namespace

WString MainFrame::updaterPath() {
    const WString own = support::ownFileName();
    // Deliverables are installed together in \Windows.
    return fs::joinPath(own.empty() ? WString(u"\\Windows") : fs::parentPath(own), kUpdater);
}

void MainFrame::downloadUpdate() {
    const std::vector<WString> args = {
        u"-app=Explorer",
        u"-lang=" + support::loadText(strings::LanguageName),
        u"-version=" + WString(text::format(u"%d", kUpdateVersion)),
        u"-showall",
        u"-OEM",
    };
    (void)sys::startInstalledProgram(updaterPath(), args);
}

}  // namespace zavro::explorer
