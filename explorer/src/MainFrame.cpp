/*
 * Registers and creates the main window, tracks busy periods, answers the core's file-operation
 * questions and dispatches window messages. create attaches a new MainFrame to the window as its
 * state, and frameProc routes each message to handle once MainFrame::of finds that state.
 * BusyScope raises a counter; requests that arrive while it is above zero (exit, rotation, refill,
 * handed-over folder, asked item, search results) are stored as flags or optionals. endBusy
 * replays them when the outermost scope ends. The handlers that handle calls live in the frame's
 * other source files.
 */
#include "MainFrame.h"

#include "ConfirmDialog.h"
#include "ExplorerIds.h"
#include "SingleInstance.h"
#include "core/FileOperationObject.h"
#include "core/ShellMalloc.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowClass.h"
#include "support/Messages.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

// Only the low word of Activate's wParam decides activity: zero means the window lost activation.
constexpr std::uint32_t kActiveMask = 0xFFFF;

// Messages that arrive before the frame is attached, such as those sent while createWindow runs,
// go to the default procedure.
ui::LResult frameProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) {
    if (MainFrame* frame = MainFrame::of(window))
        return frame->handle(message, wParam, lParam);
    return ui::defWindowProc(window, message, wParam, lParam);
}

// Shown without an owner, because the frame's window is destroyed right after.
void reportMissingCore() {
    ui::messageBox(ui::kNoWindow, support::loadText(strings::CoreMissing),
                   support::loadText(strings::ErrorCaption), ui::mb::IconHand | ui::mb::Topmost);
}

}  // namespace

// The frame is attached before its views are made, so notifications sent by the child controls
// during createViews already reach it. On failure, destroying the window also disposes of the
// frame it owns.
ui::WindowHandle MainFrame::create(const AppDescriptor& app, WString startPath,
                                   WString selectName) {
    if (!ui::isClassRegistered(app.className))
        ui::registerClass({WString(app.className), &frameProc, ui::cs::HRedraw | ui::cs::VRedraw,
                           0, ui::Brush::solid(ui::rgb(255, 255, 255))});
    const ui::WindowHandle window =
        ui::createWindow({.className = app.className,
                          .text = support::loadText(app.titleId),
                          .style = ui::style::Overlapped | ui::style::ClipChildren,
                          .rect = ui::workArea()});
    if (window == ui::kNoWindow)
        return ui::kNoWindow;
    auto owned = std::make_unique<MainFrame>(app, window);
    MainFrame& frame = *owned;
    ui::setWindowState(window, std::move(owned));
    // A start path overrides the folder stored in the options.
    if (!startPath.empty())
        frame.m_options.openFolder = std::move(startPath);
    frame.m_startSelection = std::move(selectName);
    if (!frame.createViews() || !frame.loadRoots()) {
        reportMissingCore();
        ui::destroyWindow(window);
        return ui::kNoWindow;
    }
    // Roots that allow only the details view force ViewDetails. Otherwise the stored column style
    // is an offset from it, e.g. style 2 gives ViewDetails + 2.
    frame.applyViewStyle(frame.m_currentRoot && frame.m_currentRoot->record.detailedViewOnly
                             ? command::ViewDetails
                             : command::ViewDetails + static_cast<int>(
                                                          frame.m_options.view.columnStyle));
    frame.applyFont();
    frame.relayout();
    ui::showWindow(window, ui::sw::Show);
    ui::setForegroundWindow(window);
    ui::setFocus(frame.m_options.view.showTree && frame.m_treeHadFocus ? frame.m_treeWindow
                                                                      : frame.m_listWindow);
    ui::setTimer(window, timer::Refresh, timer::kRefreshMs);
    frame.startWatching();
    // The first folder is opened through the queue after the window is shown. OpenFolder with
    // kOpenStartPath opens the options' folder and uses up m_startSelection.
    ui::postMessage(window, msg::OpenFolder, kOpenStartPath);
    return window;
}

MainFrame* MainFrame::of(ui::WindowHandle window) noexcept {
    return ui::stateOf<MainFrame>(window);
}

MainFrame::MainFrame(const AppDescriptor& app, ui::WindowHandle window)
    : m_app(app),
      m_window(window),
      m_orientation(ui::orientation()),
      m_options(loadOptions(app.settingsKey, m_orientation)),
      m_filter(loadFileFilter(app.settingsKey)),
      m_confirm(loadFileConfirm(app.settingsKey)) {}

// The settings are written back when the window is destroyed (msg::Destroy), however it was
// closed; a frame that outlives its window system (a program ended by --screenshot) touches none
// of it.
MainFrame::~MainFrame() = default;

// Scopes may nest; only the outermost one's end triggers the pending work.
MainFrame::BusyScope::BusyScope(MainFrame& frame) noexcept : m_frame(frame) {
    ++m_frame.m_busy;
}

MainFrame::BusyScope::~BusyScope() {
    m_frame.endBusy();
}

// Exit is posted and returns at once, so nothing else is replayed once closing is under way.
void MainFrame::endBusy() {
    if (--m_busy > 0)
        return;
    // What was asked for while the items were in use is done now, in the order it matters:
    // closing makes the rest moot.
    if (m_exitPending) {
        ui::postMessage(m_window, ui::msg::Command, command::Exit);
        return;
    }
    if (m_rotationPending) {
        m_rotationPending = false;
        onOrientationChange();
    }
    if (m_refillPending) {
        m_refillPending = false;
        fillList();
    }
    if (std::exchange(m_handOverPending, false))
        ui::postMessage(m_window, msg::OpenFolder, kOpenHandedOver);
    // Only messages are posted here. The optionals stay set until their handlers take them with
    // std::exchange, so a request arriving before then replaces the stored one.
    if (m_showPending)
        ui::postMessage(m_window, msg::ShowAskedItem);
    if (m_resultsPending)
        ui::postMessage(m_window, msg::ShowAskedResults);
}

// The stored confirmation settings may answer without a question; otherwise the user is asked.
// Null strings in the record become empty views. The "to all" answer is written back into the
// record for the caller.
ui::LResult MainFrame::onConfirm(ZShellConfirmRecord& record) {
    auto reply = replyWithoutAsking(record.kind, m_confirm);
    if (!reply) {
        const WStringView path = record.path ? WStringView(record.path) : WStringView();
        const WStringView source = record.second ? WStringView(record.second) : WStringView();
        reply = replyFor(askFileConfirmation(m_window, record.kind, path, source), record.kind);
    }
    record.toAll = reply->toAll;
    return reply->proceed ? 1 : 0;
}

ui::LResult MainFrame::handle(std::uint32_t message, ui::WParam wParam, ui::LParam lParam) {
    switch (message) {
        case ui::msg::Notify:
            return onNotify(reinterpret_cast<ui::NotifyHeader*>(lParam));
        case ui::msg::Command:
            // Only the low word of wParam carries the command id.
            runCommand(static_cast<int>(wParam & 0xFFFF));
            return 0;
        case ui::msg::Close:
            runCommand(command::Exit);
            return 0;
        case ui::msg::Size:
        case ui::msg::SettingChange:
            // A size or settings change that flips the orientation rebuilds for it; any other only
            // lays the window out again.
            if (ui::orientation() != m_orientation)
                onOrientationChange();
            else
                relayout();
            return 0;
        case ui::msg::Activate:
            m_active = (wParam & kActiveMask) != 0;
            if (m_active) {
                ui::setTimer(m_window, timer::Refresh, timer::kRefreshMs);
                ui::setFocus(m_options.view.showTree && m_treeHadFocus ? m_treeWindow
                                                                     : m_listWindow);
            } else {
                ui::killTimer(m_window, timer::Refresh);
            }
            return 0;
        case ui::msg::Timer:
            // The refresh timer is also killed on deactivation, so stale timer messages are
            // ignored while inactive.
            if (wParam == timer::Refresh && m_active)
                carryOutRefreshes();
            else if (wParam == timer::DragExpand)
                onDragTimer();
            return 0;
        case ui::msg::ContextMenu:
            onContextRequest(static_cast<ui::WindowHandle>(wParam), ui::pointFromLParam(lParam));
            return 0;
        case ui::msg::InitMenuPopup:
            onInitMenu(static_cast<ui::MenuHandle>(wParam));
            return 0;
        case ui::msg::KeyDown:
            // Returns 0 when onKey handled the key, and 1 otherwise.
            return onKey(static_cast<std::uint32_t>(wParam)) ? 0 : 1;
        case ui::msg::LButtonDown:
            onPenDown(ui::pointFromLParam(lParam));
            return 0;
        case ui::msg::MouseMove:
            onPenMove(ui::pointFromLParam(lParam));
            return 0;
        case ui::msg::LButtonUp:
            onPenUp(ui::pointFromLParam(lParam));
            return 0;
        case ui::msg::Paint:
            paintBookmarkStrip();
            return 0;
        case msg::OpenFolder:
            // A folder handed over by another start waits while busy. When free, the path is read
            // from the settings, and nothing happens if none is stored.
            if (wParam == kOpenHandedOver && isBusy()) {
                // Another start's folder opens once the items in use are let go.
                m_handOverPending = true;
            } else if (wParam == kOpenHandedOver) {
                if (auto path = loadHandedOverPath(m_app.settingsKey))
                    openPath(*path);
            } else {
                openPath(m_options.openFolder, std::exchange(m_startSelection, WString()));
            }
            return 0;
        case msg::ShowAskedItem:
            if (auto shown = std::exchange(m_showPending, std::nullopt))
                openPath(shown->folder, shown->name, shown->namespaceType);
            return 0;
        case msg::ShowAskedResults:
            if (auto results = std::exchange(m_resultsPending, std::nullopt))
                showSearchResults(results->folder, results->paths, results->namespaceType);
            return 0;
        case core::ownerMessage::ShowResults:
            // The hits are copied into an owned vector, so they outlive the sender's record while
            // they wait. A null paths pointer is accepted only with a count of 0.
            if (const auto* record = reinterpret_cast<const ZShellShowResultsRecord*>(lParam);
                record && record->folder && (record->paths || record->count == 0)) {
                HandedResults results{record->folder,
                                      {record->paths, record->paths + record->count},
                                      record->namespaceType};
                if (isBusy())
                    m_resultsPending = std::move(results);
                else
                    showSearchResults(results.folder, results.paths, results.namespaceType);
            }
            return 0;
        // Reads the tree's selection again instead of using a stored item pointer.
        case msg::OpenTreeSelection:
            // The renamed node's item may have been made anew: the folder is taken again.
            onTreeSelection(nodeItem(selectedNode()));
            return 0;
        case core::ownerMessage::Confirm:
            return onConfirm(*reinterpret_cast<ZShellConfirmRecord*>(lParam));
        case core::ownerMessage::ShowItem:
            if (const auto* record = reinterpret_cast<const ZShellShowItemRecord*>(lParam);
                record && record->folder) {
                // namespaceType is read only when the record's declared size covers the whole
                // structure; shorter records get 0. A null name becomes empty.
                AskedItem asked{record->folder, record->name ? record->name : u"",
                                record->size >= sizeof(ZShellShowItemRecord)
                                    ? record->namespaceType
                                    : 0};
                if (isBusy())
                    m_showPending = std::move(asked);
                else
                    openPath(asked.folder, asked.name, asked.namespaceType);
            }
            return 0;
        case msg::ShellChange:
            onFolderChanges();
            return 0;
        case core::ownerMessage::Changed:
            // A null change record is ignored.
            if (lParam)
                onChangeRecord(*reinterpret_cast<const ZShellChangeRecord*>(lParam));
            return 0;
        // Views go first, then the quit message ends the message loop. The settings are written
        // back here, however the window was closed.
        case ui::msg::Destroy:
            destroyViews();
            ui::postQuitMessage(0);
            return 0;
        default:
            return ui::defWindowProc(m_window, message, wParam, lParam);
    }
}

}  // namespace zavro::explorer
