/*
 * Keeps items in s.items for ordinary lists, and asks the parent through lvn::GetDispInfo for any
 * field an item leaves to callback, or for every field in owner-data lists. itemView is the single
 * read path: it merges stored fields, the parent's answers and the Selected, Focused and
 * DropHilited bits that itemState keeps apart from the items. Insert, delete, sort and count
 * changes keep the bit sets s.selected and s.dropHilited, and the focus, mark and edit indices, in
 * step with item positions, then relayout or repaint.
 */
#include <algorithm>
#include <numeric>

#include "ListViewControl.h"
#include "platform/text/Case.h"

// The items: those a list stores, and what an owner-data list asks its parent for.
namespace zavro::ui::detail {

namespace {

// Copies at most size - 1 characters and always terminates: a size of 4 takes "abc" from "abcdef".
// A null buffer or a size of zero or less writes nothing.
void copyText(WStringView text, char16_t* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    const auto n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = u'\0';
}

}  // namespace

ItemView ListViewControl::itemView(int index, int subItem, std::uint32_t mask) const {
    ItemView view;
    std::uint32_t ask = 0;
    lv::Item request{};
    request.item = index;
    request.subItem = subItem;
    request.image = lv::kImageCallback;
    // Owner-data lists ask for every field in the mask, including overlay, state-image, Cut and
    // callback state bits.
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
        // State bits in s.callbackMask come from the parent even for stored items.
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
        // The last slot is forced to zero, so a parent that fills the whole buffer still yields a
        // terminated string.
        buffer.back() = u'\0';
        // A null answer, or one still set to kTextCallback, leaves the text as it was.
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
    // Selection, focus and drop highlight always come from the control's own bookkeeping and are
    // ORed in last.
    view.state |= itemState(index, lv::lvis::Selected | lv::lvis::Focused | lv::lvis::DropHilited);
    return view;
}

WString ListViewControl::itemText(int index, int subItem) const {
    return valid(index) ? itemView(index, subItem, lv::lvif::Text).text : WString();
}

void ListViewControl::setItemText(int index, int subItem, const char16_t* text) {
    if (!valid(index) || ownerData() || subItem < 0)
        return;
    StoredItem& item = s.items[static_cast<std::size_t>(index)];
    // kTextCallback marks text to be asked for later, and null stores empty text; owner-data lists
    // keep no text at all.
    const bool callback = text == lv::kTextCallback;
    const WString value = text && !callback ? WString(text) : WString();
    if (subItem == 0) {
        item.text = value;
        item.textCallback = callback;
    } else {
        // Setting subitem 3 on an item with one stored subitem grows the list to three entries;
        // the new slot for subitem 2 holds empty text, not callback.
        if (item.subItems.size() < static_cast<std::size_t>(subItem))
            item.subItems.resize(static_cast<std::size_t>(subItem), WString());
        item.subItems[static_cast<std::size_t>(subItem) - 1] =
            callback ? std::nullopt : std::optional<WString>(value);
    }
    invalidateItem(index);
}

LResult ListViewControl::findItem(int start, const lv::FindInfo& find) const {
    if (ownerData()) {
        // The parent is told the first item to look at.
        lv::FindItemNotify request{};
        // The parent gets the first index to check, wrapped to 0: both start -1 and start at the
        // last item give 0.
        request.start = start + 1 < count() ? std::max(0, start + 1) : 0;
        request.find = find;
        return notify(request.header, lv::lvn::OdFindItem);
    }
    const int n = count();
    const int begin = std::clamp(start + 1, 0, n);
    const WStringView wanted = find.text ? WStringView(find.text) : WStringView();
    // Param wins over the string flags. Partial compares only the first wanted.size() characters,
    // ignoring case; without Partial, the whole text must match.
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
    // With Wrap, the search goes on from item 0 up to but not including begin, so each item is
    // tried at most once.
    if (find.flags & lv::lvfi::Wrap) {
        for (int i = 0; i < begin; ++i) {
            if (matches(i))
                return i;
        }
    }
    return -1;
}

int ListViewControl::insertItem(const lv::Item& in) {
    if (ownerData() || in.subItem != 0)
        return -1;
    // Indices past the end append and negative ones insert at the front; owner-data lists and
    // subitem inserts are refused with -1.
    const int index = std::clamp(in.item, 0, count());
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
    // Only Cut, overlay and state-image bits are stored directly. Selection-type bits go through
    // changeState after the parent has heard of the insert.
    const std::uint32_t kept = lv::lvis::Cut | lv::lvis::OverlayMask | lv::lvis::StateImageMask;
    if (in.mask & lv::lvif::State)
        item.state = in.state & in.stateMask & kept;
    s.items.insert(s.items.begin() + index, std::move(item));
    // Bit sets and indices at or after the insert point shift up, so they keep naming the same
    // items: focus 4 becomes 5 after an insert at 2 or at 4.
    s.selected.insertAt(index);
    s.dropHilited.insertAt(index);
    if (s.focus >= index)
        ++s.focus;
    if (s.mark >= index)
        ++s.mark;
    if (s.editItem >= index)
        ++s.editItem;
    lv::ListNotify inserted{};
    inserted.item = index;
    inserted.lParam = in.lParam;
    notify(inserted.header, lv::lvn::InsertItem);
    const std::uint32_t states = lv::lvis::Selected | lv::lvis::Focused | lv::lvis::DropHilited;
    if ((in.mask & lv::lvif::State) && (in.state & in.stateMask & states))
        changeState(index, in.state, in.stateMask & states);
    relayout();
    return index;
}

bool ListViewControl::deleteItem(int index) {
    if (!valid(index))
        return false;
    // An edit on the item being deleted ends without keeping its text. The parent is told before
    // removal, so the item's lParam can still be read.
    if (s.editItem == index)
        endLabelEdit(false);
    lv::ListNotify deleted{};
    deleted.item = index;
    if (!ownerData())
        deleted.lParam = s.items[static_cast<std::size_t>(index)].lParam;
    notify(deleted.header, lv::lvn::DeleteItem);
    if (ownerData())
        --s.ownerCount;
    else
        s.items.erase(s.items.begin() + index);
    s.selected.eraseAt(index);
    s.dropHilited.eraseAt(index);
    // Indices that named the deleted item become -1 and later ones drop by one: deleting 3 turns
    // focus 3 into -1 and mark 6 into 5.
    for (int* mark : {&s.focus, &s.mark, &s.editItem}) {
        if (*mark == index)
            *mark = -1;
        else if (*mark > index)
            --*mark;
    }
    relayout();
    return true;
}

void ListViewControl::deleteAllItems() {
    endLabelEdit(false);
    lv::ListNotify all{};
    // A nonzero answer to lvn::DeleteAllItems suppresses the per-item lvn::DeleteItem notices;
    // owner-data lists never send them.
    const bool quiet = notify(all.header, lv::lvn::DeleteAllItems) != 0;
    if (!ownerData() && !quiet) {
        for (int i = 0; i < count(); ++i) {
            lv::ListNotify deleted{};
            deleted.item = i;
            deleted.lParam = s.items[static_cast<std::size_t>(i)].lParam;
            notify(deleted.header, lv::lvn::DeleteItem);
        }
    }
    s.items.clear();
    s.ownerCount = 0;
    s.selected.clear();
    s.dropHilited.clear();
    s.focus = s.mark = -1;
    s.topLine = 0;
    relayout();
}

void ListViewControl::setItemCount(int newCount, LParam flags) {
    // For ordinary lists the count only reserves capacity.
    if (!ownerData()) {
        s.items.reserve(static_cast<std::size_t>(std::max(0, newCount)));
        return;
    }
    const int old = s.ownerCount;
    newCount = std::max(0, newCount);
    if (s.editItem >= newCount)
        endLabelEdit(false);
    s.ownerCount = newCount;
    // States past the new count are dropped and the hint range is reset before the scroll is
    // clamped to the new size.
    truncateStates(newCount);
    s.hintFrom = s.hintTo = -1;
    const int topBefore = s.topLine;
    clampScroll();
    layoutHeader();
    // The whole client repaints unless the caller passed NoInvalidateAll, or when the clamp moved
    // the top line.
    if (!(flags & lv::lvsicf::NoInvalidateAll) || s.topLine != topBefore) {
        invalidateRect(window, nullptr, true);
        return;
    }
    // Only the rows from the first that came or went, and the scroll bars, change.
    const Geometry g = geometry();
    const int first = std::min(old, newCount);
    Rect changed = g.client;
    if (g.vertical && first / g.perLine >= s.topLine)
        changed.top = g.area.top + static_cast<int>(std::min<long long>(
                                       first / g.perLine - s.topLine, g.linesPerPage + 1)) *
                                       g.cell.cy;
    if (!changed.empty())
        invalidateRect(window, &changed, true);
    if (g.vBar) {
        const Rect bar = vBarRect(g);
        invalidateRect(window, &bar, true);
    }
}

LResult ListViewControl::getItem(lv::Item* out) const {
    if (!out || !valid(out->item))
        return 0;
    const ItemView view = itemView(out->item, out->subItem, out->mask);
    if (out->mask & lv::lvif::Text)
        copyText(view.text, out->text, out->textMax);
    if (out->mask & lv::lvif::Image)
        out->image = view.image;
    if (out->mask & lv::lvif::Param)
        out->lParam = view.lParam;
    if (out->mask & lv::lvif::Indent)
        out->indent = view.indent;
    // State is masked with the caller's stateMask, and text is cut to textMax - 1 characters.
    if (out->mask & lv::lvif::State)
        out->state = view.state & out->stateMask;
    return 1;
}

LResult ListViewControl::setItem(const lv::Item* in) {
    if (!in || !valid(in->item))
        return 0;
    // Owner-data lists take only state from setItem. Image, lParam and indent are stored only for
    // subitem 0.
    if (!ownerData()) {
        StoredItem& item = s.items[static_cast<std::size_t>(in->item)];
        if (in->mask & lv::lvif::Text)
            setItemText(in->item, in->subItem, in->text);
        if (in->subItem == 0) {
            if (in->mask & lv::lvif::Image)
                item.image = in->image;
            if (in->mask & lv::lvif::Param)
                item.lParam = in->lParam;
            if (in->mask & lv::lvif::Indent)
                item.indent = in->indent;
        }
        invalidateItem(in->item);
    }
    if ((in->mask & lv::lvif::State) && in->subItem == 0)
        changeState(in->item, in->state, in->stateMask);
    return 1;
}

LResult ListViewControl::nextItem(int start, std::uint32_t flags) const {
    const int n = count();
    // The low byte holds the state bits an item must all have; zero matches every item.
    const std::uint32_t wanted = flags & 0xFF;
    auto qualifies = [&](int i) { return (wanted & ~itemState(i, wanted)) == 0; };
    if (flags & (lv::lvni::Above | lv::lvni::Below | lv::lvni::ToLeft | lv::lvni::ToRight)) {
        if (!valid(start))
            return -1;
        const Geometry g = geometry();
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
        // The walk stops at either end without wrapping: with 4 items per downward line, Above
        // from item 9 tries 5, then 1.
        for (int i = start + step; i >= 0 && i < n; i += step) {
            if (qualifies(i))
                return i;
        }
        return -1;
    }
    // Single-state queries skip the scan; focus is returned only when it lies after start.
    if (wanted == lv::lvni::Focused)
        return s.focus > start ? s.focus : -1;
    if (wanted == lv::lvni::Selected)
        return s.selected.next(start);
    if (wanted == lv::lvni::DropHilited)
        return s.dropHilited.next(start);
    for (int i = std::max(0, start + 1); i < n; ++i) {
        if (qualifies(i))
            return i;
    }
    return -1;
}

LResult ListViewControl::getItemText(int index, lv::Item* item) const {
    if (!item || !valid(index))
        return 0;
    const WString text = itemText(index, item->subItem);
    copyText(text, item->text, item->textMax);
    // Returns the number of characters copied: 5 for a 9-character text when textMax is 6.
    return static_cast<LResult>(std::min<std::size_t>(
        text.size(), static_cast<std::size_t>(std::max(0, item->textMax - 1))));
}

LResult ListViewControl::sortItems(LParam data, lv::CompareFunction compare) {
    if (ownerData() || !compare)
        return 0;
    // The edit ends first because indices are about to change; stable_sort keeps items that
    // compare equal in their old order.
    endLabelEdit(false);
    const int n = count();
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(s.items[static_cast<std::size_t>(a)].lParam,
                       s.items[static_cast<std::size_t>(b)].lParam, data) < 0;
    });
    std::vector<StoredItem> items;
    items.reserve(static_cast<std::size_t>(n));
    IndexRanges selected;
    IndexRanges dropped;
    int focus = -1;
    int mark = -1;
    // Each new position i takes the item from old position order[i], together with its selected
    // and drop-highlight bits, and the focus and mark move with it.
    for (int i = 0; i < n; ++i) {
        const int from = order[static_cast<std::size_t>(i)];
        items.push_back(std::move(s.items[static_cast<std::size_t>(from)]));
        if (s.selected.contains(from))
            selected.set(i, i, true);
        if (s.dropHilited.contains(from))
            dropped.set(i, i, true);
        if (s.focus == from)
            focus = i;
        if (s.mark == from)
            mark = i;
    }
    s.items = std::move(items);
    s.selected = std::move(selected);
    s.dropHilited = std::move(dropped);
    s.focus = focus;
    s.mark = mark;
    invalidateRect(window, nullptr, true);
    return 1;
}

}  // namespace zavro::ui::detail
