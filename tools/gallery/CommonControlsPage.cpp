/*
 * Builds the gallery's common-controls page: a child window holding a command bar, a tab control
 * along the bottom, a tree view shown on the first tab, and a date picker with a month calendar
 * shown on the second. createCommonControlsPage makes the page and its children, fills them, and
 * records their handles in the one function-local PageWindows that layout, showTab and pageProc
 * read. A single drawn image list serves the tree, the tabs and the command bar, so each Icon
 * value is also an image index in all three. Resizes lay the children out again, tab changes swap
 * which children are visible, and the properties button opens a two-page property sheet built from
 * in-memory dialog templates.
 */
#include "CommonControlsPage.h"

#include <array>
#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Static.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::gallery {

namespace {

using namespace zavro::ui;
namespace tv = treeview;
namespace tc = tabcontrol;

constexpr int kToolbarId = 501;
constexpr int kTabsId = 502;
constexpr int kTreeId = 503;
constexpr int kPickerId = 504;
constexpr int kCalendarId = 505;
// Command ids of toolbar buttons; pageProc acts only on kSheetCommand, and kViewCommand + 1 and +
// 2 give two further buttons their own ids.
constexpr int kSheetCommand = 511;
constexpr int kExpandCommand = 512;
constexpr int kGridCommand = 513;
constexpr int kViewCommand = 514;

// The order matters: makeIcons adds one picture per value in this order, so each value is also the
// image index used by the tree, tabs and toolbar, and kIconCount ends that loop.
enum Icon { kDevice, kFolder, kOpenFolder, kCard, kNetwork, kIconCount };

// Small pictures drawn here, so the page needs no image files.
ImageList makeIcons() {
    const int size = scaled(16);
    ImageList list = ImageList::create({size, size});
    for (int icon = 0; icon < kIconCount; ++icon) {
        Bitmap image = Bitmap::create(size, size);
        DeviceContext dc(image);
        // Shapes are drawn on a 16-unit grid and u scales them: a size of 32 gives u = 2, so the
        // device body spans x 8 to 24. The floor of 1 keeps shapes drawable when size is below 16.
        const int u = std::max(1, size / 16);
        dc.selectPen(Pen::solid(rgb(90, 70, 20)));
        switch (icon) {
            case kDevice:
                dc.selectPen(Pen::solid(rgb(40, 40, 40)));
                dc.selectBrush(Brush::solid(rgb(160, 170, 185)));
                dc.rectangle({4 * u, 1 * u, 12 * u, 15 * u});
                dc.fillSolidRect({5 * u, 2 * u, 11 * u, 10 * u}, rgb(120, 200, 120));
                break;
            case kFolder:
            // Both folder pictures share the closed body; the open one only adds a lighter flap
            // polygon on top.
            case kOpenFolder:
                dc.selectBrush(Brush::solid(rgb(240, 200, 80)));
                dc.rectangle({1 * u, 3 * u, 7 * u, 6 * u});
                dc.rectangle({1 * u, 5 * u, 15 * u, 14 * u});
                if (icon == kOpenFolder) {
                    dc.selectBrush(Brush::solid(rgb(255, 230, 140)));
                    const Point flap[] = {
                        {1 * u, 14 * u}, {4 * u, 8 * u}, {16 * u, 8 * u}, {14 * u, 14 * u}};
                    dc.polygon(flap);
                }
                break;
            case kCard:
                dc.selectPen(Pen::solid(rgb(30, 30, 80)));
                dc.selectBrush(Brush::solid(rgb(70, 90, 170)));
                dc.rectangle({3 * u, 2 * u, 13 * u, 14 * u});
                dc.fillSolidRect({5 * u, 3 * u, 11 * u, 6 * u}, rgb(230, 230, 230));
                break;
            // Reached only by kNetwork, the last value below kIconCount: a circle with a one-pixel
            // cross through it.
            default:
                dc.selectPen(Pen::solid(rgb(20, 60, 120)));
                dc.selectBrush(Brush::solid(rgb(90, 160, 230)));
                dc.ellipse({1 * u, 1 * u, 15 * u, 15 * u});
                dc.fillSolidRect({1 * u, 8 * u, 15 * u, 8 * u + 1}, rgb(20, 60, 120));
                dc.fillSolidRect({8 * u, 1 * u, 8 * u + 1, 15 * u}, rgb(20, 60, 120));
                break;
        }
        list.add(image);
    }
    return list;
}

// Inserts one tree item under parent and returns its handle. kSort places it among its siblings in
// sorted order. children is the child-count flag, so 1 gives an item an expand button even though
// nothing is inserted under it.
tv::TreeItem insert(WindowHandle tree, tv::TreeItem parent, WStringView text, Icon icon,
                    int children = 0) {
    // The item takes a mutable character pointer, so the text is copied into a buffer that lives
    // until the insert message returns.
    WString copy(text);
    tv::InsertStruct insert;
    insert.parent = parent;
    insert.insertAfter = tv::kSort;
    insert.item.mask =
        tv::tvif::Text | tv::tvif::Image | tv::tvif::SelectedImage | tv::tvif::Children;
    insert.item.text = copy.data();
    insert.item.image = icon;
    // Only closed folders switch to the open-folder picture when selected; other icons keep their
    // own.
    insert.item.selectedImage = icon == kFolder ? kOpenFolder : icon;
    insert.item.children = children;
    return static_cast<tv::TreeItem>(sendMessage(tree, tv::msg::InsertItem, 0, toLParam(&insert)));
}

void fillTree(WindowHandle tree) {
    const tv::TreeItem device = insert(tree, tv::kRoot, u"Моё Устройство", kDevice);
    const tv::TreeItem documents = insert(tree, device, u"My Documents", kFolder);
    for (const char16_t* name : {u"Личное", u"Business", u"Templates", u"Фото"})
        insert(tree, documents, name, kFolder);
    for (const char16_t* name : {u"Program Files", u"Temp", u"Windows"})
        insert(tree, device, name, kFolder, 1);
    insert(tree, device, u"Storage Card", kCard, 1);
    insert(tree, tv::kRoot, u"Моя Сеть", kNetwork, 1);
    // Expands device and then documents, so the documents subfolders, including the one selected
    // below, are visible at start.
    sendMessage(tree, tv::msg::Expand, tv::tve::Expand, static_cast<LParam>(device));
    sendMessage(tree, tv::msg::Expand, tv::tve::Expand, static_cast<LParam>(documents));
    // Takes the first child of documents in the tree's sorted order and makes it the caret
    // selection. The sort decides which name that is, not the order of the list above.
    const auto business =
        sendMessage(tree, tv::msg::GetNextItem, tv::tvgn::Child, static_cast<LParam>(documents));
    sendMessage(tree, tv::msg::SelectItem, tv::tvgn::Caret, business);
}

// Button images are Icon values into the list passed in, so that list must stay alive as long as
// the bar does.
void fillToolbar(WindowHandle bar, const ImageList& icons) {
    sendMessage(bar, tb::SetImageList, 0, static_cast<LParam>(icons.handle()));
    // The two CheckGroup buttons form one group, with the kViewCommand button checked at start.
    // The network button has state 0 and so lacks Enabled.
    const ToolbarButton buttons[] = {
        {-1, kSheetCommand, tbstate::Enabled, tbstyle::Button, 0, u"Свойства"},
        {-1, 0, tbstate::Enabled, tbstyle::Separator},
        {kOpenFolder, kExpandCommand, tbstate::Enabled | tbstate::Checked, tbstyle::Check},
        {kDevice, kGridCommand, tbstate::Enabled, tbstyle::CheckGroup},
        {kCard, kViewCommand, tbstate::Enabled | tbstate::Checked, tbstyle::CheckGroup},
        {kNetwork, kViewCommand + 1, 0, tbstyle::Button},
        {-1, kViewCommand + 2, tbstate::Enabled, tbstyle::DropDown, 0, u"Вид"},
    };
    sendMessage(bar, tb::AddButtons, std::size(buttons), toLParam(buttons));
}

// Template for the sheet's first page: two auto check boxes (ids 10 and 11) and a bordered edit
// field (id 12). Each item lists class, text, style, extended style, rect and id.
DialogTemplate generalPage() {
    DialogTemplate t;
    t.style = style::Child;
    t.caption = u"Общие";
    t.rect = {0, 0, 150, 120};
    const std::uint32_t v = style::Visible | style::TabStop;
    t.items.push_back({WString(button::kClassName),
                       u"Запоминать последнюю открытую папку",
                       v | button::style::AutoCheckBox,
                       0,
                       {6, 6, 150, 18},
                       10});
    t.items.push_back({WString(button::kClassName),
                       u"ClearType",
                       v | button::style::AutoCheckBox,
                       0,
                       {6, 20, 150, 32},
                       11});
    t.items.push_back({WString(edit::kClassName),
                       u"\\Windows\\QuickView.exe",
                       v | style::Border,
                       0,
                       {6, 38, 140, 51},
                       12});
    return t;
}

// Second sheet page: a label with id -1 followed by two date pickers. Only the second, id 21,
// carries ShowNone.
DialogTemplate datesPage() {
    DialogTemplate t;
    t.style = style::Child;
    t.caption = u"Дополнительно";
    t.rect = {0, 0, 150, 120};
    t.items.push_back(
        {WString(staticctl::kClassName), u"Дата между", style::Visible, 0, {6, 6, 140, 16}, -1});
    t.items.push_back({WString(datepicker::kClassName),
                       u"",
                       style::Visible | style::TabStop,
                       0,
                       {6, 18, 90, 32},
                       20});
    t.items.push_back({WString(datepicker::kClassName),
                       u"",
                       style::Visible | style::TabStop | datepicker::style::ShowNone,
                       0,
                       {6, 36, 90, 50},
                       21});
    return t;
}

// Page procedure shared by both sheet pages: it answers 1 to InitDialog and 0 to everything else,
// so the pages react to no input themselves.
LResult quietPage(WindowHandle, std::uint32_t message, WParam, LParam) noexcept {
    return message == msg::InitDialog ? 1 : 0;
}

void showSheet(WindowHandle owner) {
    PropertySheetHeader header;
    header.owner = owner;
    header.caption = u"Параметры";
    // Each template is copied out of the initializer list and then moved into its page, so each
    // page owns its own items.
    for (DialogTemplate t : {generalPage(), datesPage()}) {
        PropertySheetPage page;
        page.dialogTemplate = std::move(t);
        page.proc = quietPage;
        header.pages.push_back(std::move(page));
    }
    propertySheet(header);
}

// Handles of the page's children, filled in by createCommonControlsPage; until then each one is
// kNoWindow.
struct PageWindows {
    WindowHandle toolbar = kNoWindow;
    WindowHandle tabs = kNoWindow;
    WindowHandle tree = kNoWindow;
    WindowHandle picker = kNoWindow;
    WindowHandle calendar = kNoWindow;
};

// One instance for the whole program, so each call to createCommonControlsPage overwrites the
// handles of the previous one.
PageWindows& windows() {
    static PageWindows w;
    return w;
}

// Stacks the children: the toolbar at its own height on top, the tabs filling the rest, and the
// tree, picker and calendar inside the tabs' display area. Every handle must be set and the
// toolbar filled first, because the tabs' top comes from the toolbar's height.
void layout(WindowHandle page) {
    PageWindows& w = windows();
    const Rect client = clientRect(page);
    // AutoSize runs first so that the height read next matches the toolbar's buttons.
    sendMessage(w.toolbar, tb::AutoSize);
    const int top = windowRect(w.toolbar).height();
    moveWindow(w.tabs, {client.left, top, client.right, client.bottom});
    // AdjustRect with 0 shrinks the tab control's client rect to its display area in the tab
    // control's own coordinates. The tree, picker and calendar are children of the page, not of
    // the tabs, so the area is then moved down by top.
    Rect area = clientRect(w.tabs);
    sendMessage(w.tabs, tc::msg::AdjustRect, 0, toLParam(&area));
    area = area.offset(0, top);
    moveWindow(w.tree, area);
    // The picker sits one margin inside the area and is at most 140 wide. The calendar starts
    // after another margin and is capped at 190 by 150. For example, at scale 1, with an area 300
    // by 200 at left 0 and top 40: the picker is 6,46 to 146,68, and the calendar starts at y 74,
    // is 190 wide and is min(200-18-22, 150) = 150 high.
    const int margin = scaled(6);
    const int fieldHeight = scaled(22);
    moveWindow(w.picker,
               Rect::fromSize(area.left + margin, area.top + margin,
                              std::min(area.width() - 2 * margin, scaled(140)), fieldHeight));
    moveWindow(w.calendar,
               Rect::fromSize(area.left + margin, area.top + 2 * margin + fieldHeight,
                              std::min(area.width() - 2 * margin, scaled(190)),
                              std::min(area.height() - 3 * margin - fieldHeight, scaled(150))));
}

// Tab 0 shows only the tree and tab 1 only the picker and calendar; any other index hides all
// three.
void showTab(int index) {
    PageWindows& w = windows();
    showWindow(w.tree, index == 0 ? sw::Show : sw::Hide);
    showWindow(w.picker, index == 1 ? sw::Show : sw::Hide);
    showWindow(w.calendar, index == 1 ? sw::Show : sw::Hide);
}

// Window procedure of the page class. Resizes lay out the children again, the properties command
// opens the sheet, and a selection change in the tab control switches the visible controls. Other
// commands and notifications are swallowed with 0.
LResult pageProc(WindowHandle page, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    switch (message) {
        case msg::Size:
            layout(page);
            return 0;
        case msg::Command:
            if (loWord(wParam) == kSheetCommand)
                showSheet(rootWindow(page));
            return 0;
        case msg::Notify: {
            const auto* header = fromLParam<NotifyHeader>(lParam);
            // Checks the sender, since other children such as the tree also send notifications to
            // the page.
            if (header->from == windows().tabs && header->code == tc::tcn::SelChange)
                showTab(static_cast<int>(sendMessage(windows().tabs, tc::msg::GetCurSel)));
            return 0;
        }
        default:
            return defWindowProc(page, message, wParam, lParam);
    }
}

}  // namespace

// Registers the class, creates the page over main's client area, and then builds its children. The
// tree, picker and calendar are created before the tabs, the toolbar is filled before layout reads
// its height, and layout runs only once all handles are in windows().
WindowHandle createCommonControlsPage(WindowHandle main) {
    registerClass({u"ZavroGalleryCommon", pageProc, 0, 0, Brush::system(color::Window)});
    const WindowHandle page = createWindow(
        {u"ZavroGalleryCommon", u"", style::Child | style::Visible, 0, clientRect(main), main});
    PageWindows& w = windows();
    // Built once on the first call and kept for the program's life, because the tree, tabs and
    // toolbar are given only its handle.
    static const ImageList icons = makeIcons();
    w.tree =
        createWindow({tv::kClassName,
                      u"",
                      style::Child | style::Visible | tv::style::HasButtons | tv::style::HasLines |
                          tv::style::LinesAtRoot | tv::style::EditLabels | tv::style::ShowSelAlways,
                      0,
                      {},
                      page,
                      kTreeId});
    sendMessage(w.tree, tv::msg::SetImageList, tv::tvsil::Normal,
                static_cast<LParam>(icons.handle()));
    // The picker and calendar start hidden, matching tab 0 as the initial tab, where only the tree
    // is shown.
    w.picker = createWindow({datepicker::kClassName,
                             u"",
                             style::Child | datepicker::style::ShowNone,
                             0,
                             {},
                             page,
                             kPickerId});
    w.calendar = createWindow(
        {monthcal::kClassName, u"", style::Child | style::Border, 0, {}, page, kCalendarId});
    // Made last, so it lies below the windows it holds (the first child is the topmost).
    w.tabs = createWindow({tc::kClassName,
                           u"",
                           style::Child | style::Visible | tc::style::Bottom,
                           0,
                           {},
                           page,
                           kTabsId});
    sendMessage(w.tabs, tc::msg::SetImageList, 0, static_cast<LParam>(icons.handle()));
    // Adds two tabs, with the Folder and Card pictures. Each title is copied into a mutable buffer
    // for the item.
    for (const auto& [title, icon] : {std::pair{u"Папки", kFolder}, std::pair{u"Дата", kCard}}) {
        WString text(title);
        tc::Item item;
        item.mask = tc::tcif::Text | tc::tcif::Image;
        item.text = text.data();
        item.image = icon;
        sendMessage(w.tabs, tc::msg::InsertItem, 9, toLParam(&item));
    }
    w.toolbar = createCommandBar(page, kToolbarId);
    fillToolbar(w.toolbar, icons);
    layout(page);
    fillTree(w.tree);
    setFocus(w.tree);
    return page;
}

}  // namespace zavro::gallery
