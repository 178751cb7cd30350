/*
 * Holds the state the Find sheet's pages share and runs the search on the window's own thread. The
 * search page attaches its controls and the list of hits; run saves the record and the filter
 * history, then walks the folder, feeding each hit into the list through addHit and letting
 * messages through in keepGoing. While the walk runs, Find, Ok, Cancel and taps only set m_stop,
 * m_closePending or m_outcome, which keepGoing and run act on after the walk unwinds. closeSheet
 * posts the sheet's Ok at most once per session.
 */
#include "FindSession.h"

#include "FindHistory.h"
#include "FindIds.h"
#include "FindPages.h"
#include "ItemText.h"
#include "core/ItemPath.h"
#include "find/FileSearch.h"
#include "platform/sys/Time.h"
#include "platform/text/Format.h"
#include "platform/ui/Beep.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/SystemMetrics.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

namespace lv = ui::listview;
using namespace findui;

// How long the walk may keep the window from its messages.
constexpr std::uint32_t kPumpInterval = 350;

void fillCombo(ui::WindowHandle combo, const std::vector<WString>& entries) {
    ui::sendMessage(combo, ui::combobox::msg::ResetContent);
    for (const WString& entry : entries)
        ui::sendMessage(combo, ui::combobox::msg::AddString, 0,
                        reinterpret_cast<ui::LParam>(entry.c_str()));
}

}  // namespace

FindSession::FindSession(WString settingsKey, WString startFolder)
    : m_settingsKey(std::move(settingsKey)),
      m_startFolder(std::move(startFolder)),
      m_record(loadFindRecord(m_settingsKey)),
      m_filterHistory(loadFilterHistory(m_settingsKey)) {
    // The start folder replaces any stored search path, so the stored one never reaches a search.
    m_record.searchPath = m_startFolder;
}

// The filter box is filled before the list is made, so it works even when no list can be had. If
// the list is made but cannot attach, m_list stays set with no window, and addHit then drops every
// hit.
bool FindSession::attachResults(ui::WindowHandle page) {
    searchPage = page;
    const ui::WindowHandle filter = ui::getDialogItem(page, ctl::Filter);
    ui::sendMessage(filter, ui::combobox::msg::LimitText, kMaxFindPath);
    fillCombo(filter, m_filterHistory);
    ui::setWindowText(filter, m_record.filter);
    ui::setDialogItemText(page, ctl::FolderBar, m_startFolder);

    ZShellListView* list = nullptr;
    ZShellGetListView(&list);
    if (!list)
        return false;
    m_list.reset(list);
    m_listWindow = list->Attach(ui::getDialogItem(page, ctl::Results));
    if (m_listWindow == ui::kNoWindow)
        return false;
    ui::sendMessage(m_listWindow, core::shelllist::msg::SetDeviceImages);
    ui::sendMessage(m_listWindow, lv::msg::SetExtendedStyle, lv::lvsex::FullRowSelect,
                    lv::lvsex::FullRowSelect);
    // Each column half of the list, less its borders and the scroll bar.
    const ui::Rect client = ui::clientRect(m_listWindow);
    // Example: a client width of 480, border 1 and scroll bar 13 gives (480 - 2 - 13) / 2 = 232
    // pixels per column.
    const int width = (client.right - client.left - 2 * ui::systemMetric(ui::Metric::BorderWidth) -
                       ui::systemMetric(ui::Metric::ScrollBarWidth)) /
                      2;
    const WString name = support::loadText(strings::ColumnName);
    const WString folder = support::loadText(strings::ColumnFolder);
    list->InsertColumn(0, shell::itemText::NameWithExtension, lv::lvcfmt::Left, width,
                       name.c_str());
    list->InsertColumn(1, shell::itemText::ParentPath, lv::lvcfmt::Left, width, folder.c_str());
    return true;
}

void FindSession::detachResults() noexcept {
    // A walk still running has nowhere left to put its hits.
    m_stop = true;
    m_list.reset();
    m_listWindow = ui::kNoWindow;
}

void FindSession::findPressed() {
    // A Find press reaches here during a walk only through the messages keepGoing pumps, and then
    // it just stops the walk.
    if (m_searching) {
        m_stop = true;
        return;
    }
    run();
}

void FindSession::requestClose(std::optional<FindOutcome> outcome) {
    // The first outcome wins: a later one never replaces it, and a request without one never
    // clears it.
    if (outcome && !m_outcome)
        m_outcome = std::move(outcome);
    if (m_searching) {
        m_stop = true;
        m_closePending = true;
        return;
    }
    closeSheet();
}

void FindSession::showInPanel() {
    // It beeps while searching, with no list, or with an empty list.
    if (m_searching || !m_list || !m_list->GetItem(0)) {
        ui::beep();
        return;
    }
    // The outcome names the searched folder as a folder, with every hit's full path in list order.
    FindOutcome outcome{m_record.searchPath, true, {}};
    for (int index = 0; const Pidl* item = m_list->GetItem(index); ++index)
        outcome.shownHits.push_back(itemText(item, shell::itemText::FullPath));
    requestClose(std::move(outcome));
}

void FindSession::closeSheet() {
    m_closePending = false;
    // A tap and the activation that follows it ask twice; the sheet closes once.
    if (m_closePosted)
        return;
    // Once set, this flag is never cleared, so any later request for this session posts nothing.
    m_closePosted = true;
    // Posted, so that the sheet closes from its own loop and not from a handler of its pages.
    ui::postMessage(sheet, ui::psm::PressButton, ui::psbtn::Ok);
}

void FindSession::run() {
    // Needs an attached search page and list; without them a Find press does nothing.
    if (searchPage == ui::kNoWindow || !m_list)
        return;
    const WString shown = ui::getDialogItemText(searchPage, ctl::FolderBar);
    // An empty folder bar searches from the root "\".
    const WString folder = shown.empty() ? WString(u"\\") : shown;
    m_record.filter = ui::getDialogItemText(searchPage, ctl::Filter).substr(0, kMaxFindPath);
    m_record.searchPath = folder;
    // The advanced page's controls are read only if that page has been made.
    if (advancedPage != ui::kNoWindow)
        takeAdvancedPage(advancedPage, *this);
    saveFindRecord(m_settingsKey, m_record);
    rememberFilter(m_filterHistory, m_record.filter);
    saveFilterHistory(m_settingsKey, m_filterHistory);
    const ui::WindowHandle filter = ui::getDialogItem(searchPage, ctl::Filter);
    fillCombo(filter, m_filterHistory);
    ui::setWindowText(filter, m_record.filter);

    (void)m_list->Fill(nullptr, 0, 0, nullptr, nullptr);
    ui::setDialogItemText(searchPage, ctl::Status, {});
    // The criteria come from the record and the switches, timed at this moment.
    const find::FindCriteria criteria = criteriaFor(m_record, m_switches, sys::currentFileTime());
    find::SearchCallbacks callbacks;
    callbacks.hit = [this](const WString& path, const fs::FindData&) {
        addHit(path);
        return keepGoing();
    };
    callbacks.entering = [this](const WString& path) {
        ui::setDialogItemText(searchPage, ctl::Status, path);
    };
    // The engine asks here between steps; true once keepGoing says stop.
    callbacks.stopped = [this] { return !keepGoing(); };
    callbacks.describeHits = false;

    {
        // The wait cursor lasts just for the walk, and m_searching is cleared in the same scope.
        // m_lastPump starts one interval back so the first keepGoing pumps at once: at tick 1000
        // it is 650, and 1000 - 650 = 350 meets the interval.
        const ui::WaitCursor wait;
        m_hits = 0;
        m_stop = false;
        m_searching = true;
        m_lastPump = sys::tickCount() - kPumpInterval;
        setSearchingLook(true);
        (void)find::searchFolder(folder, criteria, callbacks);
        m_searching = false;
    }
    // Messages pumped during the walk may have destroyed the page, and then nothing more of it is
    // touched.
    if (!ui::isWindow(searchPage))
        return;
    setSearchingLook(false);
    // Example: 12 hits show "12 " followed by the loaded found-files text and a full stop.
    ui::setDialogItemText(searchPage, ctl::Status,
                          text::format(u"%d %s.", m_hits, support::loadText(strings::FilesFound)));
    // A close asked for during the walk is carried out only now.
    if (m_closePending)
        closeSheet();
}

void FindSession::addHit(const WString& path) {
    if (m_listWindow == ui::kNoWindow)
        return;
    // A path that gives no item is skipped and not counted; the item's ownership passes to the
    // list through release.
    core::ItemPtr item = core::itemOfPath(path);
    if (!item)
        return;
    ui::sendMessage(m_listWindow, core::shelllist::msg::AddItem, 1,
                    reinterpret_cast<ui::LParam>(item.release()));
    ++m_hits;
}

bool FindSession::keepGoing() {
    if (m_stop)
        return false;
    const std::uint32_t now = sys::tickCount();
    // Unsigned subtraction keeps the test right when the tick count wraps: a last pump at
    // 0xFFFFFF00 and now 0x00000100 gives 0x200, or 512 ms.
    if (now - m_lastPump >= kPumpInterval) {
        m_lastPump = now;
        // A quit message stays queued for the outer loop; the walk ends first.
        if (!ui::pumpPendingMessages())
            m_stop = true;
        // Read again after pumping so time spent in the handlers does not count toward the next
        // interval.
        m_lastPump = sys::tickCount();
    }
    return !m_stop;
}

void FindSession::setSearchingLook(bool searching) {
    const WString label = support::loadText(searching ? strings::Stop : strings::FindButton);
    for (const auto& [page, button] :
         {std::pair{searchPage, ctl::Find}, std::pair{advancedPage, ctl::AdvancedFind}}) {
        if (page != ui::kNoWindow)
            ui::setDialogItemText(page, button, label);
    }
    ui::enableWindow(ui::getDialogItem(searchPage, ctl::FindText), !searching);
    // Show-in-panel is enabled only when no search runs and the last one found at least one hit.
    ui::enableWindow(ui::getDialogItem(searchPage, ctl::ShowInPanel), !searching && m_hits > 0);
}

}  // namespace zavro::explorer
