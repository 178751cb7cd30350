#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "FindRecord.h"
#include "core/ShellListView.h"
#include "platform/ui/Types.h"

// What the Find sheet works on while it is open, and the search it runs. The search runs on the
// window's thread and lets pending messages through every 350 ms, so the sheet keeps answering;
// whatever those messages ask (stop, close, open a hit) is noted here and done once the walk has
// unwound, never from inside it.
namespace zavro::explorer {

// What the main window does once the sheet is gone: open a hit the user tapped, or show the
// hits in its list under the folder searched (`path`).
struct FindOutcome {
    WString path;
    bool folder = false;
    std::vector<WString> shownHits;  // full paths
};

struct ListDestroyer {
    void operator()(ZShellListView* list) const noexcept { list->Destroy(); }
};

class FindSession {
public:
    FindSession(WString settingsKey, WString startFolder);

    // The search page's controls, once it is made.
    bool attachResults(ui::WindowHandle page);
    void detachResults() noexcept;

    // Starts a search with what the pages show (Find while searching stops it instead).
    void findPressed();
    // Asks the sheet to close with a result; while a search runs, once it has unwound.
    void requestClose(std::optional<FindOutcome> outcome);
    // "Отобразить на панели": the hits go to the main window's list by their paths, since the
    // list that holds them goes with the sheet; with none it beeps.
    void showInPanel();
    [[nodiscard]] bool searching() const noexcept { return m_searching; }

    [[nodiscard]] FindRecord& record() noexcept { return m_record; }
    [[nodiscard]] FindSwitches& switches() noexcept { return m_switches; }
    [[nodiscard]] const std::vector<WString>& filterHistory() const noexcept {
        return m_filterHistory;
    }
    [[nodiscard]] const WString& startFolder() const noexcept { return m_startFolder; }
    [[nodiscard]] const std::optional<FindOutcome>& outcome() const noexcept { return m_outcome; }
    [[nodiscard]] std::uint64_t hitCount() const noexcept { return m_hits; }

    ZShellListView* list() noexcept { return m_list.get(); }
    ui::WindowHandle searchPage = ui::kNoWindow;
    ui::WindowHandle advancedPage = ui::kNoWindow;
    ui::WindowHandle sheet = ui::kNoWindow;

private:
    void run();
    void addHit(const WString& path);
    [[nodiscard]] bool keepGoing();
    void setSearchingLook(bool searching);
    void closeSheet();

    WString m_settingsKey;
    WString m_startFolder;
    FindRecord m_record;
    FindSwitches m_switches;
    std::vector<WString> m_filterHistory;
    std::unique_ptr<ZShellListView, ListDestroyer> m_list;
    ui::WindowHandle m_listWindow = ui::kNoWindow;
    std::uint64_t m_hits = 0;
    bool m_searching = false;
    bool m_stop = false;
    bool m_closePending = false;
    bool m_closePosted = false;
    std::uint32_t m_lastPump = 0;
    std::optional<FindOutcome> m_outcome;
};

}  // namespace zavro::explorer
