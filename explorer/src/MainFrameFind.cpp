// The Find command of the main frame.

#include "FindSheet.h"
#include "MainFrame.h"
#include "platform/fs/DevicePath.h"

namespace zavro::explorer {

void MainFrame::showFind() {
    std::optional<FindOutcome> outcome;
    {
        const BusyScope busy(*this);
        outcome = runFindSheet(m_window, m_app.settingsKey, nearestExistingFolder(m_currentPath));
    }
    if (!outcome || outcome->path.empty())
        return;
    if (!outcome->shownHits.empty()) {
        showSearchResults(outcome->path, outcome->shownHits);
        return;
    }
    if (outcome->folder) {
        openPath(outcome->path);
        return;
    }
    // A file is shown selected in its folder.
    openPath(fs::parentPath(outcome->path), fs::pathName(outcome->path));
}

}  // namespace zavro::explorer
