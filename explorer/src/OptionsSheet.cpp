// The options sheet of the main frame, and applying what it changed.

#include <algorithm>

#include "ExplorerIds.h"
#include "MainFrame.h"
#include "OptionsPages.h"
#include "core/ObjectPtr.h"
#include "core/PropertyPages.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "support/Messages.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

using PageProviderPtr = core::ObjectPtr<ZShellPageProvider>;

}  // namespace

// Copies the frame's options, filter and confirmations into a local SheetState and runs the sheet
// on that copy. The frame's own records change only when the sheet returns 1 and the frame window
// still exists; then applyAddIns and applyOptions run. m_sheetState points at the local only while
// the sheet runs.
void MainFrame::showOptions() {
    SheetState state;
    state.options = m_options;
    state.filter = m_filter;
    state.confirm = m_confirm;
    m_sheetState = &state;
    ui::PropertySheetHeader header;
    header.owner = m_window;
    header.caption = support::loadText(strings::OptionsTitle);
    header.pages = optionPages(state);
    // Pages that the roots' folders offer follow the sheet's own.
    std::vector<PageProviderPtr> providers;
    std::vector<WString> titles;
    for (RootEntry& root : m_roots) {
        if (!root.item || !root.item->folder)
            continue;
        // The provider is asked for the pages of this one root item.
        Pidl* items[] = {root.item};
        auto provider = core::createItemObject<ZShellPageProvider>(
            *root.item->folder, m_window, items, shell::object::PropertyPages);
        // Roots of one folder kind share a provider (the file system's device and network
        // roots both hand their requests to the archive module): its pages come once.
        const bool known = std::any_of(providers.begin(), providers.end(),
                                       [&](const PageProviderPtr& p) { return p == provider; });
        // A folder that offers no page provider gives null and is skipped. A provider already met
        // is skipped too, so its pages are not added twice.
        if (!provider || known)
            continue;
        ZShellPageRecord record;
        // Pages are asked for by index until the provider returns nonzero or the index passes
        // kPageIndexMask. For example, a provider with two pages answers 0 for indexes 0 and 1 and
        // nonzero for 2, which adds two pages.
        for (std::uint32_t index = 0;
             index <= core::kPageIndexMask &&
             provider->AddPropertyPage(m_window, index, &record) == 0;
             ++index) {
            ui::PropertySheetPage page;
            page.module = record.module;
            page.templateId = record.templateId;
            page.proc = record.procedure;
            page.lParam = record.lParam;
            // The title is taken only when the flag is set and the pointer is non-null; otherwise
            // page.title stays as constructed.
            if ((record.flags & core::kPageHasTitle) && record.title)
                page.title = record.title;
            header.pages.push_back(std::move(page));
            // Cleared before the next index so that a field the provider leaves unset does not
            // carry over from the previous page.
            record = ZShellPageRecord{};
        }
        // Kept in providers, which lives until this call returns and so past the sheet; later
        // roots are compared against it.
        providers.push_back(std::move(provider));
    }
    header.menuBar = [this](ui::WindowHandle sheet) {
        // Records the sheet's window for the frame while the sheet is open; it is cleared again
        // once the sheet returns.
        m_sheetWindow = sheet;
        const ui::MenuHandle bar = ui::createMenu();
        const ui::MenuHandle reset = ui::createPopupMenu();
        ui::appendMenu(reset, ui::mf::String, strings::ResetDefaults,
                       support::loadText(strings::ResetDefaults));
        ui::appendMenu(bar, ui::mf::Popup, static_cast<std::uintptr_t>(reset),
                       support::loadText(strings::ResetButton));
        return bar;
    };
    // Captures the local state by reference, which stays valid because the sheet runs and ends
    // within this call.
    header.onCommand = [&state](ui::WindowHandle sheet, int command) {
        if (command != static_cast<int>(strings::ResetDefaults))
            return;
        // The confirmations stay as they are; everything else goes back to its defaults.
        const Options defaults = Options::defaults(ui::orientation());
        state.options = defaults;
        state.filter = FileFilter{};
        state.reset = true;
        // The pages are first made to show the defaults, and then OK is pressed. The sheet closes
        // as if accepted, and the reset is applied with state.reset set.
        ui::sendMessage(sheet, ui::psm::QuerySiblings);
        ui::sendMessage(sheet, ui::psm::PressButton, ui::psbtn::Ok);
    };
    std::intptr_t result = 0;
    {
        const BusyScope busy(*this);
        result = ui::propertySheet(header);
    }
    // Cleared before any early return, because the state it pointed at ends with this call.
    m_sheetState = nullptr;
    m_sheetWindow = ui::kNoWindow;
    // Any result but 1 leaves everything unchanged, as does a frame window that is gone by the
    // time the sheet returns.
    if (result != 1 || !ui::isWindow(m_window))
        return;
    applyAddIns(m_window, state);
    // Compared before applyOptions replaces m_options; applying first would make the internal-zip
    // check always equal.
    if (state.restartNeeded || state.options.internalZip != m_options.internalZip) {
        const int answer = ui::messageBox(m_window, support::loadText(strings::RestartNeeded),
                                          support::loadText(m_app.titleId), ui::mb::OkCancel);
        if (answer == ui::id::Ok)
            ui::postMessage(m_window, ui::msg::Command, command::Exit);
    }
    applyOptions(state.options, state.filter, state.confirm, state.reset);
}

// Saves only the records that differ from the frame's. It then redoes only the view work those
// differences need: columns, font, list style, layout and refill. fillList runs at most once,
// whatever the number of causes.
void MainFrame::applyOptions(const Options& options, const FileFilter& filter,
                             const FileConfirm& confirm, bool resetColumns) {
    if (!(confirm == m_confirm)) {
        m_confirm = confirm;
        saveFileConfirm(m_app.settingsKey, m_confirm);
    }
    // The old options are kept so each change can be detected after m_options is replaced.
    const Options before = m_options;
    bool refill = false;
    if (!(options == m_options)) {
        m_options = options;
        saveOptions(m_app.settingsKey, m_options, m_orientation);
    }
    if (!(filter == m_filter)) {
        m_filter = filter;
        saveFileFilter(m_app.settingsKey, m_filter);
        refill = true;
    }
    // A reset writes default column settings for both orientations of every root; the bool tells
    // registry roots apart from the others. The current root and column provider are then cleared,
    // and the current folder is selected again from that empty start.
    if (resetColumns) {
        for (const RootEntry& root : m_roots) {
            for (auto orientation : {ui::Orientation::Portrait, ui::Orientation::Landscape})
                saveColumnSettings(m_app.settingsKey, root.record.type == kRegistryRootType, orientation,
                                   ColumnSettings::defaults(orientation));
        }
        m_currentRoot = nullptr;
        m_columnProvider = nullptr;
        if (m_currentFolder)
            onTreeSelection(m_currentFolder);
    }
    const bool newFont = before.fontSize != m_options.fontSize ||
                         before.clearType != m_options.clearType ||
                         before.boldFont != m_options.boldFont;
    if (newFont)
        applyFont();
    // Hiding or showing extensions changes the columns, so they are set up again and the list is
    // refilled.
    if (before.hideFileExt != m_options.hideFileExt) {
        setUpColumns(m_currentRoot);
        refill = true;
    }
    refill = refill || before.showFolders != m_options.showFolders;
    if (before.view.fullRowSelect != m_options.view.fullRowSelect ||
        before.view.hideHeader != m_options.view.hideHeader)
        applyListStyle();
    // Layout follows any view change, a new font or a column reset.
    if (!(before.view == m_options.view) || newFont || resetColumns)
        relayout();
    if (refill)
        fillList();
}

}  // namespace zavro::explorer
