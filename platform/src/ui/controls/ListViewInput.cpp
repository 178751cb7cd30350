/*
 * Turns pen and key input into selection, focus, scrolling and notifications to the parent.
 * penDown works out what a press means and records it in the shared state (s.gesture, s.penDown,
 * s.penItem, s.editOnUp, s.collapseOnUp), then captures the pen. penMove either follows a scroll
 * thumb drag or turns a held item press into a drag request. penUp resets the thumb and the
 * gesture before acting on whatever is left. Scroll-bar presses and scroll messages both end in
 * setScrollPosition, while keyDown and character work from s.focus and s.mark.
 */
#include <cstdlib>

#include "../Metrics.h"
#include "ListViewControl.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"

// The pen and the keys. A tap selects the item under the pen alone (Control toggles it, Shift
// selects the range from the selection mark), a tap on nothing clears the selection, a pen moved
// beyond the drag threshold on an item asks the parent to drag it, a double tap activates. Keys
// move the focus (with the selection, unless Control is held), Shift extends from the mark, and
// typed characters find the next item whose label starts with them.
namespace zavro::ui::detail {

namespace {

// Builds an activation record with the item, subitem and pen point, every other field zeroed; the
// callers build a separate record for each notification they send.
lv::ActivateNotify activation(int item, int subItem, Point point) {
    lv::ActivateNotify record{};
    record.list.item = item;
    record.list.subItem = subItem;
    record.list.action = point;
    return record;
}

}  // namespace

void ListViewControl::setScrollPosition(bool vertical, int position) {
    const Geometry g = geometry();
    if (vertical == g.vertical || !g.vertical)
        scrollLines(position - s.topLine);
    else
        scrollPixelsX(position - s.scrollX);
}

// The model and the line step follow the same choice as setScrollPosition: one line per step when
// scrolling by lines, scaled(10) pixels per step when scrolling by pixels.
void ListViewControl::scrollMessage(bool vertical, std::uint16_t code, int position) {
    const Geometry g = geometry();
    const bool lines = vertical == g.vertical || !g.vertical;
    const ScrollModel model = lines ? lineScrollModel(g) : pixelScrollModel(g);
    const int line = lines ? 1 : scaled(10);
    setScrollPosition(vertical, scrolledPosition(model, code, line, position));
}

void ListViewControl::scrollBarDown(bool vertical, Point point) {
    const Geometry g = geometry();
    const bool lines = vertical || !g.vertical;
    const ScrollModel model = lines ? lineScrollModel(g) : pixelScrollModel(g);
    const Rect bar = vertical ? vBarRect(g) : hBarRect(g);
    const ScrollHit hit = hitScrollBar(scrollParts(bar, vertical, model), point);
    // A thumb press starts a thumb drag that penMove follows and penUp ends; clearing the gesture
    // keeps penUp from sending a click. Any other part of the bar scrolls once, at press time.
    if (hit == ScrollHit::Thumb) {
        s.gesture = PenGesture::None;
        s.thumb.begin(vertical, point, model.pos);
        setCapture(window);
    } else if (hit != ScrollHit::None) {
        setScrollPosition(vertical,
                          scrolledPosition(model, scrollCodeOf(hit), lines ? 1 : scaled(10), 0));
    }
}

void ListViewControl::penDown(Point point, bool doubleTap) {
    // An open or pending label edit ends first and keeps its typed text.
    LabelEdit::stopTimer(window);
    endLabelEdit(true);
    // Focus is read before it is taken, so a press that only brings focus to the list never arms a
    // label edit.
    const bool hadFocus = getFocus() == window;
    if (!hadFocus)
        setFocus(window);
    const Geometry g = geometry();
    // Presses on a scroll bar are handled apart and never touch the selection.
    if (g.vBar && vBarRect(g).contains(point)) {
        scrollBarDown(true, point);
        return;
    }
    if (g.hBar && hBarRect(g).contains(point)) {
        scrollBarDown(false, point);
        return;
    }
    const lv::HitTestInfo hit = hitTest(point);
    // Control and Shift count only in multiple-selection lists; with single selection every press
    // is a plain tap.
    const bool control = !singleSelection() && isKeyDown(vk::Control);
    const bool shift = !singleSelection() && isKeyDown(vk::Shift);
    s.penDown = point;
    s.penItem = hit.item;
    s.editOnUp = false;
    s.collapseOnUp = false;
    // A double tap sends nm::DoubleClick even on empty space (item -1), but lvn::ItemActivate only
    // on an item; with Control held the selection is left as it was.
    if (doubleTap) {
        s.gesture = PenGesture::None;
        if (hit.item >= 0 && !control)
            selectOnly(hit.item);
        lv::ActivateNotify twice = activation(hit.item, hit.subItem, point);
        notify(twice.list.header, nm::DoubleClick);
        if (hit.item >= 0) {
            lv::ActivateNotify activate = activation(hit.item, hit.subItem, point);
            notify(activate.list.header, lv::lvn::ItemActivate);
        }
        return;
    }
    // An empty press keeps the pen captured with gesture Empty, so penUp still sends nm::Click
    // with item -1; Control or Shift keep the selection.
    if (hit.item < 0) {
        if (!control && !shift)
            deselectAllBut(-1);
        s.gesture = PenGesture::Empty;
        setCapture(window);
        return;
    }
    // Control flips only this item's Selected bit and moves focus and mark to it, leaving the
    // other items alone.
    if (control) {
        const bool selected = itemState(hit.item, lv::lvis::Selected) != 0;
        changeState(hit.item, selected ? 0 : lv::lvis::Selected, lv::lvis::Selected);
        moveFocus(hit.item);
        s.mark = hit.item;
    } else if (shift) {
        // Shift selects from the mark, or only this item when the mark is not a valid index; the
        // mark itself is not changed here.
        selectRange(valid(s.mark) ? s.mark : hit.item, hit.item);
    } else if (itemState(hit.item, lv::lvis::Selected)) {
        // The selection stays until the pen comes up, so that a drag takes all of it.
        s.editOnUp = hadFocus && s.focus == hit.item && (style & lv::style::EditLabels);
        s.collapseOnUp = true;
        moveFocus(hit.item);
        s.mark = hit.item;
    } else {
        selectOnly(hit.item);
    }
    ensureVisible(hit.item, true);
    s.gesture = PenGesture::Item;
    setCapture(window);
}

void ListViewControl::penMove(Point point, bool down) {
    // While the thumb is dragged, the pen point maps to a position in the model chosen as in
    // scrollBarDown.
    if (s.thumb.active) {
        const Geometry g = geometry();
        const bool vertical = s.thumb.vertical;
        const ScrollModel model =
            vertical || !g.vertical ? lineScrollModel(g) : pixelScrollModel(g);
        setScrollPosition(vertical,
                          s.thumb.positionAt(point, vertical ? vBarRect(g) : hBarRect(g), model));
        return;
    }
    // Only a held item press can become a drag.
    if (s.gesture != PenGesture::Item || !down)
        return;
    // Moving up to kDragThreshold on both axes still counts as a tap: with a threshold of 4, a
    // move of (3, 4) stays a tap, and a move of (5, 0) starts a drag.
    if (std::abs(point.x - s.penDown.x) <= kDragThreshold &&
        std::abs(point.y - s.penDown.y) <= kDragThreshold)
        return;
    // Ending the gesture here keeps penUp from sending a click or collapsing the selection, and
    // disarms the label edit.
    s.gesture = PenGesture::None;
    s.editOnUp = false;
    releaseCapture();
    lv::ListNotify drag{};
    drag.item = s.penItem;
    drag.action = s.penDown;
    // Owner-data lists store no items, so their drag carries lParam 0.
    if (!ownerData() && valid(s.penItem))
        drag.lParam = s.items[static_cast<std::size_t>(s.penItem)].lParam;
    notify(drag.header, lv::lvn::BeginDrag);
}

void ListViewControl::penUp(Point point) {
    // Thumb and gesture are both reset before any return, so nothing stale survives the pen going
    // up.
    const bool thumb = std::exchange(s.thumb.active, false);
    const PenGesture gesture = std::exchange(s.gesture, PenGesture::None);
    if (getCapture() == window)
        releaseCapture();
    // A thumb drag, or a gesture cancelled by a drag or a double tap, sends nothing.
    if (thumb || gesture == PenGesture::None)
        return;
    if (gesture == PenGesture::Item) {
        // The selection held back in penDown now collapses to the pressed item, since no drag took
        // it.
        if (s.collapseOnUp)
            deselectAllBut(s.penItem);
        if (s.editOnUp)
            LabelEdit::startTimer(window);
    }
    // Click names the item only for an item gesture, -1 for an empty one; the subitem is always 0
    // here.
    const int item = gesture == PenGesture::Item ? s.penItem : -1;
    lv::ActivateNotify click = activation(item, 0, point);
    notify(click.list.header, nm::Click);
    if (item >= 0 && (s.extended & lv::lvsex::OneClickActivate)) {
        lv::ActivateNotify activate = activation(item, 0, point);
        notify(activate.list.header, lv::lvn::ItemActivate);
    }
}

// Every key is first reported with lvn::KeyDown, even in an empty list; the key is cut to 16 bits
// for the record.
void ListViewControl::keyDown(std::uint32_t key) {
    lv::KeyDownNotify keyNotify{};
    keyNotify.key = static_cast<std::uint16_t>(key);
    notify(keyNotify.header, lv::lvn::KeyDown);
    const int n = count();
    if (n == 0)
        return;
    const Geometry g = geometry();
    const bool report = view() == lv::style::Report;
    const bool control = !singleSelection() && isKeyDown(vk::Control);
    const bool shift = !singleSelection() && isKeyDown(vk::Shift);
    const int current = s.focus;
    // Up and down walk a line of items in the views whose lines stack downwards; left and right
    // do in the list view, whose lines are columns.
    const int across = g.vertical ? 1 : g.perLine;
    const int down = g.vertical ? g.perLine : 1;
    // A page is one line short of a full page, and at least one line. With 10 lines per page and 4
    // items per downward line it moves 36 items; in the column list it moves linesPerPage - 1
    // items.
    const int page = std::max(1, g.linesPerPage - 1) * (g.vertical ? g.perLine : 1);
    int target = current;
    switch (key) {
        case vk::Up:
            target = current - down;
            break;
        case vk::Down:
            target = current + down;
            break;
        case vk::Left:
        case vk::Right:
            // In report view, Left and Right scroll sideways by scaled(10) pixels instead of
            // moving the focus.
            if (report) {
                scrollPixelsX(key == vk::Left ? -scaled(10) : scaled(10));
                return;
            }
            target = key == vk::Left ? current - across : current + across;
            break;
        case vk::Prior:
            target = current - page;
            break;
        case vk::Next:
            target = current + page;
            break;
        case vk::Home:
            target = 0;
            break;
        case vk::End:
            target = n - 1;
            break;
        case vk::Space:
            // Space selects the focused item; with Control held it clears an item that is already
            // selected. Focus and mark stay where they are.
            if (valid(current)) {
                const bool selected = itemState(current, lv::lvis::Selected) != 0;
                changeState(current, control && selected ? 0 : lv::lvis::Selected,
                            lv::lvis::Selected);
            }
            return;
        case vk::Return: {
            NotifyHeader enter{};
            notify(enter, nm::Return);
            // nm::Return goes out even with no focused item; activation only goes out when there
            // is one.
            if (valid(current)) {
                lv::ActivateNotify activate = activation(current, 0, {});
                notify(activate.list.header, lv::lvn::ItemActivate);
            }
            return;
        }
        case vk::F2:
            // With no focused item, -1 goes to editLabel, which returns at once after ending any
            // open edit.
            if (style & lv::style::EditLabels)
                editLabel(current);
            return;
        default:
            return;
    }
    // The first key of a list with no focus goes to the first item.
    target = valid(current) ? std::clamp(target, 0, n - 1) : 0;
    // Targets past either end are clamped: Down from item 8, with 4 items per line in a 10-item
    // list, lands on 9. Control moves only the focus; a plain key moves focus and selection
    // together.
    if (shift)
        selectRange(valid(s.mark) ? s.mark : target, target);
    else if (control)
        moveFocus(target);
    else
        selectOnly(target);
    ensureVisible(target, false);
}

void ListViewControl::character(char16_t ch) {
    // Characters below space, such as control codes, are ignored.
    if (ch < u' ' || count() == 0)
        return;
    const std::uint32_t now = tickCount();
    // A pause longer than kSearchMs starts a new search. The unsigned subtraction keeps this
    // correct when the tick count wraps.
    if (now - s.searchTime > kSearchMs)
        s.search.clear();
    // A space that starts a search is the selection key's own character.
    if (ch == u' ' && s.search.empty())
        return;
    s.searchTime = now;
    s.search += ch;
    // A first character looks from the item after the focus; more characters refine the search
    // from the focused item itself.
    const int start = s.search.size() == 1 ? s.focus : std::max(-1, s.focus - 1);
    lv::FindInfo find{};
    find.flags = lv::lvfi::String | lv::lvfi::Partial | lv::lvfi::Wrap;
    find.text = s.search.c_str();
    // The search runs from start + 1 to the end, then wraps to the top. With focus 5, a first
    // character looks from item 6; a second character typed with focus 7 looks from item 7 itself.
    const auto found = static_cast<int>(findItem(start, find));
    if (valid(found)) {
        selectOnly(found);
        ensureVisible(found, false);
    }
}

}  // namespace zavro::ui::detail
