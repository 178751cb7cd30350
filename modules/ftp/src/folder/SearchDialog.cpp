/*
 * Runs the FTP search as a two-page property sheet. Both pages share one SearchSession on
 * showSearch's stack, which reaches them through each page's lParam and is kept by attachSession
 * in the page's window data. Find reads the fields, and the advanced page when it exists, saves
 * the settings, resolves the start folder to a connected remote folder, and runs searchRemote
 * synchronously. The search callbacks add rows, record hit paths and, at most every 350 ms, pump
 * pending messages so that Stop and closing are handled during the walk. Afterwards the hits go to
 * the owner window, and the sheet is closed by posting an OK press. A close asked for during a
 * walk is held back and repeated once the walk returns.
 */
#include "SearchDialog.h"

#include <memory>
#include <utility>
#include <vector>

#include "FtpFolder.h"
#include "FtpItem.h"
#include "FtpResources.h"
#include "SearchSession.h"
#include "core/FileOperationObject.h"
#include "core/ItemPath.h"
#include "platform/sys/Time.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::ftpsites {

namespace {

namespace c = ids::control;
namespace lv = ui::listview;

// How often a running search looks at the window (and its Stop button).
constexpr std::uint32_t kStopCheckMs = 350;

// Preset patterns offered in the pattern box; the box's own text is then set from the saved
// filter.
constexpr WStringView kFilters[] = {
    u"*.*", u"*.exe", u"*.zip", u"*.psw;*.pwi;*.pxt", u"*.jpg;*.gif;*.bmp;*.2bp", u"*.mp3"};

// column.text points into the local text, which lives until the synchronous InsertColumn send
// returns.
void addColumn(ui::WindowHandle list, int index, std::uint32_t title, int width) {
    WString text = support::loadText(title);
    lv::Column column;
    column.mask = lv::lvcf::Text | lv::lvcf::Width | lv::lvcf::Format;
    column.width = width;
    column.text = text.data();
    ui::sendMessage(list, lv::msg::InsertColumn, static_cast<ui::WParam>(index),
                    reinterpret_cast<ui::LParam>(&column));
}

// The name is inserted at the end, and the folder is set at the index InsertItem returns rather
// than at row. The strings are copied because the list item records take non-const pointers.
void addRow(ui::WindowHandle list, const WString& name, const WString& folder) {
    const auto row = ui::sendMessage(list, lv::msg::GetItemCount);
    WString first = name;
    lv::Item item;
    item.mask = lv::lvif::Text;
    item.item = static_cast<int>(row);
    item.text = first.data();
    const auto at =
        ui::sendMessage(list, lv::msg::InsertItem, 0, reinterpret_cast<ui::LParam>(&item));
    WString second = folder;
    lv::Item sub;
    sub.subItem = 1;
    sub.text = second.data();
    ui::sendMessage(list, lv::msg::SetItemText, static_cast<ui::WParam>(at),
                    reinterpret_cast<ui::LParam>(&sub));
}

void showCount(ui::WindowHandle dialog, std::uint64_t count) {
    ui::setDialogItemText(
        dialog, c::SearchStatus,
        text::format(u"%d %s.", static_cast<long long>(count), support::loadText(ids::FilesFound)));
}

void init(ui::WindowHandle page, const SearchSession& session) {
    for (const WStringView filter : kFilters) {
        const WString text(filter);
        ui::sendDialogItemMessage(page, c::SearchPattern, ui::combobox::msg::AddString, 0,
                                  reinterpret_cast<ui::LParam>(text.c_str()));
    }
    ui::setDialogItemText(page, c::SearchPattern, session.settings.filter);
    ui::setDialogItemText(page, c::SearchFolder, session.settings.startFolder);
    const ui::WindowHandle list = ui::getDialogItem(page, c::SearchResults);
    addColumn(list, 0, ids::column::Name, 140);
    addColumn(list, 1, ids::FolderColumn, 180);
}

// The Find button doubles as Stop. Show in panel is enabled only while idle and only when there
// are hits.
void setRunning(ui::WindowHandle page, SearchSession& session, bool running) {
    session.running = running;
    ui::setDialogItemText(page, c::SearchFind,
                          support::loadText(running ? ids::StopButton : ids::FindButton));
    ui::enableWindow(ui::getDialogItem(page, c::ShowInPanel), !running && !session.hits.empty());
}

void runSearch(ui::WindowHandle page, SearchSession& session) {
    SearchSettings& settings = session.settings;
    settings.filter = ui::getDialogItemText(page, c::SearchPattern);
    settings.startFolder = ui::getDialogItemText(page, c::SearchFolder);
    // Advanced settings are read only while that page's window exists; otherwise the loaded values
    // are used.
    if (session.advancedPage != ui::kNoWindow)
        takeAdvancedPage(session.advancedPage, settings);
    // Saved before the start folder is checked, so the settings persist even when the search
    // cannot start.
    settings.save();
    // The searched path and every stored hit start with a backslash. A hit is "\" + folder + "\" +
    // name.
    const WString searched = u"\\" + settings.startFolder;
    const core::ItemPtr start = core::itemOfPath(searched);
    // A site is chosen only when the path resolves to a remote FTP folder without the unsafeName
    // flag.
    ftp::FtpSite* site =
        start && isFtpItem(*start) && isRemoteFolder(*start) && !asFtp(*start).unsafeName
            ? siteOf(asFtp(*start))
            : nullptr;
    const auto remote = site ? remotePathOf(asFtp(*start)) : std::nullopt;
    // Any failure shows one message and leaves the earlier results and hits untouched.
    if (!site || !remote || !connectSite(*site)) {
        ui::messageBox(page, support::loadText(ids::SearchStartMissing),
                       support::loadText(ids::SearchTitle), ui::mb::Ok | ui::mb::IconExclamation);
        return;
    }
    const ui::WindowHandle list = ui::getDialogItem(page, c::SearchResults);
    // The list rows and hits are cleared together, so row numbers keep matching hit indexes.
    ui::sendMessage(list, lv::msg::DeleteAllItems);
    session.hits.clear();
    session.searchedFolder = searched;
    session.stopRequested = false;
    setRunning(page, session, true);
    std::uint32_t lastCheck = ui::tickCount();
    RemoteSearchCallbacks callbacks;
    // These lambdas capture locals by reference, which holds because searchRemote returns before
    // runSearch does.
    callbacks.hit = [&](const WString& name, const WString& folder) {
        addRow(list, name, folder);
        session.hits.push_back(u"\\" + folder + u"\\" + name);
        showCount(page, session.hits.size());
    };
    callbacks.entering = [&](const WString& folder) {
        ui::setDialogItemText(page, c::SearchStatus, folder);
    };
    // searchRemote polls this callback. Pumping at most every kStopCheckMs lets a Stop click or a
    // close reach searchPageProc re-entrantly and set stopRequested while the walk runs.
    callbacks.stopped = [&] {
        if (ui::tickCount() - lastCheck >= kStopCheckMs) {
            lastCheck = ui::tickCount();
            ui::pumpPendingMessages();
        }
        return session.stopRequested;
    };
    // Criteria are built against the current time, so "not older than" counts back from now.
    const find::FindCriteria criteria = settings.criteria(sys::currentFileTime());
    const std::uint64_t found = searchRemote(*site, *remote, settings.startFolder, criteria,
                                             settings.subfolders, callbacks);
    setRunning(page, session, false);
    showCount(page, found);
}

// Hands the hits to the main window's list and closes the sheet.
void showInPanel(SearchSession& session) {
    // Ignored while a search runs or when nothing was found.
    if (session.running || session.hits.empty())
        return;
    // The pointers point into session.hits, which stay unchanged during the synchronous send
    // below.
    std::vector<const char16_t*> paths;
    for (const WString& hit : session.hits)
        paths.push_back(hit.c_str());
    ZShellShowResultsRecord record;
    record.namespaceType = kNamespace;
    record.folder = session.searchedFolder.c_str();
    record.paths = paths.data();
    record.count = static_cast<std::uint32_t>(paths.size());
    ui::sendMessage(session.owner, core::ownerMessage::ShowResults, 0,
                    reinterpret_cast<ui::LParam>(&record));
    // Posted rather than sent, so the sheet closes only after this handler returns.
    ui::postMessage(session.sheet, ui::psm::PressButton, ui::psbtn::Ok);
}

// Opens a hit's folder in the owner window with the hit selected, and closes the sheet.
void showHit(SearchSession& session, int row) {
    // Row numbers match hit indexes because runSearch appends rows and hits together and clears
    // them together.
    if (session.running || row < 0 || static_cast<std::size_t>(row) >= session.hits.size())
        return;
    const WString& hit = session.hits[static_cast<std::size_t>(row)];
    // Every hit has a backslash, since it is built with one. For example, "\site\dir\a.txt" splits
    // into folder "\site\dir" and name "a.txt".
    const std::size_t slash = hit.rfind(u'\\');
    const WString folder = hit.substr(0, slash);
    const WString name = hit.substr(slash + 1);
    ZShellShowItemRecord record;
    record.folder = folder.c_str();
    record.name = name.c_str();
    record.namespaceType = kNamespace;
    ui::sendMessage(session.owner, core::ownerMessage::ShowItem, 0,
                    reinterpret_cast<ui::LParam>(&record));
    ui::postMessage(session.sheet, ui::psm::PressButton, ui::psbtn::Ok);
}

// Closing while the walk runs stops it first; the sheet closes once it has unwound.
bool answerSheetNotify(ui::WindowHandle page, SearchSession& session, ui::LParam lParam) {
    const auto* header = reinterpret_cast<const ui::NotifyHeader*>(lParam);
    // Other notifications are left to the default handling.
    if (header->code != ui::psn::Apply && header->code != ui::psn::QueryCancel)
        return false;
    if (session.running) {
        session.stopRequested = true;
        session.closeRequested = true;
    }
    // While running, Apply gets InvalidNoChangePage and QueryCancel gets 1, which both keep the
    // sheet open. When idle, 0 lets it close.
    const ui::LResult keep = header->code == ui::psn::Apply ? ui::pspret::InvalidNoChangePage : 1;
    // The answer goes through the window's message result, where the property sheet reads it.
    ui::setWindowLong(page, ui::wl::MessageResult, session.running ? keep : 0);
    return true;
}

}  // namespace

SearchSession& sessionOf(ui::WindowHandle page) noexcept {
    // Valid only after attachSession has stored the pointer for this page.
    return *reinterpret_cast<SearchSession*>(ui::getWindowLong(page, ui::wl::DialogUser));
}

SearchSession& attachSession(ui::WindowHandle page, ui::LParam pageRecord) noexcept {
    const auto* sheetPage = reinterpret_cast<const ui::PropertySheetPage*>(pageRecord);
    ui::setWindowLong(page, ui::wl::DialogUser, sheetPage->lParam);
    return sessionOf(page);
}

ui::LResult searchPageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                           ui::LParam lParam) noexcept {
    try {
        switch (message) {
            case ui::msg::InitDialog: {
                SearchSession& session = attachSession(page, lParam);
                // The sheet is the page's parent; it is the target of the posted OK presses.
                session.sheet = ui::getParent(page);
                init(page, session);
                return 1;
            }
            case ui::msg::Command:
                // Only button clicks are handled.
                if (ui::hiWord(wParam) != ui::button::notify::Clicked)
                    return 0;
                if (ui::loWord(wParam) == c::SearchFind) {
                    SearchSession& session = sessionOf(page);
                    // A click during a search arrives through the pump inside runSearch, so it
                    // only sets the stop flag instead of starting a nested search.
                    if (session.running)
                        session.stopRequested = true;
                    else
                        runSearch(page, session);
                    // Runs once runSearch has returned, so a close asked for during the walk is
                    // carried out only after the walk has unwound.
                    if (std::exchange(session.closeRequested, false))
                        ui::postMessage(session.sheet, ui::psm::PressButton, ui::psbtn::Ok);
                    return 1;
                }
                if (ui::loWord(wParam) == c::ShowInPanel) {
                    showInPanel(sessionOf(page));
                    return 1;
                }
                return 0;
            case ui::msg::Notify: {
                const auto* header = reinterpret_cast<const ui::NotifyHeader*>(lParam);
                // A double tap on a hit, or Return.
                if (header->idFrom == static_cast<std::uintptr_t>(c::SearchResults) &&
                    header->code == lv::lvn::ItemActivate) {
                    // The activated row is turned into a hit index by showHit.
                    showHit(sessionOf(page),
                            reinterpret_cast<const lv::ActivateNotify*>(lParam)->list.item);
                    return 1;
                }
                // Apply and QueryCancel are handled here; anything else returns 0.
                return answerSheetNotify(page, sessionOf(page), lParam) ? 1 : 0;
            }
            default:
                return 0;
        }
    } catch (...) {
        return 0;
    }
}

void showSearch(ui::WindowHandle owner, WStringView startFolder) noexcept {
    try {
        // The session outlives the modal propertySheet call, so every page's pointer to it stays
        // valid.
        SearchSession session;
        session.settings = SearchSettings::load();
        // An empty startFolder keeps the folder from the loaded settings.
        if (!startFolder.empty())
            session.settings.startFolder = WString(startFolder);
        session.owner = owner;
        const auto page = [&](std::uint32_t templateId, ui::DialogProc proc) {
            ui::PropertySheetPage made;
            made.module = &support::textModule();
            made.templateId = templateId;
            made.proc = proc;
            made.lParam = reinterpret_cast<ui::LParam>(&session);
            return made;
        };
        ui::PropertySheetHeader header;
        header.owner = owner;
        header.caption = support::loadText(ids::SearchTitle);
        // The search page comes first and the advanced page second; both get the same session.
        header.pages = {page(ids::dialog::Search, &searchPageProc),
                        page(ids::dialog::SearchMore, &advancedPageProc)};
        (void)ui::propertySheet(header);
    } catch (...) {}
}

}  // namespace zavro::ftpsites
