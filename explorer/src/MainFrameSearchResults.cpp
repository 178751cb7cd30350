// The main frame's search-results mode: found items from any folder shown in the list under the
// folder searched, kept true to the disk by refreshes and changes until another folder opens.

#include <algorithm>

#include "ExplorerIds.h"
#include "FindIds.h"
#include "ItemText.h"
#include "MainFrame.h"
#include "core/FolderBar.h"
#include "core/ItemPath.h"
#include "platform/fs/DevicePath.h"
#include "platform/text/Case.h"
#include "platform/ui/ListView.h"
#include "platform/ui/SystemMetrics.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace lv = ui::listview;

namespace {

// Results may lie in many folders: only the first of them are watched.
constexpr std::size_t kMaxWatchedResultFolders = 64;

}  // namespace

bool MainFrame::showSearchResults(WStringView searchFolder, std::span<const WString> paths,
                                  std::uint32_t namespaceType) {
    if (isBusy() || !openPath(searchFolder, {}, namespaceType))
        return false;
    if (!m_searchFolder) {
        // The root's own column widths are kept before the results' columns take their place.
        saveColumns();
        setUpSearchColumns();
        showResultsAsDetails();
    }
    m_searchFolder = m_currentPath;
    const WString label = support::formatText(strings::SearchResultsTitle, m_currentPath);
    ui::setWindowText(m_window, label);
    ui::sendMessage(m_bar, core::folderBar::msg::SetLabel, 0,
                    reinterpret_cast<ui::LParam>(label.c_str()));
    fillSearchResults(paths);
    watchShownFolders();
    updateCommandStates();
    return true;
}

void MainFrame::fillSearchResults(std::span<const WString> paths) {
    m_list->Fill(nullptr, 0, 0, nullptr, nullptr);
    for (const WString& path : paths) {
        core::ItemPtr item = core::itemOfPath(path);
        if (item)
            ui::sendMessage(m_listWindow, core::shelllist::msg::AddItem, 1,
                            reinterpret_cast<ui::LParam>(item.release()));
    }
}

void MainFrame::refreshSearchResults() {
    std::vector<WString> paths;
    for (int index = 0; const Pidl* item = m_list->GetItem(index); ++index)
        paths.push_back(itemText(item, shell::itemText::FullPath));
    fillSearchResults(paths);
}

void MainFrame::showResultsAsDetails() {
    // The folder of each result is a column: the list shows details whatever the view.
    const auto style = static_cast<std::uint32_t>(ui::getWindowLong(m_listWindow, ui::wl::Style));
    ui::setWindowLong(m_listWindow, ui::wl::Style,
                      (style & ~lv::style::TypeMask) | lv::style::Report);
}

void MainFrame::setUpSearchColumns() {
    while (m_columnCount > 0)
        ui::sendMessage(m_listWindow, lv::msg::DeleteColumn,
                        static_cast<ui::WParam>(--m_columnCount));
    // Name and folder share the list's width, as they do in the Find sheet.
    const ui::Rect client = ui::clientRect(m_listWindow);
    const int width = std::max(
        1, (client.right - client.left - ui::systemMetric(ui::Metric::ScrollBarWidth)) / 2);
    const WString name = support::loadText(findui::strings::ColumnName);
    const WString folder = support::loadText(findui::strings::ColumnFolder);
    m_list->InsertColumn(m_columnCount++, shell::itemText::NameWithExtension, lv::lvcfmt::Left,
                         width, name.c_str());
    m_list->InsertColumn(m_columnCount++, shell::itemText::ParentPath, lv::lvcfmt::Left, width,
                         folder.c_str());
}

void MainFrame::leaveSearchResults() {
    if (!m_searchFolder)
        return;
    m_searchFolder.reset();
    setUpColumns(m_currentRoot);
    applyViewStyle(command::ViewDetails + static_cast<int>(m_options.view.columnStyle));
}

std::vector<WString> MainFrame::searchResultFolders() const {
    std::vector<WString> folders;
    for (int index = 0; folders.size() < kMaxWatchedResultFolders; ++index) {
        const Pidl* item = m_list->GetItem(index);
        if (!item)
            break;
        if (!pidl::isFileSystem(*item))
            continue;
        const WString folder = fs::parentPath(itemText(item, shell::itemText::FullPath));
        if (!folder.empty() &&
            std::none_of(folders.begin(), folders.end(),
                         [&](const WString& known) { return text::equalsNoCase(known, folder); }))
            folders.push_back(folder);
    }
    return folders;
}

}  // namespace zavro::explorer
