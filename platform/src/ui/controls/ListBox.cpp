/*
 * Window procedure of a list box control. Items live in a vector inside ListBoxState, which is
 * attached to the window on Create. Each message builds a ListContext that bundles the handle, the
 * state and the style read at that moment, and its helpers derive row height, page size, the
 * scroll bar and whether to notify. Taps and keys change the selection through userSelect or
 * selectOnly, followed by ensureVisible. When dropOwner is set, the list is a combo box's dropped
 * list: commits and cancels are sent to the owner as messages, and selection changes while
 * tracking skip the usual notification.
 */
#include "platform/ui/ListBox.h"

#include <algorithm>

#include "../Metrics.h"
#include "ControlSupport.h"
#include "ListBoxPopup.h"
#include "ScrollBarParts.h"
#include "platform/text/Case.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::detail {

namespace {

namespace ls = listbox::style;

// One row; data is the caller's value set by SetItemData, returned by GetItemData and passed in
// owner-draw records.
struct Item {
    WString text;
    std::uintptr_t data = 0;
    bool selected = false;
};

struct ListBoxState final : WindowState {
    Font font;
    std::vector<Item> items;
    int current = -1;  // the selection of a single-selection list, the caret of others
    // Index of the first visible row; every scroll clamps it to 0 through count minus page size.
    int top = 0;
    // Zero means the height is derived from the font.
    int itemHeight = 0;
    // Set while the button stays down after a tap, so dragging moves the selection.
    bool tracking = false;
    ThumbDrag thumb;
    WindowHandle dropOwner = kNoWindow;  // the combo box that dropped this list
};

// Built anew for each message, so style changes take effect at once.
struct ListContext {
    WindowHandle w;
    ListBoxState& s;
    std::uint32_t style;

    [[nodiscard]] bool multiple() const {
        return (style & (ls::MultipleSel | ls::ExtendedSel)) != 0;
    }
    [[nodiscard]] int itemHeight() const {
        return s.itemHeight > 0 ? s.itemHeight : s.font.metrics().height + scaled(3);
    }
    [[nodiscard]] int count() const { return static_cast<int>(s.items.size()); }
    [[nodiscard]] int pageSize() const {
        // For example, a client height of 100 with rows of 19 gives 5; the max keeps one row when
        // the window is shorter than a row.
        return std::max(1, clientRect(w).height() / itemHeight());
    }
    [[nodiscard]] bool needsScrollBar() const { return count() > pageSize(); }
    [[nodiscard]] Rect scrollBarRect() const {
        const Rect c = clientRect(w);
        return {c.right - scrollBarWidth(), c.top, c.right, c.bottom};
    }
    [[nodiscard]] int itemsRight() const {
        return needsScrollBar() ? scrollBarRect().left : clientRect(w).right;
    }
    [[nodiscard]] ScrollModel scrollModel() const {
        // The range is 0 through count - 1, with the page size and top as the position.
        return {0, std::max(0, count() - 1), static_cast<unsigned>(pageSize()), s.top};
    }
    // A dropped list notifies even without the Notify style.
    [[nodiscard]] bool notifies() const { return (style & ls::Notify) || s.dropOwner != kNoWindow; }
};

void notify(ListContext& c, std::uint16_t code) {
    if (c.notifies())
        notifyParent(c.w, code);
}

// Scrolls only as far as needed. For example, with top 0 and a page of 5, index 7 gives a top of
// 3. The view is redrawn only when top moves.
void ensureVisible(ListContext& c, int index) {
    if (index < 0)
        return;
    const int page = c.pageSize();
    int top = c.s.top;
    if (index < top)
        top = index;
    else if (index >= top + page)
        top = index - page + 1;
    top = std::clamp(top, 0, std::max(0, c.count() - page));
    if (top != c.s.top) {
        c.s.top = top;
        invalidateRect(c.w, nullptr, true);
    }
}

// Only y is used; a point below the last row gives -1.
int indexAt(ListContext& c, Point p) {
    if (p.y < 0)
        return -1;
    const int index = c.s.top + p.y / c.itemHeight();
    return index < c.count() ? index : -1;
}

// An index of -1 clears the whole selection and the current item. No notification is sent.
void selectOnly(ListContext& c, int index) {
    for (auto& item : c.s.items)
        item.selected = false;
    if (index >= 0 && index < c.count())
        c.s.items[static_cast<std::size_t>(index)].selected = true;
    c.s.current = index;
    invalidateRect(c.w, nullptr, true);
}

// Sorted lists ignore index and insert after any case-insensitively equal texts, so equal items
// keep their insertion order. A negative index appends, and an index past the end returns kError.
// current is shifted so that it stays on the same item. Returns the index actually used.
int insertItem(ListContext& c, int index, WStringView text) {
    auto& items = c.s.items;
    if (c.style & ls::Sort) {
        index = static_cast<int>(std::upper_bound(items.begin(), items.end(), text,
                                                  [](WStringView t, const Item& item) {
                                                      return text::compareNoCase(t, item.text) < 0;
                                                  }) -
                                 items.begin());
    } else if (index < 0 || index > c.count()) {
        if (index > c.count())
            return listbox::kError;
        index = c.count();
    }
    items.insert(items.begin() + index, Item{WString(text)});
    if (c.s.current >= index)
        ++c.s.current;
    invalidateRect(c.w, nullptr, true);
    return index;
}

// The search wraps around and starts after `after`, or at 0 when `after` is out of range. For
// example, with n = 5 and after = 3 it checks 4, 0, 1, 2 and 3. Without exact, a prefix match is
// enough, so empty text matches the first item checked.
int findString(ListContext& c, std::intptr_t after, WStringView text, bool exact) {
    const int n = c.count();
    if (n == 0)
        return listbox::kError;
    const int start = after < 0 || after >= n ? 0 : static_cast<int>(after) + 1;
    for (int step = 0; step < n; ++step) {
        const int i = (start + step) % n;
        const WString& item = c.s.items[static_cast<std::size_t>(i)].text;
        const bool match =
            exact ? text::compareNoCase(item, text) == 0
                  : item.size() >= text.size() &&
                        text::compareNoCase(WStringView(item).substr(0, text.size()), text) == 0;
        if (match)
            return i;
    }
    return listbox::kError;
}

void paint(ListContext& c) {
    PaintScope paintScope(c.w);
    DeviceContext& dc = paintScope.dc();
    dc.selectFont(c.s.font);
    const Brush background =
        controlBackground(c.w, dc, msg::CtlColorListBox, Brush::system(color::Window));
    const Rect client = clientRect(c.w);
    dc.fillRect(client, background);
    const int height = c.itemHeight();
    // A dropped list is drawn as focused even though the focus stays with its owner.
    const bool focused = getFocus() == c.w || c.s.dropOwner != kNoWindow;
    const bool enabled = isEnabled(c.w);
    for (int i = c.s.top; i < c.count(); ++i) {
        const int y = (i - c.s.top) * height;
        if (y >= client.bottom)
            break;
        const Item& item = c.s.items[static_cast<std::size_t>(i)];
        const Rect row{0, y, c.itemsRight(), y + height};
        // Owner-drawn rows are sent as DrawItem records to the notify target, and nothing else is
        // drawn for them.
        if (c.style & ls::OwnerDrawFixed) {
            DrawItemRecord record{odt::ListBox,
                                  static_cast<std::uint32_t>(getControlId(c.w)),
                                  static_cast<std::uint32_t>(i),
                                  oda::DrawEntire,
                                  (item.selected ? ods::Selected : 0u) |
                                      (focused && i == c.s.current ? ods::Focus : 0u),
                                  c.w,
                                  &dc,
                                  row,
                                  item.data};
            sendMessage(notifyTarget(c.w), msg::DrawItem, static_cast<WParam>(getControlId(c.w)),
                        toLParam(&record));
            continue;
        }
        if (item.selected)
            dc.fillSolidRect(row, sysColor(color::Highlight));
        dc.setBackgroundMode(BackgroundMode::Transparent);
        dc.setTextColor(sysColor(!enabled        ? color::GrayText
                                 : item.selected ? color::HighlightText
                                                 : color::WindowText));
        Rect text = row.inflate(-scaled(2), 0);
        dc.drawText(item.text, text, dt::SingleLine | dt::VCenter | dt::NoPrefix | dt::EndEllipsis);
        // Only multi-selection lists draw a focus rectangle, because in single-selection lists the
        // current item is the selected one.
        if (focused && c.multiple() && i == c.s.current)
            dc.drawFocusRect(row);
    }
    if (c.needsScrollBar())
        paintScrollBar(dc, c.scrollBarRect(), true, c.scrollModel(), enabled);
}

// Out-of-range indexes are ignored. A toggle in a multi-selection list flips one item and always
// notifies. Otherwise only index ends up selected and is scrolled into view, and a notification is
// sent only when current or its selected flag actually changed.
void userSelect(ListContext& c, int index, bool toggle) {
    if (index < 0 || index >= c.count())
        return;
    if (c.multiple() && toggle) {
        auto& item = c.s.items[static_cast<std::size_t>(index)];
        item.selected = !item.selected;
        c.s.current = index;
        invalidateRect(c.w, nullptr, true);
        notify(c, listbox::notify::SelChange);
        return;
    }
    const bool changed =
        c.s.current != index || !c.s.items[static_cast<std::size_t>(index)].selected;
    selectOnly(c, index);
    ensureVisible(c, index);
    if (changed)
        notify(c, listbox::notify::SelChange);
}

// Returns true for any tap on the bar, so the tap does not also select a row. The thumb starts a
// captured drag, and other parts scroll at once, clamped like every other change to top.
bool scrollBarDown(ListContext& c, Point p) {
    if (!c.needsScrollBar() || !c.scrollBarRect().contains(p))
        return false;
    const ScrollModel model = c.scrollModel();
    const ScrollParts parts = scrollParts(c.scrollBarRect(), true, model);
    const ScrollHit hit = hitScrollBar(parts, p);
    if (hit == ScrollHit::Thumb) {
        c.s.thumb.begin(true, p, c.s.top);
        setCapture(c.w);
    } else if (hit != ScrollHit::None) {
        c.s.top = scrolledPosition(model, scrollCodeOf(hit), 1, 0);
        c.s.top = std::clamp(c.s.top, 0, std::max(0, c.count() - c.pageSize()));
        invalidateRect(c.w, nullptr, true);
    }
    return true;
}

LResult listBoxProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    auto* state = stateOf<ListBoxState>(w);
    // State exists only from Create on; earlier messages fall through to the default procedure.
    if (message == msg::Create) {
        setWindowState(w, std::make_unique<ListBoxState>());
        return 0;
    }
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    ListContext c{w, *state, static_cast<std::uint32_t>(getWindowLong(w, wl::Style))};
    auto& s = *state;
    LResult result = 0;
    // Font messages are handled before any others.
    if (handleFontMessage(s.font, w, message, wParam, lParam, result))
        return result;
    // wParam is read through intptr_t so that -1 arrives as -1.
    auto indexArg = [&]() { return static_cast<int>(static_cast<std::intptr_t>(wParam)); };
    auto validIndex = [&](int i) { return i >= 0 && i < c.count(); };
    switch (message) {
        case msg::Paint:
            paint(c);
            return 0;
        case msg::EraseBackground:
            return 1;
        case msg::GetDialogCode:
            return dlgc::WantArrows | dlgc::WantChars;
        case msg::SetFocus:
        case msg::KillFocus:
            invalidateRect(w, nullptr, false);
            notify(c, message == msg::SetFocus ? listbox::notify::SetFocus
                                               : listbox::notify::KillFocus);
            return 0;
        case msg::LButtonDown: {
            const Point p = pointFromLParam(lParam);
            // A tap outside a dropped list's client area asks the owner to close the list without
            // committing.
            if (s.dropOwner != kNoWindow && !clientRect(w).contains(p)) {
                // A tap outside a dropped list closes it unchanged.
                sendMessage(s.dropOwner, kCloseDroppedList, 0, 0);
                return 0;
            }
            // A dropped list never takes the focus.
            if (s.dropOwner == kNoWindow && getFocus() != w)
                setFocus(w);
            if (scrollBarDown(c, p))
                return 0;
            const int index = indexAt(c, p);
            // In a dropped list a tap only highlights the row; the commit waits for the button to
            // come up.
            if (s.dropOwner != kNoWindow) {
                if (index >= 0)
                    selectOnly(c, index);
                s.tracking = true;
                return 0;
            }
            // In multi-selection lists every tap toggles. The Control flag has no effect in
            // single-selection lists, which instead track the drag with capture.
            userSelect(c, index, c.multiple() || isKeyDown(vk::Control));
            s.tracking = !c.multiple();
            if (s.tracking)
                setCapture(w);
            return 0;
        }
        case msg::MouseMove:
            // The thumb drag maps the pointer to a new top, clamped the same way as other scrolls.
            if (s.thumb.active) {
                const int top = std::clamp(
                    s.thumb.positionAt(pointFromLParam(lParam), c.scrollBarRect(), c.scrollModel()),
                    0, std::max(0, c.count() - c.pageSize()));
                if (top != s.top) {
                    s.top = top;
                    invalidateRect(w, nullptr, true);
                }
            } else if (s.tracking && (wParam & mk::LButton)) {
                const int index = indexAt(c, pointFromLParam(lParam));
                // Dragging in a dropped list moves the highlight without notifying; in other lists
                // userSelect notifies on a change.
                if (s.dropOwner != kNoWindow) {
                    if (index >= 0 && index != s.current)
                        selectOnly(c, index);
                } else if (index >= 0) {
                    userSelect(c, index, false);
                }
            }
            return 0;
        case msg::LButtonUp:
            if (s.thumb.active) {
                s.thumb.active = false;
                if (s.dropOwner == kNoWindow)
                    releaseCapture();
                return 0;
            }
            if (s.tracking) {
                s.tracking = false;
                if (s.dropOwner != kNoWindow) {
                    // The list commits only when the button is released inside it on a current
                    // item; a release outside leaves it open.
                    if (clientRect(w).contains(pointFromLParam(lParam)) && s.current >= 0)
                        sendMessage(s.dropOwner, kCommitDroppedList, static_cast<WParam>(s.current),
                                    0);
                    return 0;
                }
                releaseCapture();
            }
            return 0;
        case msg::LButtonDoubleClick:
            if (indexAt(c, pointFromLParam(lParam)) >= 0)
                notify(c, listbox::notify::DoubleClick);
            return 0;
        case msg::KeyDown: {
            // With current at -1, Up and Down both land on 0.
            if (c.count() == 0)
                return 0;
            int index = s.current;
            switch (wParam) {
                case vk::Up:
                    index = std::max(0, index - 1);
                    break;
                case vk::Down:
                    index = std::min(c.count() - 1, index + 1);
                    break;
                case vk::Prior:
                    // Page keys move by one row less than a page, so the old row stays on screen.
                    // For example, with a page of 5, Next from row 2 goes to row 6.
                    index = std::max(0, index - c.pageSize() + 1);
                    break;
                case vk::Next:
                    index = std::min(c.count() - 1, std::max(0, index) + c.pageSize() - 1);
                    break;
                case vk::Home:
                    index = 0;
                    break;
                case vk::End:
                    index = c.count() - 1;
                    break;
                case vk::Space:
                    if (c.multiple())
                        userSelect(c, s.current, true);
                    return 0;
                case vk::Return:
                    if (s.dropOwner != kNoWindow && s.current >= 0)
                        sendMessage(s.dropOwner, kCommitDroppedList, static_cast<WParam>(s.current),
                                    0);
                    return 0;
                case vk::Escape:
                    if (s.dropOwner != kNoWindow)
                        sendMessage(s.dropOwner, kCloseDroppedList, 0, 0);
                    return 0;
                default:
                    return 0;
            }
            // In multi-selection lists the keys move only the caret; a dropped list changes its
            // highlight silently; other lists select and notify.
            if (c.multiple()) {
                s.current = std::max(0, index);
                ensureVisible(c, s.current);
                invalidateRect(w, nullptr, true);
            } else if (s.dropOwner != kNoWindow) {
                selectOnly(c, index);
                ensureVisible(c, index);
            } else {
                userSelect(c, index, false);
            }
            return 0;
        }
        case msg::Char: {
            // Type-ahead: the next item that starts with the character.
            const auto ch = static_cast<char16_t>(wParam);
            // Control characters are ignored. Because the search starts after current, pressing
            // the same letter again cycles through the matching items.
            if (ch < 0x20)
                return 0;
            const int found = findString(c, s.current, WStringView(&ch, 1), false);
            if (found >= 0 && !c.multiple())
                userSelect(c, found, false);
            return 0;
        }
        case listbox::msg::AddString:
        case listbox::msg::InsertString: {
            const auto* text = fromLParam<const char16_t>(lParam);
            // AddString passes -1, which appends, or inserts at the sorted position.
            return insertItem(c, message == listbox::msg::AddString ? -1 : indexArg(),
                              text ? WStringView(text) : WStringView());
        }
        case listbox::msg::DeleteString: {
            const int i = indexArg();
            if (!validIndex(i))
                return listbox::kError;
            s.items.erase(s.items.begin() + i);
            // Deleting the current item clears current; a current item after it moves down with
            // it.
            if (s.current == i)
                s.current = -1;
            else if (s.current > i)
                --s.current;
            // top is clamped again because the list got shorter; the remaining count is returned.
            s.top = std::clamp(s.top, 0, std::max(0, c.count() - c.pageSize()));
            invalidateRect(w, nullptr, true);
            return c.count();
        }
        case listbox::msg::ResetContent:
            s.items.clear();
            s.current = -1;
            s.top = 0;
            invalidateRect(w, nullptr, true);
            return 0;
        case listbox::msg::GetCount:
            return c.count();
        case listbox::msg::GetText: {
            const int i = indexArg();
            auto* buffer = fromLParam<char16_t>(lParam);
            if (!validIndex(i) || !buffer)
                return listbox::kError;
            const WString& text = s.items[static_cast<std::size_t>(i)].text;
            // The text is written with a terminator, and the returned length does not count it.
            std::copy(text.begin(), text.end(), buffer);
            buffer[text.size()] = u'\0';
            return static_cast<LResult>(text.size());
        }
        case listbox::msg::GetTextLen: {
            const int i = indexArg();
            return validIndex(i)
                       ? static_cast<LResult>(s.items[static_cast<std::size_t>(i)].text.size())
                       : listbox::kError;
        }
        case listbox::msg::SetCurSel: {
            if (c.multiple())
                return listbox::kError;
            const int i = indexArg();
            selectOnly(c, validIndex(i) ? i : -1);
            ensureVisible(c, s.current);
            return validIndex(i) ? i : listbox::kError;
        }
        case listbox::msg::GetCurSel:
            // Multi-selection lists return the caret; single-selection lists return kError when
            // nothing is selected.
            if (c.multiple())
                return s.current;
            return validIndex(s.current) && s.items[static_cast<std::size_t>(s.current)].selected
                       ? s.current
                       : listbox::kError;
        case listbox::msg::SetSel: {
            if (!c.multiple())
                return listbox::kError;
            // The index comes in lParam and the new state in wParam; -1 applies it to every item.
            // No notification is sent.
            const int i = static_cast<int>(lParam);
            if (i == -1) {
                for (auto& item : s.items)
                    item.selected = wParam != 0;
            } else if (validIndex(i)) {
                s.items[static_cast<std::size_t>(i)].selected = wParam != 0;
            } else {
                return listbox::kError;
            }
            invalidateRect(w, nullptr, true);
            return 0;
        }
        case listbox::msg::GetSel: {
            const int i = indexArg();
            return validIndex(i) ? (s.items[static_cast<std::size_t>(i)].selected ? 1 : 0)
                                 : listbox::kError;
        }
        case listbox::msg::GetSelCount:
            if (!c.multiple())
                return listbox::kError;
            return std::count_if(s.items.begin(), s.items.end(),
                                 [](const Item& item) { return item.selected; });
        case listbox::msg::GetSelItems: {
            auto* out = fromLParam<int>(lParam);
            int n = 0;
            // At most wParam indexes are written, in ascending order; a null buffer gives 0.
            for (int i = 0; i < c.count() && static_cast<WParam>(n) < wParam; ++i) {
                if (s.items[static_cast<std::size_t>(i)].selected && out)
                    out[n++] = i;
            }
            return n;
        }
        case listbox::msg::FindString:
        case listbox::msg::FindStringExact: {
            const auto* text = fromLParam<const char16_t>(lParam);
            return findString(c, static_cast<std::intptr_t>(wParam),
                              text ? WStringView(text) : WStringView(),
                              message == listbox::msg::FindStringExact);
        }
        case listbox::msg::SelectString: {
            const auto* text = fromLParam<const char16_t>(lParam);
            const int found = findString(c, static_cast<std::intptr_t>(wParam),
                                         text ? WStringView(text) : WStringView(), false);
            // Multi-selection lists only return the found index and leave the selection as it is.
            if (found >= 0 && !c.multiple()) {
                selectOnly(c, found);
                ensureVisible(c, found);
            }
            return found;
        }
        case listbox::msg::GetTopIndex:
            return s.top;
        case listbox::msg::SetTopIndex: {
            const int i = indexArg();
            if (!validIndex(i))
                return listbox::kError;
            // top is clamped so the last page stays full. For example, with 10 items and a page of
            // 4, a request for 9 gives 6.
            s.top = std::clamp(i, 0, std::max(0, c.count() - c.pageSize()));
            invalidateRect(w, nullptr, true);
            return 0;
        }
        case listbox::msg::GetItemRect: {
            const int i = indexArg();
            auto* rect = fromLParam<Rect>(lParam);
            if (!validIndex(i) || !rect)
                return listbox::kError;
            // Rows above top get a negative y.
            const int y = (i - s.top) * c.itemHeight();
            *rect = {0, y, c.itemsRight(), y + c.itemHeight()};
            return 0;
        }
        case listbox::msg::GetItemData: {
            const int i = indexArg();
            return validIndex(i) ? static_cast<LResult>(s.items[static_cast<std::size_t>(i)].data)
                                 : listbox::kError;
        }
        case listbox::msg::SetItemData: {
            const int i = indexArg();
            if (!validIndex(i))
                return listbox::kError;
            s.items[static_cast<std::size_t>(i)].data = static_cast<std::uintptr_t>(lParam);
            return 0;
        }
        case listbox::msg::SetCaretIndex:
            if (validIndex(indexArg())) {
                // Only the caret moves; the selection is left unchanged.
                s.current = indexArg();
                ensureVisible(c, s.current);
                invalidateRect(w, nullptr, true);
            }
            return 0;
        case listbox::msg::GetCaretIndex:
            return s.current;
        case listbox::msg::SetItemHeight:
            // Only the low word is used, and 0 goes back to the font-derived height.
            s.itemHeight = static_cast<int>(loWord(static_cast<std::uintptr_t>(lParam)));
            invalidateRect(w, nullptr, true);
            return 0;
        case listbox::msg::GetItemHeight:
            return c.itemHeight();
        case kSetDropOwner:
            s.dropOwner = windowFromParam(wParam);
            return 0;
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

// Hands out the procedure so the control class can be registered with it.
WindowProc listBoxWindowProc() {
    return listBoxProc;
}

}  // namespace zavro::ui::detail
