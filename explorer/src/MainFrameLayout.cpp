// The main frame's layout: the split between tree and list, the splitter dragged with the pen,
// the bars, the font, the view style and the turn of the screen.

#include <algorithm>

#include "ExplorerIds.h"
#include "ListFont.h"
#include "MainFrame.h"
#include "OptionsPages.h"
#include "core/FolderBar.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ListView.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Toolbar.h"
#include "support/LanguageModule.h"

namespace zavro::explorer {

namespace lv = ui::listview;

namespace {

// Light grey fill behind the bookmark strip's image.
constexpr ui::Color kStripBackground = ui::rgb(0xF0, 0xF0, 0xF0);
// At a small-icon size of 32 or more, the large image strips are used for both the second toolbar
// and the bookmark.
constexpr int kLargeIcons = 32;

// An entry of the second toolbar's table; a separator has command 0.
struct SecondToolbarButton {
    int command;
    std::uint8_t style;
};

// The second toolbar: its commands come with the navigation history, properties, find,
// encryption, archives, sending and the network; until then they are shown greyed.
constexpr SecondToolbarButton kSecondToolbar[] = {
    {command::Home, ui::tbstyle::Button},       {0, ui::tbstyle::Separator},
    {command::Back, ui::tbstyle::Button},       {command::Forward, ui::tbstyle::Button},
    {0, ui::tbstyle::Separator},                {command::Properties, ui::tbstyle::Button},
    {0, ui::tbstyle::Separator},                {command::Find, ui::tbstyle::Button},
    {command::Encrypt, ui::tbstyle::Button},    {command::AddToArchive, ui::tbstyle::Button},
    {0, ui::tbstyle::Separator},                {command::SendDrop, ui::tbstyle::DropDown},
    {command::NetworkDrop, ui::tbstyle::DropDown},
};

}  // namespace

// Builds the input that computeLayout and fractionAt both read. The toolbar takes the menu-bar
// height only in Explorer mode with the second toolbar on; otherwise its height is 0.
LayoutInput MainFrame::layoutInput() const {
    LayoutInput input;
    input.client = ui::clientRect(m_window);
    input.border = ui::systemMetric(ui::Metric::BorderWidth);
    input.bookmarkStrip = m_app.mode == Mode::Explorer;
    input.showBar = m_options.view.showDirLine != 0;
    input.toolbarHeight = m_app.mode == Mode::Explorer && m_options.view.secondToolbar
                              ? ui::systemMetric(ui::Metric::MenuBarHeight)
                              : 0;
    input.showTree = m_options.view.showTree != 0;
    input.sideBySide = m_options.view.horizontalSplit != 0;
    input.fraction = m_options.view.splitterPos;
    return input;
}

// Nothing is laid out until both list and tree exist. updateBars runs first so that a newly wanted
// toolbar exists before its rectangle is applied.
void MainFrame::relayout() {
    if (!m_list || !m_tree)
        return;
    updateBars();
    m_layout = computeLayout(layoutInput());
    // The fraction that computeLayout settled on is written back, so splitterPos always holds a
    // position the panes allow.
    if (m_layout.split)
        m_options.view.splitterPos = m_layout.fraction;
    ui::showWindow(m_bar, m_options.view.showDirLine ? ui::sw::Show : ui::sw::Hide);
    if (m_options.view.showDirLine)
        ui::moveWindow(m_bar, m_layout.bar);
    ui::showWindow(m_treeWindow, m_layout.split ? ui::sw::Show : ui::sw::Hide);
    if (m_layout.split)
        ui::moveWindow(m_treeWindow, m_layout.tree);
    ui::moveWindow(m_listWindow, m_layout.list);
    // The toolbar is moved only when it exists and the layout gave it a non-empty rectangle.
    if (m_secondToolbar != ui::kNoWindow && !m_layout.toolbar.empty())
        ui::moveWindow(m_secondToolbar, m_layout.toolbar);
    // With one pane, that pane has the focus.
    if (!m_layout.split && ui::getFocus() == m_treeWindow)
        ui::setFocus(m_listWindow);
    // The whole frame is repainted with its background erased, so the bookmark strip and the gaps
    // between panes are redrawn.
    ui::invalidateRect(m_window, nullptr, true);
}

// The second toolbar is created once, on first need. After that it is only shown or hidden, never
// destroyed, and the menu bar's button mirrors whether it is wanted.
void MainFrame::updateBars() {
    const bool wanted = m_app.mode == Mode::Explorer && m_options.view.secondToolbar != 0;
    if (wanted && m_secondToolbar == ui::kNoWindow) {
        createSecondToolbar();
        // Made after the folder was shown, its buttons learn now what applies.
        updateCommandStates();
    }
    if (m_secondToolbar != ui::kNoWindow)
        ui::showWindow(m_secondToolbar, wanted ? ui::sw::Show : ui::sw::Hide);
    if (m_menuBar != ui::kNoWindow)
        ui::sendMessage(m_menuBar, ui::tb::CheckButton, command::SecondToolbar, wanted ? 1 : 0);
}

// Created with an empty rectangle; relayout gives it its place.
void MainFrame::createSecondToolbar() {
    m_secondToolbar = ui::createWindow(
        {.className = ui::kToolbarClass,
         .text = {},
         .style = ui::style::Child | ui::ccs::NoParentAlign | ui::ccs::NoResize,
         .rect = {},
         .parent = m_window,
         .id = control::SecondToolbar});
    const bool large = ui::systemMetric(ui::Metric::SmallIconSize) >= kLargeIcons;
    const ui::AddBitmap strip{&support::ownModule(),
                              large ? images::SecondToolbarLarge : images::SecondToolbar};
    // One image per non-separator entry: of the table's 13 entries, 4 are separators, so the strip
    // supplies 9 images.
    const auto images = std::count_if(std::begin(kSecondToolbar), std::end(kSecondToolbar),
                                      [](const SecondToolbarButton& entry) {
                                          return entry.style != ui::tbstyle::Separator;
                                      });
    const auto added = ui::sendMessage(m_secondToolbar, ui::tb::AddBitmap,
                                       static_cast<ui::WParam>(images),
                                       reinterpret_cast<ui::LParam>(&strip));
    // AddBitmap returns the index of the strip's first image, and buttons take consecutive indices
    // in table order. If it fails, every button gets -1.
    int image = added >= 0 ? static_cast<int>(added) : -1;
    std::vector<ui::ToolbarButton> buttons;
    for (const SecondToolbarButton& entry : kSecondToolbar) {
        ui::ToolbarButton button;
        button.command = entry.command;
        button.style = entry.style;
        // Only Home starts enabled; the others start greyed until updateCommandStates enables
        // them.
        button.state = entry.command == command::Home ? ui::tbstate::Enabled : 0;
        if (entry.style != ui::tbstyle::Separator)
            button.image = image >= 0 ? image++ : -1;
        buttons.push_back(button);
    }
    ui::sendMessage(m_secondToolbar, ui::tb::AddButtons, buttons.size(),
                    reinterpret_cast<ui::LParam>(buttons.data()));
}

// The previous font object is replaced. The new handle goes to the list, tree and bar with a last
// argument of 1.
void MainFrame::applyFont() {
    m_font.emplace(fontSpec({m_options.fontSize, m_options.clearType != 0,
                             m_options.boldFont != 0}));
    const auto handle = static_cast<ui::WParam>(m_font->handle());
    for (ui::WindowHandle window : {m_listWindow, m_treeWindow, m_bar})
        ui::sendMessage(window, ui::msg::SetFont, handle, 1);
}

void MainFrame::applyListStyle() {
    const auto style = static_cast<std::uint32_t>(ui::getWindowLong(m_listWindow, ui::wl::Style));
    // Only the no-header bit is changed; the list's other style bits are kept.
    const std::uint32_t header = m_options.view.hideHeader ? lv::style::NoColumnHeader : 0;
    ui::setWindowLong(m_listWindow, ui::wl::Style,
                      (style & ~lv::style::NoColumnHeader) | header);
    // The mask limits the change to the full-row-select bit of the extended style.
    ui::sendMessage(m_listWindow, lv::msg::SetExtendedStyle, lv::lvsex::FullRowSelect,
                    m_options.view.fullRowSelect ? lv::lvsex::FullRowSelect : 0);
}

// The command is read relative to ViewDetails: ViewDetails gives Report, +1 SmallIcon, +2 Icon, +3
// List. Any other command is ignored.
void MainFrame::applyViewStyle(int command) {
    static constexpr std::uint32_t kStyles[] = {lv::style::Report, lv::style::SmallIcon,
                                                lv::style::Icon, lv::style::List};
    const int index = command - command::ViewDetails;
    if (index < 0 || index >= static_cast<int>(std::size(kStyles)))
        return;
    // Modules that show only details keep them.
    const bool detailsOnly = m_currentRoot && m_currentRoot->record.detailedViewOnly;
    // A details-only root forces index 0, Report, and that 0 is also what gets stored.
    const int chosen = detailsOnly ? 0 : index;
    // The stored index is later turned back into a command by adding it to ViewDetails, as
    // onOrientationChange does.
    m_options.view.columnStyle = static_cast<std::uint32_t>(chosen);
    const auto style = static_cast<std::uint32_t>(ui::getWindowLong(m_listWindow, ui::wl::Style));
    ui::setWindowLong(m_listWindow, ui::wl::Style,
                      (style & ~lv::style::TypeMask) | kStyles[chosen]);
    applyListStyle();
}

void MainFrame::onOrientationChange() {
    // While busy, the rotation is only recorded in m_rotationPending, and an open options sheet
    // reloads its view group for the new orientation.
    if (isBusy()) {
        // An open options sheet shows the new orientation's group at once; the frame follows
        // when the sheet (or whatever else runs) ends.
        if (m_sheetState && ui::orientation() != m_orientation) {
            m_sheetState->options.view = loadViewOptions(m_app.settingsKey, ui::orientation());
            ui::sendMessage(m_sheetWindow, ui::psm::QuerySiblings);
        }
        m_rotationPending = true;
        return;
    }
    const ui::Orientation now = ui::orientation();
    // With no change of orientation, only the layout is redone.
    if (now == m_orientation) {
        relayout();
        return;
    }
    // The old orientation's view options and column widths are saved under that orientation before
    // m_orientation changes; saving later would file them under the new one.
    if (m_layout.split)
        m_options.view.splitterPos = m_layout.fraction;
    saveViewOptions(m_app.settingsKey, m_options.view, m_orientation);
    saveColumns();
    m_orientation = now;
    m_options.view = loadViewOptions(m_app.settingsKey, now);
    RootEntry* root = m_currentRoot;
    setUpColumns(root);
    // The view style comes from the newly loaded options, and search results are forced back to
    // details after it.
    applyViewStyle(command::ViewDetails + static_cast<int>(m_options.view.columnStyle));
    if (m_searchFolder)
        showResultsAsDetails();
    applyFont();
    relayout();
    fillList();
}

bool MainFrame::onPenDown(ui::Point point) {
    // A pen down in the gap between the two panes starts a splitter drag and captures the pen;
    // true means the tap was consumed.
    if (m_layout.split && m_layout.gap.contains(point)) {
        m_dragging = true;
        ui::setCapture(m_window);
        return true;
    }
    return false;
}

void MainFrame::onPenMove(ui::Point point) {
    // An item drag takes precedence over the splitter and works in screen coordinates.
    if (m_drag) {
        dragOver(ui::clientToScreen(m_window, point));
        return;
    }
    if (!m_dragging)
        return;
    // The panes follow the pen as it goes, within the positions they allow.
    if (auto fraction = fractionAt(layoutInput(), point)) {
        m_options.view.splitterPos = *fraction;
        relayout();
        ui::updateWindow(m_window);
    }
}

// Lifting the pen ends the splitter drag and releases capture. The last allowed position is kept,
// and the layout is redone even when the final point gives none.
void MainFrame::onPenUp(ui::Point point) {
    if (m_drag) {
        drop(ui::clientToScreen(m_window, point));
        return;
    }
    if (!m_dragging)
        return;
    m_dragging = false;
    ui::releaseCapture();
    if (auto fraction = fractionAt(layoutInput(), point))
        m_options.view.splitterPos = *fraction;
    relayout();
}

void MainFrame::paintBookmarkStrip() {
    // The paint scope is opened before any early return, including when there is no strip.
    ui::PaintScope paint(m_window);
    if (m_layout.bookmark.empty())
        return;
    ui::DeviceContext& dc = paint.dc();
    dc.fillSolidRect(m_layout.bookmark, kStripBackground);
    const bool large = ui::systemMetric(ui::Metric::SmallIconSize) >= kLargeIcons;
    auto image = ui::Bitmap::fromResource(support::ownModule(),
                                          large ? images::BookmarkLarge : images::Bookmark);
    if (!image)
        return;
    const ui::Rect& strip = m_layout.bookmark;
    // The image is centred in the strip: a 20-wide strip with a 16-wide image puts it 2 pixels in.
    const ui::Point at{strip.left + (strip.width() - image->width()) / 2,
                       strip.top + (strip.height() - image->height()) / 2};
    dc.drawBitmap(*image, at);
}

}  // namespace zavro::explorer
