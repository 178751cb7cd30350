#include "platform/ui/ListView.h"

#include <algorithm>
#include <numeric>

#include "ControlSupport.h"
#include "ListViewControl.h"
#include "platform/text/Case.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Header.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"

namespace zavro::ui::detail {

ListView::ListView(WindowHandle window, ListViewState& state)
    : w(window), s(state), style(static_cast<std::uint32_t>(getWindowLong(window, wl::Style))) {}

int ListView::count() const noexcept {
    return ownerData() ? s.ownerCount : static_cast<int>(s.items.size());
}

ImageList ListView::imageList(WParam which) const {
    return which < s.lists.size() ? ImageList::fromHandle(s.lists[which]) : ImageList();
}

LResult ListView::notify(NotifyHeader& header, std::uint32_t code) const {
    header.from = w;
    header.idFrom = static_cast<std::uintptr_t>(getControlId(w));
    header.code = code;
    const WindowHandle target = notifyTarget(w);
    return isWindow(target) ? sendMessage(target, msg::Notify, header.idFrom, toLParam(&header))
                            : 0;
}

ItemView ListView::itemView(int index, int subItem, std::uint32_t mask) const {
    ItemView view;
    std::uint32_t ask = 0;
    lv::Item request{};
    request.item = index;
    request.subItem = subItem;
    request.image = lv::kImageCallback;
    if (ownerData()) {
        ask = mask;
        if (ask & lv::lvif::State)
            request.stateMask =
                lv::lvis::OverlayMask | lv::lvis::StateImageMask | lv::lvis::Cut | s.callbackMask;
    } else {
        const StoredItem& item = s.items[static_cast<std::size_t>(index)];
        view.lParam = item.lParam;
        view.indent = item.indent;
        view.state = item.state;
        if (subItem == 0) {
            view.text = item.text;
            view.image = item.image;
            if ((mask & lv::lvif::Text) && item.textCallback)
                ask |= lv::lvif::Text;
            if ((mask & lv::lvif::Image) && item.image == lv::kImageCallback)
                ask |= lv::lvif::Image;
        } else if (static_cast<std::size_t>(subItem) <= item.subItems.size()) {
            const auto& text = item.subItems[static_cast<std::size_t>(subItem) - 1];
            if (text)
                view.text = *text;
            else if (mask & lv::lvif::Text)
                ask |= lv::lvif::Text;
        }
        if ((mask & lv::lvif::State) && s.callbackMask) {
            ask |= lv::lvif::State;
            request.stateMask = s.callbackMask;
        }
    }
    if (ask) {
        std::array<char16_t, lv::kMaxText> buffer{};
        lv::DispInfo info{};
        info.item = request;
        info.item.mask = ask;
        info.item.lParam = view.lParam;
        info.item.text = buffer.data();
        info.item.textMax = lv::kMaxText;
        notify(info.header, lv::lvn::GetDispInfo);
        buffer.back() = u'\0';
        if ((ask & lv::lvif::Text) && info.item.text && info.item.text != lv::kTextCallback)
            view.text = info.item.text;
        if (ask & lv::lvif::Image)
            view.image = info.item.image;
        if (ask & lv::lvif::State)
            view.state =
                (view.state & ~info.item.stateMask) | (info.item.state & info.item.stateMask);
        if (ownerData()) {
            view.lParam = info.item.lParam;
            view.indent = info.item.indent;
        }
    }
    view.state |= itemState(index, lv::lvis::Selected | lv::lvis::Focused | lv::lvis::DropHilited);
    return view;
}

WString ListView::itemText(int index, int subItem) const {
    return valid(index) ? itemView(index, subItem, lv::lvif::Text).text : WString();
}

void ListView::setItemText(int index, int subItem, const char16_t* text) {
    if (!valid(index) || ownerData() || subItem < 0)
        return;
    StoredItem& item = s.items[static_cast<std::size_t>(index)];
    const bool callback = text == lv::kTextCallback;
    const WString value = text && !callback ? WString(text) : WString();
    if (subItem == 0) {
        item.text = value;
        item.textCallback = callback;
    } else {
        if (item.subItems.size() < static_cast<std::size_t>(subItem))
            item.subItems.resize(static_cast<std::size_t>(subItem), WString());
        item.subItems[static_cast<std::size_t>(subItem) - 1] =
            callback ? std::nullopt : std::optional<WString>(value);
    }
    invalidateItem(index);
}

LResult ListView::findItem(int start, const lv::FindInfo& find) const {
    if (ownerData()) {
        // The parent is told the first item to look at.
        lv::FindItemNotify request{};
        request.start = start + 1 < count() ? std::max(0, start + 1) : 0;
        request.find = find;
        return notify(request.header, lv::lvn::OdFindItem);
    }
    const int n = count();
    const int begin = std::clamp(start + 1, 0, n);
    const WStringView wanted = find.text ? WStringView(find.text) : WStringView();
    auto matches = [&](int i) {
        if (find.flags & lv::lvfi::Param)
            return s.items[static_cast<std::size_t>(i)].lParam == find.lParam;
        if (!(find.flags & (lv::lvfi::String | lv::lvfi::Partial)))
            return false;
        const WString text = itemText(i, 0);
        if (find.flags & lv::lvfi::Partial)
            return text.size() >= wanted.size() &&
                   text::compareNoCase(WStringView(text).substr(0, wanted.size()), wanted) == 0;
        return text::compareNoCase(text, wanted) == 0;
    };
    for (int i = begin; i < n; ++i) {
        if (matches(i))
            return i;
    }
    if (find.flags & lv::lvfi::Wrap) {
        for (int i = 0; i < begin; ++i) {
            if (matches(i))
                return i;
        }
    }
    return -1;
}

namespace {

void copyText(WStringView text, char16_t* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    const auto n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = u'\0';
}

void updateHeaderStyle(const ListView& c) {
    auto headerStyle = static_cast<std::uint32_t>(getWindowLong(c.s.header, wl::Style));
    headerStyle &= ~(header::style::DragDrop | header::style::Buttons);
    if (c.s.extended & lv::lvsex::HeaderDragDrop)
        headerStyle |= header::style::DragDrop;
    if (!(c.style & lv::style::NoSortHeader))
        headerStyle |= header::style::Buttons;
    setWindowLong(c.s.header, wl::Style, headerStyle);
}

void relayout(ListView& c) {
    c.clampScroll();
    c.layoutHeader();
    c.s.hintFrom = c.s.hintTo = -1;
    invalidateRect(c.w, nullptr, true);
}

int insertItem(ListView& c, const lv::Item& in) {
    if (c.ownerData() || in.subItem != 0)
        return -1;
    const int index = std::clamp(in.item, 0, c.count());
    StoredItem item;
    if (in.mask & lv::lvif::Text) {
        item.textCallback = in.text == lv::kTextCallback;
        if (in.text && !item.textCallback)
            item.text = in.text;
    }
    if (in.mask & lv::lvif::Image)
        item.image = in.image;
    if (in.mask & lv::lvif::Param)
        item.lParam = in.lParam;
    if (in.mask & lv::lvif::Indent)
        item.indent = in.indent;
    const std::uint32_t kept = lv::lvis::Cut | lv::lvis::OverlayMask | lv::lvis::StateImageMask;
    if (in.mask & lv::lvif::State)
        item.state = in.state & in.stateMask & kept;
    c.s.items.insert(c.s.items.begin() + index, std::move(item));
    c.s.selected.insertAt(index);
    c.s.dropHilited.insertAt(index);
    if (c.s.focus >= index)
        ++c.s.focus;
    if (c.s.mark >= index)
        ++c.s.mark;
    if (c.s.editItem >= index)
        ++c.s.editItem;
    lv::ListNotify inserted{};
    inserted.item = index;
    inserted.lParam = in.lParam;
    c.notify(inserted.header, lv::lvn::InsertItem);
    const std::uint32_t states = lv::lvis::Selected | lv::lvis::Focused | lv::lvis::DropHilited;
    if ((in.mask & lv::lvif::State) && (in.state & in.stateMask & states))
        c.changeState(index, in.state, in.stateMask & states);
    relayout(c);
    return index;
}

bool deleteItem(ListView& c, int index) {
    if (!c.valid(index))
        return false;
    if (c.s.editItem == index)
        c.endLabelEdit(false);
    lv::ListNotify deleted{};
    deleted.item = index;
    if (!c.ownerData())
        deleted.lParam = c.s.items[static_cast<std::size_t>(index)].lParam;
    c.notify(deleted.header, lv::lvn::DeleteItem);
    if (c.ownerData())
        --c.s.ownerCount;
    else
        c.s.items.erase(c.s.items.begin() + index);
    c.s.selected.eraseAt(index);
    c.s.dropHilited.eraseAt(index);
    for (int* mark : {&c.s.focus, &c.s.mark, &c.s.editItem}) {
        if (*mark == index)
            *mark = -1;
        else if (*mark > index)
            --*mark;
    }
    relayout(c);
    return true;
}

void deleteAllItems(ListView& c) {
    c.endLabelEdit(false);
    lv::ListNotify all{};
    const bool quiet = c.notify(all.header, lv::lvn::DeleteAllItems) != 0;
    if (!c.ownerData() && !quiet) {
        for (int i = 0; i < c.count(); ++i) {
            lv::ListNotify deleted{};
            deleted.item = i;
            deleted.lParam = c.s.items[static_cast<std::size_t>(i)].lParam;
            c.notify(deleted.header, lv::lvn::DeleteItem);
        }
    }
    c.s.items.clear();
    c.s.ownerCount = 0;
    c.s.selected.clear();
    c.s.dropHilited.clear();
    c.s.focus = c.s.mark = -1;
    c.s.topLine = 0;
    relayout(c);
}

void setItemCount(ListView& c, int newCount, LParam flags) {
    if (!c.ownerData()) {
        c.s.items.reserve(static_cast<std::size_t>(std::max(0, newCount)));
        return;
    }
    const int old = c.s.ownerCount;
    newCount = std::max(0, newCount);
    if (c.s.editItem >= newCount)
        c.endLabelEdit(false);
    c.s.ownerCount = newCount;
    c.truncateStates(newCount);
    c.s.hintFrom = c.s.hintTo = -1;
    const int topBefore = c.s.topLine;
    c.clampScroll();
    c.layoutHeader();
    if (!(flags & lv::lvsicf::NoInvalidateAll) || c.s.topLine != topBefore) {
        invalidateRect(c.w, nullptr, true);
        return;
    }
    // Only the rows from the first that came or went, and the scroll bars, change.
    const Geometry g = c.geometry();
    const int first = std::min(old, newCount);
    Rect changed = g.client;
    if (g.vertical && first / g.perLine >= c.s.topLine)
        changed.top = g.area.top + static_cast<int>(std::min<long long>(
                                       first / g.perLine - c.s.topLine, g.linesPerPage + 1)) *
                                       g.cell.cy;
    if (!changed.empty())
        invalidateRect(c.w, &changed, true);
    if (g.vBar) {
        const Rect bar = c.vBarRect(g);
        invalidateRect(c.w, &bar, true);
    }
}

LResult getItem(const ListView& c, lv::Item* out) {
    if (!out || !c.valid(out->item))
        return 0;
    const ItemView view = c.itemView(out->item, out->subItem, out->mask);
    if (out->mask & lv::lvif::Text)
        copyText(view.text, out->text, out->textMax);
    if (out->mask & lv::lvif::Image)
        out->image = view.image;
    if (out->mask & lv::lvif::Param)
        out->lParam = view.lParam;
    if (out->mask & lv::lvif::Indent)
        out->indent = view.indent;
    if (out->mask & lv::lvif::State)
        out->state = view.state & out->stateMask;
    return 1;
}

LResult setItem(ListView& c, const lv::Item* in) {
    if (!in || !c.valid(in->item))
        return 0;
    if (!c.ownerData()) {
        StoredItem& item = c.s.items[static_cast<std::size_t>(in->item)];
        if (in->mask & lv::lvif::Text)
            c.setItemText(in->item, in->subItem, in->text);
        if (in->subItem == 0) {
            if (in->mask & lv::lvif::Image)
                item.image = in->image;
            if (in->mask & lv::lvif::Param)
                item.lParam = in->lParam;
            if (in->mask & lv::lvif::Indent)
                item.indent = in->indent;
        }
        c.invalidateItem(in->item);
    }
    if ((in->mask & lv::lvif::State) && in->subItem == 0)
        c.changeState(in->item, in->state, in->stateMask);
    return 1;
}

LResult getNextItem(const ListView& c, int start, std::uint32_t flags) {
    const int n = c.count();
    const std::uint32_t wanted = flags & 0xFF;
    auto qualifies = [&](int i) { return (wanted & ~c.itemState(i, wanted)) == 0; };
    if (flags & (lv::lvni::Above | lv::lvni::Below | lv::lvni::ToLeft | lv::lvni::ToRight)) {
        if (!c.valid(start))
            return -1;
        const Geometry g = c.geometry();
        // Lines stack downwards in all views but the list, whose lines are columns.
        const int lineStep = g.perLine;
        int step = 1;
        if (flags & lv::lvni::Above)
            step = g.vertical ? -lineStep : -1;
        else if (flags & lv::lvni::Below)
            step = g.vertical ? lineStep : 1;
        else if (flags & lv::lvni::ToLeft)
            step = g.vertical ? -1 : -lineStep;
        else
            step = g.vertical ? 1 : lineStep;
        for (int i = start + step; i >= 0 && i < n; i += step) {
            if (qualifies(i))
                return i;
        }
        return -1;
    }
    if (wanted == lv::lvni::Focused)
        return c.s.focus > start ? c.s.focus : -1;
    if (wanted == lv::lvni::Selected)
        return c.s.selected.next(start);
    if (wanted == lv::lvni::DropHilited)
        return c.s.dropHilited.next(start);
    for (int i = std::max(0, start + 1); i < n; ++i) {
        if (qualifies(i))
            return i;
    }
    return -1;
}

int autoWidth(ListView& c, int column, bool useHeader) {
    DeviceContext dc = DeviceContext::forWindow(c.w);
    dc.selectFont(c.s.font);
    int width = 0;
    if (useHeader) {
        std::array<char16_t, lv::kMaxText> title{};
        header::HeaderItem item{header::hdi::Text};
        item.text = title.data();
        item.textMax = static_cast<int>(title.size());
        sendMessage(c.s.header, header::msg::GetItem, static_cast<WParam>(column), toLParam(&item));
        width = dc.textExtent(title.data()).cx + scaled(12);
    }
    header::HeaderItem param{header::hdi::Param};
    sendMessage(c.s.header, header::msg::GetItem, static_cast<WParam>(column), toLParam(&param));
    const auto subItem = static_cast<int>(param.lParam);
    // Owner data would mean asking for every item: the visible ones stand for the rest.
    int first = 0;
    int last = c.count() - 1;
    if (c.ownerData()) {
        const Geometry g = c.geometry();
        std::tie(first, last) = c.itemsIn(g, g.area);
    }
    for (int i = first; i <= last; ++i)
        width = std::max(width, dc.textExtent(c.itemText(i, subItem)).cx + scaled(8));
    if (subItem == 0) {
        const ImageList small = c.imageList(lv::lvsil::Small);
        if (small.valid())
            width += small.imageSize().cx + scaled(2);
    }
    return width;
}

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

LResult sortItems(ListView& c, LParam data, lv::CompareFunction compare) {
    if (c.ownerData() || !compare)
        return 0;
    c.endLabelEdit(false);
    const int n = c.count();
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(c.s.items[static_cast<std::size_t>(a)].lParam,
                       c.s.items[static_cast<std::size_t>(b)].lParam, data) < 0;
    });
    std::vector<StoredItem> items;
    items.reserve(static_cast<std::size_t>(n));
    IndexRanges selected;
    IndexRanges dropped;
    int focus = -1;
    int mark = -1;
    for (int i = 0; i < n; ++i) {
        const int from = order[static_cast<std::size_t>(i)];
        items.push_back(std::move(c.s.items[static_cast<std::size_t>(from)]));
        if (c.s.selected.contains(from))
            selected.set(i, i, true);
        if (c.s.dropHilited.contains(from))
            dropped.set(i, i, true);
        if (c.s.focus == from)
            focus = i;
        if (c.s.mark == from)
            mark = i;
    }
    c.s.items = std::move(items);
    c.s.selected = std::move(selected);
    c.s.dropHilited = std::move(dropped);
    c.s.focus = focus;
    c.s.mark = mark;
    invalidateRect(c.w, nullptr, true);
    return 1;
}

LResult handleHeaderNotify(ListView& c, NotifyHeader* header, LResult& result) {
    // The parent sees the header's notifications first, and may refuse what they announce.
    const WindowHandle target = notifyTarget(c.w);
    result =
        isWindow(target) ? sendMessage(target, msg::Notify, header->idFrom, toLParam(header)) : 0;
    switch (header->code) {
        case header::hdn::ItemClick:
            if (!(c.style & lv::style::NoSortHeader)) {
                lv::ListNotify click{};
                click.subItem = reinterpret_cast<header::HeaderNotify*>(header)->item;
                c.notify(click.header, lv::lvn::ColumnClick);
            }
            break;
        case header::hdn::BeginDrag:
            if (!(c.s.extended & lv::lvsex::HeaderDragDrop))
                result = 1;
            break;
        case header::hdn::ItemChanged:
            if (c.s.edit != kNoWindow)
                c.endLabelEdit(true);
            relayout(c);
            break;
        default:
            break;
    }
    return result;
}

LResult listViewProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    if (message == msg::Create) {
        auto state = std::make_unique<ListViewState>();
        const auto* create = fromLParam<const CreateRecord>(lParam);
        const std::uint32_t listStyle = create ? create->style : 0;
        const bool shown = (listStyle & lv::style::TypeMask) == lv::style::Report &&
                           !(listStyle & lv::style::NoColumnHeader);
        state->header =
            createWindow({header::kClassName,
                          u"",
                          style::Child | (shown ? style::Visible : 0u) |
                              ((listStyle & lv::style::NoSortHeader) ? 0u : header::style::Buttons),
                          0,
                          {},
                          w,
                          0});
        if (state->header == kNoWindow)
            return -1;
        ListViewState& made = *state;
        setWindowState(w, std::move(state));
        ListView(w, made).layoutHeader();
        return 0;
    }
    auto* state = stateOf<ListViewState>(w);
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    ListView c(w, *state);
    ListViewState& s = *state;
    LResult result = 0;
    if (handleFontMessage(s.font, w, message, wParam, lParam, result)) {
        if (message == msg::SetFont) {
            sendMessage(s.header, msg::SetFont, wParam, lParam);
            relayout(c);
        }
        return result;
    }
    const auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
        case msg::Destroy:
            // The edit box goes with the list, unannounced: there is no list to rename in.
            s.edit = kNoWindow;
            killTimer(w, kEditTimer);
            return 0;
        case msg::Paint:
            c.paint();
            return 0;
        case msg::EraseBackground:
            return 1;
        case msg::Size:
        case msg::StyleChanged:
            relayout(c);
            if (message == msg::StyleChanged)
                updateHeaderStyle(c);
            return 0;
        case msg::GetDialogCode:
            return dlgc::WantArrows | dlgc::WantChars;
        case msg::SetFocus:
        case msg::KillFocus: {
            invalidateRect(w, nullptr, false);
            NotifyHeader focus{};
            c.notify(focus, message == msg::SetFocus ? nm::SetFocus : nm::KillFocus);
            return 0;
        }
        case msg::LButtonDown:
        case msg::LButtonDoubleClick:
            c.penDown(pointFromLParam(lParam), message == msg::LButtonDoubleClick);
            return 0;
        case msg::MouseMove:
            c.penMove(pointFromLParam(lParam), (wParam & 1) != 0);
            return 0;
        case msg::LButtonUp:
            c.penUp(pointFromLParam(lParam));
            return 0;
        case msg::CaptureChanged:
            if (getCapture() != w)
                s.gesture = PenGesture::None;
            return 0;
        case msg::KeyDown:
            c.keyDown(static_cast<std::uint32_t>(wParam));
            return 0;
        case msg::Char:
            c.character(static_cast<char16_t>(wParam));
            return 0;
        case msg::Timer:
            if (wParam == kEditTimer) {
                killTimer(w, kEditTimer);
                c.editLabel(s.penItem);
            }
            return 0;
        case msg::VScroll:
        case msg::HScroll:
            c.scrollMessage(message == msg::VScroll, loWord(wParam),
                            static_cast<std::int16_t>(hiWord(wParam)));
            return 0;
        case msg::Notify: {
            auto* header = fromLParam<NotifyHeader>(lParam);
            if (header && header->from == s.header)
                return handleHeaderNotify(c, header, result);
            return 0;
        }
        case msg::Command:
            return 0;
        case lv::msg::GetItemCount:
            return c.count();
        case lv::msg::SetItemCount:
            setItemCount(c, index, lParam);
            return 1;
        case lv::msg::InsertItem: {
            const auto* item = fromLParam<const lv::Item>(lParam);
            return item ? insertItem(c, *item) : -1;
        }
        case lv::msg::DeleteItem:
            return deleteItem(c, index) ? 1 : 0;
        case lv::msg::DeleteAllItems:
            deleteAllItems(c);
            return 1;
        case lv::msg::GetItem:
            return getItem(c, fromLParam<lv::Item>(lParam));
        case lv::msg::SetItem:
            return setItem(c, fromLParam<const lv::Item>(lParam));
        case lv::msg::GetItemText: {
            auto* item = fromLParam<lv::Item>(lParam);
            if (!item || !c.valid(index))
                return 0;
            const WString text = c.itemText(index, item->subItem);
            copyText(text, item->text, item->textMax);
            return static_cast<LResult>(std::min<std::size_t>(
                text.size(), static_cast<std::size_t>(std::max(0, item->textMax - 1))));
        }
        case lv::msg::SetItemText: {
            const auto* item = fromLParam<const lv::Item>(lParam);
            if (!item || !c.valid(index) || c.ownerData())
                return 0;
            c.setItemText(index, item->subItem, item->text);
            return 1;
        }
        case lv::msg::GetItemState:
            return c.valid(index) ? c.itemState(index, static_cast<std::uint32_t>(lParam)) : 0;
        case lv::msg::SetItemState: {
            const auto* item = fromLParam<const lv::Item>(lParam);
            if (!item)
                return 0;
            if (index == -1)
                c.changeAllStates(item->state, item->stateMask);
            else if (!c.valid(index) || !c.changeState(index, item->state, item->stateMask))
                return 0;
            return 1;
        }
        case lv::msg::GetNextItem:
            return getNextItem(c, index, static_cast<std::uint32_t>(lParam));
        case lv::msg::GetSelectedCount:
            return static_cast<LResult>(s.selected.count());
        case lv::msg::GetSelectionMark:
            return s.mark;
        case lv::msg::SetSelectionMark:
            return std::exchange(s.mark, static_cast<int>(lParam));
        case lv::msg::GetItemRect:
        case lv::msg::GetSubItemRect: {
            auto* rect = fromLParam<Rect>(lParam);
            if (!rect || !c.valid(index))
                return 0;
            const Geometry g = c.geometry();
            if (message == lv::msg::GetItemRect) {
                *rect = c.itemRect(g, index, rect->left);
                return 1;
            }
            const auto place =
                std::find_if(g.columns.begin(), g.columns.end(),
                             [&](const ColumnPlace& p) { return p.index == rect->top; });
            if (place == g.columns.end())
                return 0;
            *rect = c.subItemRect(g, index, *place, rect->left);
            return 1;
        }
        case lv::msg::HitTest:
        case lv::msg::SubItemHitTest: {
            auto* info = fromLParam<lv::HitTestInfo>(lParam);
            if (!info)
                return -1;
            *info = c.hitTest(info->point);
            return info->item;
        }
        case lv::msg::EnsureVisible:
            c.ensureVisible(index, lParam != 0);
            return c.valid(index) ? 1 : 0;
        case lv::msg::Scroll: {
            const Geometry g = c.geometry();
            const int dx = static_cast<int>(static_cast<std::intptr_t>(wParam));
            const int dy = static_cast<int>(lParam);
            if (g.vertical) {
                c.scrollLines(dy / g.cell.cy);
                c.scrollPixelsX(dx);
            } else {
                c.scrollLines(dx / g.cell.cx);
            }
            return 1;
        }
        case lv::msg::RedrawItems:
            invalidateRect(w, nullptr, true);
            return 1;
        case lv::msg::Update:
            c.invalidateItem(index);
            return 1;
        case lv::msg::GetTopIndex:
            return static_cast<LResult>(s.topLine) * c.geometry().perLine;
        case lv::msg::GetCountPerPage:
            return c.pageItems(c.geometry());
        case lv::msg::GetEditControl:
            return static_cast<LResult>(s.edit);
        case lv::msg::EditLabel:
            return static_cast<LResult>(c.editLabel(index));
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
            relayout(c);
            return at;
        }
        case lv::msg::DeleteColumn: {
            const LResult done = sendMessage(s.header, header::msg::DeleteItem, wParam);
            relayout(c);
            return done;
        }
        case lv::msg::GetColumn: {
            auto* column = fromLParam<lv::Column>(lParam);
            if (!column)
                return 0;
            header::HeaderItem item{header::hdi::Param | header::hdi::Width | header::hdi::Format |
                                    header::hdi::Order | header::hdi::Text};
            item.text = column->text;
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
            if (!(column->mask & lv::lvcf::SubItem))
                item.mask &= ~header::hdi::Param;
            const LResult done =
                sendMessage(s.header, header::msg::SetItem, wParam, toLParam(&item));
            relayout(c);
            return done;
        }
        case lv::msg::GetColumnWidth: {
            if (c.view() == lv::style::List)
                return c.geometry().cell.cx;
            header::HeaderItem item{header::hdi::Width};
            return sendMessage(s.header, header::msg::GetItem, wParam, toLParam(&item)) ? item.width
                                                                                        : 0;
        }
        case lv::msg::SetColumnWidth: {
            if (c.view() == lv::style::List) {
                s.listColumnWidth = std::max(1, static_cast<int>(lParam));
                relayout(c);
                return 1;
            }
            if (c.view() != lv::style::Report ||
                index >= sendMessage(s.header, header::msg::GetItemCount) || index < 0)
                return 0;
            header::HeaderItem item{header::hdi::Width};
            item.width = lParam == lv::lvscw::AutoSize || lParam == lv::lvscw::AutoSizeUseHeader
                             ? autoWidth(c, index, lParam == lv::lvscw::AutoSizeUseHeader)
                             : static_cast<int>(lParam);
            const LResult done =
                sendMessage(s.header, header::msg::SetItem, wParam, toLParam(&item));
            relayout(c);
            return done;
        }
        case lv::msg::GetHeader:
            return static_cast<LResult>(s.header);
        case lv::msg::SetColumnOrderArray: {
            const LResult done = sendMessage(s.header, header::msg::SetOrderArray, wParam, lParam);
            relayout(c);
            return done;
        }
        case lv::msg::GetColumnOrderArray:
            return sendMessage(s.header, header::msg::GetOrderArray, wParam, lParam);
        case lv::msg::SetExtendedStyle: {
            const std::uint32_t mask = wParam ? static_cast<std::uint32_t>(wParam) : ~0u;
            const std::uint32_t old = s.extended;
            s.extended = (old & ~mask) | (static_cast<std::uint32_t>(lParam) & mask);
            updateHeaderStyle(c);
            invalidateRect(w, nullptr, true);
            return old;
        }
        case lv::msg::GetExtendedStyle:
            return s.extended;
        case lv::msg::SetImageList: {
            if (wParam >= s.lists.size())
                return 0;
            const auto handle = static_cast<ImageListHandle>(lParam);
            s.keptLists[wParam] = (c.style & lv::style::ShareImageLists)
                                      ? ImageList()
                                      : ImageList::fromHandle(handle);
            const ImageListHandle old = std::exchange(s.lists[wParam], handle);
            relayout(c);
            return static_cast<LResult>(old);
        }
        case lv::msg::GetImageList:
            return wParam < s.lists.size() && c.imageList(wParam).valid()
                       ? static_cast<LResult>(s.lists[wParam])
                       : 0;
        case lv::msg::GetCallbackMask:
            return s.callbackMask;
        case lv::msg::SetCallbackMask:
            s.callbackMask = static_cast<std::uint32_t>(wParam);
            return 1;
        case lv::msg::GetBkColor:
            return s.background.value_or(sysColor(color::Window));
        case lv::msg::SetBkColor:
            s.background = static_cast<Color>(lParam);
            invalidateRect(w, nullptr, true);
            return 1;
        case lv::msg::GetTextColor:
            return s.textColor.value_or(sysColor(color::WindowText));
        case lv::msg::SetTextColor:
            s.textColor = static_cast<Color>(lParam);
            invalidateRect(w, nullptr, true);
            return 1;
        case lv::msg::FindItem: {
            const auto* find = fromLParam<const lv::FindInfo>(lParam);
            return find ? c.findItem(index, *find) : -1;
        }
        case lv::msg::GetStringWidth: {
            const auto* text = fromLParam<const char16_t>(lParam);
            if (!text)
                return 0;
            DeviceContext dc = DeviceContext::forWindow(w);
            dc.selectFont(s.font);
            return dc.textExtent(text).cx;
        }
        case lv::msg::SortItems:
            return sortItems(c, static_cast<LParam>(wParam),
                             reinterpret_cast<lv::CompareFunction>(lParam));
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

WindowProc listViewWindowProc() {
    return listViewProc;
}

}  // namespace zavro::ui::detail
