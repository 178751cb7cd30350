/*
 * Keeps the selection, focus and drop highlight in s.selected, s.focus and s.dropHilited for every
 * list. Stored lists also keep their cut, overlay and state-image bits in each item. changeState
 * is the single path for one item: it asks, updates the sets and the item, repaints and announces.
 * changeAllStates, deselectAllBut, selectOnly and selectRange loop over changeState for stored
 * lists. For owner data they write whole ranges straight into the sets and send one notification.
 * truncateStates must run when the count shrinks, so no set or index points past the last item.
 */
#include "ListViewControl.h"

// Selection, focus and drop highlight. Changes of one item are announced with lvn::ItemChanging
// (lists with stored items only: the parent may refuse) and lvn::ItemChanged. Owner-data lists
// announce changes of many items at once, as an owner of millions of rows cannot take a
// notification per row: lvn::ItemChanged with item -1 when every item lost (or got) a state, and
// lvn::OdStateChanged for a range that got it.
namespace zavro::ui::detail {

namespace {

// The only states an owner-data list keeps, in the range sets and s.focus.
constexpr std::uint32_t kRangeStates =
    lv::lvis::Selected | lv::lvis::Focused | lv::lvis::DropHilited;
// States kept in the item itself, so they exist only for stored items.
constexpr std::uint32_t kStoredStates =
    lv::lvis::Cut | lv::lvis::OverlayMask | lv::lvis::StateImageMask;

}  // namespace

// Merges the range sets, the focus index and, for stored items, the item's own bits, then masks
// the result.
std::uint32_t ListViewControl::itemState(int index, std::uint32_t mask) const {
    std::uint32_t state = 0;
    if (s.selected.contains(index))
        state |= lv::lvis::Selected;
    if (s.focus == index)
        state |= lv::lvis::Focused;
    if (s.dropHilited.contains(index))
        state |= lv::lvis::DropHilited;
    if (!ownerData() && valid(index))
        state |= s.items[static_cast<std::size_t>(index)].state;
    return state & mask;
}

bool ListViewControl::changeState(int index, std::uint32_t state, std::uint32_t mask) {
    if (!valid(index))
        return false;
    // An owner-data list quietly drops any stored-only bits from the change.
    if (ownerData())
        mask &= kRangeStates;
    const std::uint32_t old = itemState(index, ~0u);
    const std::uint32_t now = (old & ~mask) | (state & mask);
    if (now == old)
        return true;
    lv::ListNotify change{};
    change.item = index;
    change.newState = now;
    change.oldState = old;
    change.changed = lv::lvif::State;
    if (!ownerData()) {
        change.lParam = s.items[static_cast<std::size_t>(index)].lParam;
        // A nonzero answer to ItemChanging refuses the change, and nothing is altered.
        if (notify(change.header, lv::lvn::ItemChanging) != 0)
            return false;
    }
    const bool gainsSelection = (now & lv::lvis::Selected) && !(old & lv::lvis::Selected);
    // A single-selection list clears the other items first, and each stored item sends its own
    // notifications.
    if (gainsSelection && singleSelection())
        deselectAllBut(index);
    const bool gainsFocus = (now & lv::lvis::Focused) && !(old & lv::lvis::Focused);
    // The old focus item loses its focus through its own changeState call before this item takes
    // it, so both changes are announced.
    if (gainsFocus && valid(s.focus))
        changeState(s.focus, 0, lv::lvis::Focused);
    s.selected.set(index, index, (now & lv::lvis::Selected) != 0);
    s.dropHilited.set(index, index, (now & lv::lvis::DropHilited) != 0);
    if (now & lv::lvis::Focused)
        s.focus = index;
    else if (s.focus == index)
        s.focus = -1;
    if (!ownerData())
        s.items[static_cast<std::size_t>(index)].state = now & kStoredStates;
    invalidateItem(index);
    notify(change.header, lv::lvn::ItemChanged);
    return true;
}

// Stored lists change item by item, with a notification each. Owner-data lists change the sets in
// one step.
void ListViewControl::changeAllStates(std::uint32_t state, std::uint32_t mask) {
    if (!ownerData()) {
        for (int i = 0; i < count(); ++i)
            changeState(i, state, mask);
        return;
    }
    mask &= kRangeStates;
    const int last = count() - 1;
    if (mask & lv::lvis::Selected) {
        if (!(state & lv::lvis::Selected))
            s.selected.clear();
        else if (!singleSelection() && last >= 0)
            s.selected.set(0, last, true);
    }
    if (mask & lv::lvis::DropHilited) {
        if (!(state & lv::lvis::DropHilited))
            s.dropHilited.clear();
        else if (last >= 0)
            s.dropHilited.set(0, last, true);
    }
    // Focus can be removed from all items but is never given to them. A request to set it does
    // nothing.
    if ((mask & lv::lvis::Focused) && !(state & lv::lvis::Focused))
        s.focus = -1;
    lv::ListNotify change{};
    change.newState = state & mask;
    // The old state is reported as the opposite of the new state within the mask, whether or not
    // every item had it.
    change.oldState = ~state & mask;
    change.changed = lv::lvif::State;
    invalidateRect(window, nullptr, true);
    notify(change.header, lv::lvn::ItemChanged);
}

void ListViewControl::deselectAllBut(int keep) {
    // If nothing besides keep is selected, the function returns without a notification. A keep of
    // -1 clears the whole selection.
    if (ownerData()) {
        const bool keepSelected = s.selected.contains(keep);
        if (s.selected.count() <= (keepSelected ? 1 : 0))
            return;
        s.selected.clear();
        if (keepSelected)
            s.selected.set(keep, keep, true);
        lv::ListNotify change{};
        change.oldState = lv::lvis::Selected;
        change.changed = lv::lvif::State;
        invalidateRect(window, nullptr, true);
        notify(change.header, lv::lvn::ItemChanged);
        return;
    }
    // next(-1) gives the first selected index, and each step moves on to the next one.
    for (int i = s.selected.next(-1); i >= 0; i = s.selected.next(i)) {
        if (i != keep)
            changeState(i, 0, lv::lvis::Selected);
    }
}

void ListViewControl::selectOnly(int index) {
    deselectAllBut(index);
    changeState(index, lv::lvis::Selected | lv::lvis::Focused,
                lv::lvis::Selected | lv::lvis::Focused);
    // The index is also stored in s.mark.
    s.mark = index;
}

// The ends may come in either order. The focus always ends on `to`, not on the smaller end.
void ListViewControl::selectRange(int from, int to) {
    const int first = std::min(from, to);
    const int last = std::max(from, to);
    if (ownerData()) {
        // Owner data: the old selection is dropped with one notification, the range is set, and a
        // single OdStateChanged reports first..last.
        deselectAllBut(-1);
        s.selected.set(first, last, true);
        lv::StateChangeNotify change{};
        change.from = first;
        change.to = last;
        change.newState = lv::lvis::Selected;
        invalidateRect(window, nullptr, true);
        notify(change.header, lv::lvn::OdStateChanged);
    } else {
        // Stored items: items outside the range are deselected first, then each item inside is
        // selected. Items already selected change nothing and send nothing.
        for (int i = s.selected.next(-1); i >= 0; i = s.selected.next(i)) {
            if (i < first || i > last)
                changeState(i, 0, lv::lvis::Selected);
        }
        for (int i = first; i <= last; ++i)
            changeState(i, lv::lvis::Selected, lv::lvis::Selected);
    }
    moveFocus(to);
}

void ListViewControl::moveFocus(int index) {
    changeState(index, lv::lvis::Focused, lv::lvis::Focused);
}

// Forgets every state at or beyond newCount, and clears s.focus and s.mark when they point there.
void ListViewControl::truncateStates(int newCount) {
    s.selected.truncate(newCount);
    s.dropHilited.truncate(newCount);
    if (s.focus >= newCount)
        s.focus = -1;
    if (s.mark >= newCount)
        s.mark = -1;
}

}  // namespace zavro::ui::detail
