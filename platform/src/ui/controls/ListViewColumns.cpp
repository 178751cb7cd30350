/*
 * Handles the report view's column messages and header notifications, keeping all column data in
 * the header child. headerItemOf maps a list view column onto a header item and stores the
 * sub-item in the header item's lParam, which autoWidth and GetColumn read back. Messages that
 * change columns call relayout afterwards so the layout follows the header. autoWidth measures the
 * header title and item texts with the list's font. headerNotify passes each header notification
 * to the parent before reacting to it.
 */
#include <algorithm>
#include <vector>

#include "ControlSupport.h"
#include "ListViewControl.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Header.h"
#include "platform/ui/Screen.h"

// The report's columns live in the header child: a column's sub-item travels in its header item's
// lParam, its width, alignment and order are the header item's own.
namespace zavro::ui::detail {

namespace {

// Param is always set: the sub-item is the one named in the column, or else the column's own
// index. Example: a mask of Text and Width at index 2 gives Param, Width and Text with lParam 2.
// Only the justify bits of the format are kept, with String added.
header::HeaderItem headerItemOf(const lv::Column& column, int index) {
    header::HeaderItem item{header::hdi::Param};
    item.lParam = (column.mask & lv::lvcf::SubItem) ? column.subItem : index;
    if (column.mask & lv::lvcf::Width) {
        item.mask |= header::hdi::Width;
        item.width = column.width;
    }
    if (column.mask & lv::lvcf::Format) {
        item.mask |= header::hdi::Format;
        item.format = (column.format & lv::lvcfmt::JustifyMask) | header::hdf::String;
    }
    if (column.mask & lv::lvcf::Text) {
        item.mask |= header::hdi::Text;
        item.text = column.text;
    }
    if (column.mask & lv::lvcf::Order) {
        item.mask |= header::hdi::Order;
        item.order = column.order;
    }
    return item;
}

}  // namespace

void ListViewControl::updateHeaderStyle() const {
    auto headerStyle = static_cast<std::uint32_t>(getWindowLong(s.header, wl::Style));
    // Both bits are cleared first so that turning an option off also takes its bit away.
    headerStyle &= ~(header::style::DragDrop | header::style::Buttons);
    if (s.extended & lv::lvsex::HeaderDragDrop)
        headerStyle |= header::style::DragDrop;
    if (!(style & lv::style::NoSortHeader))
        headerStyle |= header::style::Buttons;
    setWindowLong(s.header, wl::Style, headerStyle);
}

// The width is the widest of the title plus scaled(12) and each counted item text plus scaled(8).
// In column 0 the small image width plus scaled(2) is added.
int ListViewControl::autoWidth(int column, bool useHeader) const {
    DeviceContext dc = DeviceContext::forWindow(window);
    dc.selectFont(s.font);
    int width = 0;
    if (useHeader) {
        std::array<char16_t, lv::kMaxText> title{};
        header::HeaderItem item{header::hdi::Text};
        item.text = title.data();
        item.textMax = static_cast<int>(title.size());
        sendMessage(s.header, header::msg::GetItem, static_cast<WParam>(column), toLParam(&item));
        width = dc.textExtent(title.data()).cx + scaled(12);
    }
    header::HeaderItem param{header::hdi::Param};
    sendMessage(s.header, header::msg::GetItem, static_cast<WParam>(column), toLParam(&param));
    const auto subItem = static_cast<int>(param.lParam);
    // Owner data would mean asking for every item: the visible ones stand for the rest.
    int first = 0;
    int last = count() - 1;
    // Only the visible range is measured; an empty range (first > last) measures no items.
    if (ownerData()) {
        const Geometry g = geometry();
        std::tie(first, last) = itemsIn(g, g.area);
    }
    // A heading row runs across the other columns (its cells are empty): the label column need
    // not hold it.
    std::vector<int> otherSubItems;
    // Only the label column needs the other columns' sub-items; an lParam of 0 is the label's own
    // sub-item and is skipped.
    if (subItem == 0) {
        const auto columns = static_cast<int>(sendMessage(s.header, header::msg::GetItemCount));
        for (int c = 0; c < columns; ++c) {
            header::HeaderItem other{header::hdi::Param};
            sendMessage(s.header, header::msg::GetItem, static_cast<WParam>(c), toLParam(&other));
            if (other.lParam != 0)
                otherSubItems.push_back(static_cast<int>(other.lParam));
        }
    }
    // With no other columns no row counts as a heading, so every row is measured.
    const auto heading = [&](int i) {
        return !otherSubItems.empty() &&
               std::all_of(otherSubItems.begin(), otherSubItems.end(),
                           [&](int other) { return itemText(i, other).empty(); });
    };
    for (int i = first; i <= last; ++i) {
        if (!heading(i))
            width = std::max(width, dc.textExtent(itemText(i, subItem)).cx + scaled(8));
    }
    if (subItem == 0) {
        const ImageList small = imageList(lv::lvsil::Small);
        // Example: a widest text of 100 and a 16-pixel small image give 116 + scaled(2).
        if (small.valid())
            width += small.imageSize().cx + scaled(2);
    }
    return width;
}

LResult ListViewControl::headerNotify(NotifyHeader* record) {
    // The parent sees the header's notifications first, and may refuse what they announce.
    const WindowHandle target = notifyTarget(window);
    LResult result =
        isWindow(target) ? sendMessage(target, msg::Notify, record->idFrom, toLParam(record)) : 0;
    switch (record->code) {
        case header::hdn::ItemClick:
            if (!(style & lv::style::NoSortHeader)) {
                lv::ListNotify click{};
                // The clicked header item's index goes to the parent as the column's sub-item
                // field.
                click.subItem = reinterpret_cast<header::HeaderNotify*>(record)->item;
                notify(click.header, lv::lvn::ColumnClick);
            }
            break;
        case header::hdn::BeginDrag:
            // Without HeaderDragDrop the drag is refused by returning 1, whatever the parent
            // answered.
            if (!(s.extended & lv::lvsex::HeaderDragDrop))
                result = 1;
            break;
        case header::hdn::ItemChanged:
            // A column change ends any label edit, keeping its text, before the layout is rebuilt.
            endLabelEdit(true);
            relayout();
            break;
        default:
            break;
    }
    return result;
}

LResult ListViewControl::columnMessage(std::uint32_t message, WParam wParam, LParam lParam) {
    const auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
        case lv::msg::InsertColumn: {
            const auto* column = fromLParam<const lv::Column>(lParam);
            if (!column || index < 0)
                return -1;
            // A column shows the sub-item of its place unless it names another.
            const int place =
                std::min(index, static_cast<int>(sendMessage(s.header, header::msg::GetItemCount)));
            const header::HeaderItem item = headerItemOf(*column, place);
            const LResult at = sendMessage(s.header, header::msg::InsertItem,
                                           static_cast<WParam>(place), toLParam(&item));
            relayout();
            return at;
        }
        case lv::msg::DeleteColumn: {
            const LResult done = sendMessage(s.header, header::msg::DeleteItem, wParam);
            relayout();
            return done;
        }
        case lv::msg::GetColumn: {
            auto* column = fromLParam<lv::Column>(lParam);
            if (!column)
                return 0;
            header::HeaderItem item{header::hdi::Param | header::hdi::Width | header::hdi::Format |
                                    header::hdi::Order | header::hdi::Text};
            item.text = column->text;
            // Text is copied only when the caller asks for it; otherwise textMax 0 asks the header
            // for no text.
            item.textMax = (column->mask & lv::lvcf::Text) ? column->textMax : 0;
            if (!sendMessage(s.header, header::msg::GetItem, wParam, toLParam(&item)))
                return 0;
            column->format = item.format & lv::lvcfmt::JustifyMask;
            column->width = item.width;
            column->subItem = static_cast<int>(item.lParam);
            column->order = item.order;
            return 1;
        }
        case lv::msg::SetColumn: {
            const auto* column = fromLParam<const lv::Column>(lParam);
            if (!column)
                return 0;
            header::HeaderItem item = headerItemOf(*column, index);
            // Without SubItem, Param is dropped so the column keeps its sub-item instead of taking
            // its index.
            if (!(column->mask & lv::lvcf::SubItem))
                item.mask &= ~header::hdi::Param;
            const LResult done =
                sendMessage(s.header, header::msg::SetItem, wParam, toLParam(&item));
            relayout();
            return done;
        }
        case lv::msg::GetColumnWidth: {
            // In the list view all columns share one cell width, which stands for the column
            // width.
            if (view() == lv::style::List)
                return geometry().cell.cx;
            header::HeaderItem item{header::hdi::Width};
            return sendMessage(s.header, header::msg::GetItem, wParam, toLParam(&item)) ? item.width
                                                                                        : 0;
        }
        case lv::msg::SetColumnWidth: {
            if (view() == lv::style::List) {
                // The width is kept at 1 or more.
                s.listColumnWidth = std::max(1, static_cast<int>(lParam));
                relayout();
                return 1;
            }
            // Only report view with an existing column index can set a header width.
            if (view() != lv::style::Report ||
                index >= sendMessage(s.header, header::msg::GetItemCount) || index < 0)
                return 0;
            header::HeaderItem item{header::hdi::Width};
            // The two auto-size values are measured by autoWidth instead of being used as widths.
            item.width = lParam == lv::lvscw::AutoSize || lParam == lv::lvscw::AutoSizeUseHeader
                             ? autoWidth(index, lParam == lv::lvscw::AutoSizeUseHeader)
                             : static_cast<int>(lParam);
            const LResult done =
                sendMessage(s.header, header::msg::SetItem, wParam, toLParam(&item));
            relayout();
            return done;
        }
        case lv::msg::GetHeader:
            return static_cast<LResult>(s.header);
        case lv::msg::SetColumnOrderArray: {
            const LResult done = sendMessage(s.header, header::msg::SetOrderArray, wParam, lParam);
            relayout();
            return done;
        }
        case lv::msg::GetColumnOrderArray:
            return sendMessage(s.header, header::msg::GetOrderArray, wParam, lParam);
        default:
            return 0;
    }
}

}  // namespace zavro::ui::detail
