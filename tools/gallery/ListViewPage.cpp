/*
 * Builds a page of two list views stacked vertically. The upper one is an owner-data report of 100
 * 000 rows whose texts are computed on request; the lower one is a large-icon view holding the
 * eight entries of kRowTexts as stored items. pageProc answers the report's GetDispInfo requests
 * through answer, flips the global order on a column click, and accepts label edits only in the
 * icon view. Each view gets its own image list of a folder, a file and a shortcut picture, with
 * the shortcut also registered as overlay 1. layout splits the client area three to two between
 * the views on every resize.
 */
#include "ListViewPage.h"

#include <array>

#include "platform/text/Format.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::gallery {

namespace {

using namespace ui;
namespace lvm = listview::msg;

// Child ids, which getDialogItem uses to find the two lists again and pageProc uses to tell their
// notifications apart.
constexpr int kReportId = 1;
constexpr int kIconsId = 2;
// The report's row count. kFolders is how many leading entries of kRowTexts count as folders.
constexpr int kRows = 100'000;
constexpr int kFolders = 3;
// Positions in each image list, fixed by the add order in makeImages; the shortcut picture also
// serves as overlay number 1.
constexpr int kFolderImage = 0;
constexpr int kFileImage = 1;
constexpr int kShortcutImage = 2;
constexpr int kShortcutOverlay = 1;

// The report's rows come from this table, over and over.
struct Row {
    const char16_t* name;
    const char16_t* type;
};
constexpr std::array<Row, 8> kRowTexts{{{u"Документы", u"Папка"},
                                        {u"Music", u"Folder"},
                                        {u"Program Files", u"Folder"},
                                        {u"report.txt", u"Text"},
                                        {u"Отчёт.zip", u"Zip"},
                                        {u"photo.jpg", u"Picture"},
                                        {u"notes.reg", u"Registry"},
                                        {u"setup.exe", u"Program"}}};

// Toggled by each column click on the report and read by rowOf for every displayed item.
bool g_descending = false;

// Maps a list position to a row. In descending order, item 0 becomes row 99 999, which is 7 mod 8,
// so the list begins with setup.exe.
int rowOf(int item) {
    return g_descending ? kRows - 1 - item : item;
}

// Draws a folder (a tab above a lowered body) or a file (a narrower body), inset by an eighth of
// size. At size 16 the inset is 2, so a folder body is 2,4 to 14,14 with its tab at 2,2 to 8,5,
// and a file body is 2,2 to 12,14.
Bitmap icon(int size, Color fill, bool folder) {
    Bitmap image = Bitmap::create(size, size);
    DeviceContext dc(image);
    const int inset = size / 8;
    Rect body{inset, folder ? size / 4 : inset, size - inset, size - inset};
    if (folder)
        dc.fillSolidRect({inset, size / 8, size / 2, size / 4 + 1}, fill);
    else
        body.right -= inset;
    dc.fillSolidRect(body, fill);
    dc.frameRect(body, Brush::solid(rgb(80, 80, 80)));
    return image;
}

// Draws a white box with a slanted line in the lower-left quarter, used as the overlay; the pen
// widens with size.
Bitmap shortcut(int size) {
    Bitmap image = Bitmap::create(size, size);
    DeviceContext dc(image);
    const Rect box{0, size / 2, size / 2, size};
    dc.fillSolidRect(box, rgb(255, 255, 255));
    dc.frameRect(box, Brush::solid(0));
    dc.selectPen(Pen::solid(rgb(0, 0, 160), std::max(1, size / 16)));
    dc.moveTo({box.left + 2, box.bottom - 3});
    dc.lineTo({box.right - 3, box.top + 2});
    return image;
}

ImageList makeImages(int size) {
    ImageList list = ImageList::create({size, size});
    list.add(icon(size, rgb(240, 200, 80), true));
    list.add(icon(size, rgb(250, 250, 250), false));
    list.add(shortcut(size));
    // Makes the shortcut picture overlay 1, which item states refer to through
    // lvis::overlay(kShortcutOverlay).
    list.setOverlayImage(kShortcutImage, kShortcutOverlay);
    return list;
}

// Copies the title into a mutable buffer for the column structure; the buffer outlives the insert
// message.
void insertColumn(WindowHandle list, int index, const char16_t* title, int width, int format) {
    WString text(title);
    listview::Column column{listview::lvcf::Text | listview::lvcf::Width | listview::lvcf::Format};
    column.text = text.data();
    column.width = width;
    column.format = format;
    sendMessage(list, lvm::InsertColumn, static_cast<WParam>(index), toLParam(&column));
}

// Fills one display request from the report. The row picks its kRowTexts entry by row mod 8, and
// the first three entries are folders; only the fields named in mask are set. For example, row 13
// gives entry 5, photo.jpg, a file, with size 1 + 91 = 92 KB and date 14.02.06.
void answer(listview::DispInfo& info) {
    listview::Item& item = info.item;
    const int row = rowOf(item.item);
    const Row& texts = kRowTexts[static_cast<std::size_t>(row) % kRowTexts.size()];
    const bool folder = row % static_cast<int>(kRowTexts.size()) < kFolders;
    if (item.mask & listview::lvif::Image)
        item.image = folder ? kFolderImage : kFileImage;
    // Every eighth row (setup.exe) gets the shortcut overlay, OR-ed into the state the list passed
    // in.
    if ((item.mask & listview::lvif::State) && row % 8 == 7)
        item.state |= listview::lvis::overlay(kShortcutOverlay);
    if (!(item.mask & listview::lvif::Text))
        return;
    WString text;
    switch (item.subItem) {
        case 0:
            text = texts.name;
            break;
        case 1:
            // Folders leave the size column empty.
            text = folder ? WString() : text::format(u"%d KB", 1 + row * 7 % 900);
            break;
        case 2:
            text = texts.type;
            break;
        // Subitem 3, and any further one, gets the date.
        default:
            text = text::format(u"%02d.%02d.06", 1 + row % 28, 1 + row % 12);
            break;
    }
    // Cuts the text to the list's buffer of textMax characters, keeping one for the terminator.
    const auto n = std::min(text.size(), static_cast<std::size_t>(item.textMax - 1));
    std::copy_n(text.begin(), n, item.text);
    item.text[n] = u'\0';
}

// The report takes the top three fifths and the icons the rest after a small gap: a height of 500
// splits at 300, and the icons start at 300 + scaled(2).
void layout(WindowHandle page) {
    const Rect client = clientRect(page);
    const int split = client.height() * 3 / 5;
    moveWindow(getDialogItem(page, kReportId), {0, 0, client.right, split});
    moveWindow(getDialogItem(page, kIconsId), {0, split + scaled(2), client.right, client.bottom});
}

// With OwnerData the report stores no rows, only the count set below, and asks pageProc for each
// text and image it shows.
WindowHandle makeReport(WindowHandle page, const ImageList& small) {
    const WindowHandle list =
        createWindow({listview::kClassName, u"",
                      style::Child | style::Visible | style::TabStop | listview::style::Report |
                          listview::style::OwnerData | listview::style::ShowSelAlways |
                          listview::style::EditLabels,
                      0, Rect{}, page, kReportId});
    sendMessage(list, lvm::SetExtendedStyle, 0,
                listview::lvsex::FullRowSelect | listview::lvsex::HeaderDragDrop);
    sendMessage(list, lvm::SetImageList, listview::lvsil::Small,
                static_cast<LParam>(small.handle()));
    insertColumn(list, 0, u"Имя / Name", scaled(85), listview::lvcfmt::Left);
    insertColumn(list, 1, u"Size", scaled(40), listview::lvcfmt::Right);
    insertColumn(list, 2, u"Type", scaled(45), listview::lvcfmt::Left);
    insertColumn(list, 3, u"Modified", scaled(55), listview::lvcfmt::Left);
    // Items exist only as positions, so their states can be set right after the count.
    sendMessage(list, lvm::SetItemCount, kRows, 0);
    // Position 3 starts selected and focused and position 6 drop-highlighted. These are positions,
    // so after a column click they show other rows.
    listview::Item selected{listview::lvif::State, 0, 0,
                            listview::lvis::Selected | listview::lvis::Focused,
                            listview::lvis::Selected | listview::lvis::Focused};
    sendMessage(list, lvm::SetItemState, 3, toLParam(&selected));
    listview::Item dropped{listview::lvif::State, 0, 0, listview::lvis::DropHilited,
                           listview::lvis::DropHilited};
    sendMessage(list, lvm::SetItemState, 6, toLParam(&dropped));
    return list;
}

// Icon view with stored items. Setting item.item to the running index appends them in table order,
// so positions equal kRowTexts indices.
WindowHandle makeIcons(WindowHandle page, const ImageList& large) {
    const WindowHandle list =
        createWindow({listview::kClassName, u"",
                      style::Child | style::Visible | style::TabStop | listview::style::Icon |
                          listview::style::EditLabels | listview::style::ShowSelAlways,
                      0, Rect{}, page, kIconsId});
    sendMessage(list, lvm::SetImageList, listview::lvsil::Normal,
                static_cast<LParam>(large.handle()));
    int index = 0;
    for (const Row& row : kRowTexts) {
        WString text(row.name);
        listview::Item item{listview::lvif::Text | listview::lvif::Image | listview::lvif::State};
        item.item = index;
        item.text = text.data();
        item.image = index < kFolders ? kFolderImage : kFileImage;
        // The mask covers Cut and the overlay bits, and the other entries get 0 there: entry 4 is
        // shown cut and entry 7 gets the shortcut overlay.
        item.stateMask = listview::lvis::Cut | listview::lvis::OverlayMask;
        item.state = index == 4   ? listview::lvis::Cut
                     : index == 7 ? listview::lvis::overlay(kShortcutOverlay)
                                  : 0;
        sendMessage(list, lvm::InsertItem, 0, toLParam(&item));
        ++index;
    }
    // Position 5, photo.jpg, starts selected.
    listview::Item selected{listview::lvif::State, 0, 0, listview::lvis::Selected,
                            listview::lvis::Selected};
    sendMessage(list, lvm::SetItemState, 5, toLParam(&selected));
    return list;
}

LResult pageProc(WindowHandle page, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    switch (message) {
        case msg::Size:
            layout(page);
            return 0;
        case msg::Notify: {
            auto& header = *fromLParam<NotifyHeader>(lParam);
            // Display requests are answered only for the report, which has no stored items; idFrom
            // tells it apart from the icon view.
            if (header.code == listview::lvn::GetDispInfo && header.idFrom == kReportId) {
                answer(*fromLParam<listview::DispInfo>(lParam));
            } else if (header.code == listview::lvn::ColumnClick && header.idFrom == kReportId) {
                // Any column toggles the order. Repainting the whole list makes it request every
                // visible row again through rowOf.
                g_descending = !g_descending;
                invalidateRect(header.from, nullptr, true);
            } else if (header.code == listview::lvn::EndLabelEdit) {
                // The icons keep a new name; the report's rows are made up and keep theirs.
                return header.idFrom == kIconsId;
            }
            return 0;
        }
        default:
            return defWindowProc(page, message, wParam, lParam);
    }
}

}  // namespace

// Creates the page over parent's client area, builds both lists with image lists at scaled 16 and
// 32 pixels, lays them out, and focuses the report.
WindowHandle createListViewPage(WindowHandle parent) {
    registerClass({u"GalleryListViewPage", pageProc, 0, 0, Brush::system(color::Window)});
    const WindowHandle page =
        createWindow({u"GalleryListViewPage", u"", style::Child | style::Visible, 0,
                      clientRect(parent), parent, 0});
    // Each list keeps its image list (no shared style).
    makeReport(page, makeImages(scaled(16)));
    makeIcons(page, makeImages(scaled(32)));
    layout(page);
    setFocus(getDialogItem(page, kReportId));
    return page;
}

}  // namespace zavro::gallery
