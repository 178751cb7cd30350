/*
 * Implements a combo box from a popup list box window and, for DropDown and Simple types, an edit
 * child. Both are created on Create and held in ComboState together with the current selection
 * index. That index is kept apart from the list's own selection. Each later message builds a
 * ComboContext from the handle, the state and a snapshot of the style. dropList sizes and shows
 * the popup and gives it capture. The list reports back through kCommitDroppedList or
 * kCloseDroppedList, and closeList then hides it and sends the end, close-up and change
 * notifications. Item messages are forwarded to the list, with current shifted to stay on the same
 * item.
 */
#include "platform/ui/ComboBox.h"

#include <algorithm>

#include "../Metrics.h"
#include "ControlSupport.h"
#include "ListBoxPopup.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::detail {

namespace {

namespace cbs = combobox::style;

// current is -1 when nothing is selected. dropHeight is the part of the requested creation height
// below the field, used as the popup's height cap.
struct ComboState final : WindowState {
    Font font;
    WindowHandle list = kNoWindow;
    WindowHandle edit = kNoWindow;
    int current = -1;
    int dropHeight = 0;
    bool dropped = false;
};

// style is read once per message, so hasEdit and buttonRect reflect the style at the time the
// message arrived.
struct ComboContext {
    WindowHandle w;
    ComboState& s;
    std::uint32_t style;

    [[nodiscard]] bool hasEdit() const {
        return (style & cbs::TypeMask) == cbs::DropDown || (style & cbs::TypeMask) == cbs::Simple;
    }
    // The drop button is a strip at the right edge, one pixel wider than a scroll bar.
    [[nodiscard]] Rect buttonRect() const {
        const Rect c = clientRect(w);
        return {c.right - scrollBarWidth() - 1, c.top, c.right, c.bottom};
    }
    LResult list(std::uint32_t message, WParam wParam = 0, LParam lParam = 0) const {
        return sendMessage(s.list, message, wParam, lParam);
    }
};

// Field height is the font height plus six scaled pixels, used for the window, the edit and the
// create-time split.
int fieldHeight(const Font& font) {
    return font.metrics().height + scaled(6);
}

// A negative length (an invalid index) yields an empty string. The buffer gets one extra slot for
// the terminator the list writes, and is then trimmed back to the reported length.
WString itemText(ComboContext& c, int index) {
    const LResult length = c.list(listbox::msg::GetTextLen, static_cast<WParam>(index));
    if (length < 0)
        return {};
    WString text(static_cast<std::size_t>(length) + 1, u'\0');
    c.list(listbox::msg::GetText, static_cast<WParam>(index), toLParam(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Replaces the edit text with the current item (or clears it for -1) and selects all of it, then
// repaints the field.
void showCurrent(ComboContext& c) {
    if (c.hasEdit() && isWindow(c.s.edit)) {
        setWindowText(c.s.edit, c.s.current >= 0 ? itemText(c, c.s.current) : WString());
        sendMessage(c.s.edit, edit::msg::SetSel, 0, -1);
    }
    invalidateRect(c.w, nullptr, false);
}

// Notifications go in a fixed order: SelEndOk or SelEndCancel, then CloseUp, then SelChange only
// if a commit picked a valid index different from current. Capture is released only if the list
// still holds it.
void closeList(ComboContext& c, bool commit, int picked) {
    if (!c.s.dropped)
        return;
    c.s.dropped = false;
    if (getCapture() == c.s.list)
        releaseCapture();
    showWindow(c.s.list, sw::Hide);
    const bool changed = commit && picked >= 0 && picked != c.s.current;
    notifyParent(c.w, commit ? combobox::notify::SelEndOk : combobox::notify::SelEndCancel);
    notifyParent(c.w, combobox::notify::CloseUp);
    if (changed) {
        c.s.current = picked;
        showCurrent(c);
        notifyParent(c.w, combobox::notify::SelChange);
    }
    invalidateRect(c.w, nullptr, false);
}

// Height is one row per item (at least one) plus 2, capped at the larger of dropHeight and three
// rows. With 16-pixel rows and dropHeight 100, ten items give min(162, 100) = 100 and two items
// give 34. The popup opens below the field and flips above only when it would pass the work area
// bottom and fits above. It is shown without activation and takes capture so the next click goes
// to it.
void dropList(ComboContext& c) {
    if (c.s.dropped)
        return;
    notifyParent(c.w, combobox::notify::DropDown);
    const Rect field = windowRect(c.w);
    const int count = static_cast<int>(c.list(listbox::msg::GetCount));
    const int itemHeight = static_cast<int>(c.list(listbox::msg::GetItemHeight));
    const int wanted = std::max(1, count) * itemHeight + 2;
    const int height = std::min(wanted, std::max(c.s.dropHeight, itemHeight * 3 + 2));
    const Rect area = workArea();
    Rect rect{field.left, field.bottom, field.right, field.bottom + height};
    if (rect.bottom > area.bottom && field.top - height >= area.top)
        rect = {field.left, field.top - height, field.right, field.top};
    moveWindow(c.s.list, rect, false);
    c.list(listbox::msg::SetCurSel, static_cast<WParam>(c.s.current));
    c.s.dropped = true;
    showWindow(c.s.list, sw::ShowNoActivate);
    bringToFront(c.s.list);
    setCapture(c.s.list);
    invalidateRect(c.w, nullptr, false);
}

// Every type draws the frame, drop button and arrow. Types with an edit stop there because the
// edit child shows the text; the others draw the current item, highlighted while focused and
// closed.
void paint(ComboContext& c) {
    PaintScope paintScope(c.w);
    DeviceContext& dc = paintScope.dc();
    dc.selectFont(c.s.font);
    const Rect client = clientRect(c.w);
    const bool enabled = isEnabled(c.w);
    const Brush background =
        controlBackground(c.w, dc, c.hasEdit() ? msg::CtlColorEdit : msg::CtlColorListBox,
                          Brush::system(color::Window));
    dc.fillRect(client, background);
    dc.frameRect(client, Brush::system(getFocus() == c.w ? color::Highlight : color::WindowFrame));
    const Rect button = c.buttonRect();
    dc.fillSolidRect(button.inflate(-1, -1),
                     sysColor(c.s.dropped ? color::Highlight : color::ButtonFace));
    dc.selectPen(Pen::null());
    dc.selectBrush(Brush::solid(sysColor(!enabled      ? color::GrayText
                                         : c.s.dropped ? color::HighlightText
                                                       : color::WindowText)));
    const int cx = button.left + button.width() / 2;
    const int cy = button.top + button.height() / 2;
    // The arrow's half-width is a quarter of the button width, at least 3 pixels.
    const int size = std::max(3, button.width() / 4);
    const Point arrow[] = {
        {cx - size, cy - size / 2}, {cx + size, cy - size / 2}, {cx, cy + size / 2 + 1}};
    dc.polygon(arrow);
    if (c.hasEdit())
        return;
    Rect text{client.left + scaled(3), client.top + 1, button.left - scaled(2), client.bottom - 1};
    const bool focused = getFocus() == c.w && !c.s.dropped;
    if (focused)
        dc.fillSolidRect(text.inflate(scaled(1), -1), sysColor(color::Highlight));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColor(sysColor(!enabled  ? color::GrayText
                             : focused ? color::HighlightText
                                       : color::WindowText));
    if (c.s.current >= 0)
        dc.drawText(itemText(c, c.s.current), text,
                    dt::SingleLine | dt::VCenter | dt::NoPrefix | dt::EndEllipsis);
}

// delta is an index when absolute, otherwise an offset, and the result is clamped to the items.
// With 5 items and current 4, +1 clamps to 4 and nothing is sent. From -1, both Up and Down land
// on 0. An empty list is left alone.
void stepSelection(ComboContext& c, int delta, bool absolute) {
    const int count = static_cast<int>(c.list(listbox::msg::GetCount));
    if (count == 0)
        return;
    const int next = std::clamp(absolute ? delta : c.s.current + delta, 0, count - 1);
    if (next == c.s.current)
        return;
    c.s.current = next;
    showCurrent(c);
    notifyParent(c.w, combobox::notify::SelChange);
}

LResult comboProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    auto* state = stateOf<ComboState>(w);
    // The popup list is created first with this window as owner. Failing to create it returns -1,
    // which fails creation. The requested rect is split: the window shrinks to field height and
    // the rest becomes dropHeight, so a 200-pixel request with a 22-pixel field gives 178. The
    // edit fills the field left of the button, at least 2 pixels wide.
    if (message == msg::Create) {
        auto made = std::make_unique<ComboState>();
        const auto* record = fromLParam<CreateRecord>(lParam);
        const auto styleBits = record ? record->style : 0u;
        const bool sorted = (styleBits & cbs::Sort) != 0;
        made->list = createWindow(
            {listbox::kClassName,
             u"",
             style::Popup | style::Border | style::VScroll | (sorted ? listbox::style::Sort : 0u),
             exstyle::Topmost | exstyle::NoActivate,
             {0, 0, 10, 10},
             w,
             combobox::kListId});
        if (made->list == kNoWindow)
            return -1;
        sendMessage(made->list, kSetDropOwner, toWParam(w), 0);
        const int field = fieldHeight(made->font);
        made->dropHeight = record ? std::max(0, record->rect.height() - field) : 0;
        const auto type = styleBits & cbs::TypeMask;
        if (type == cbs::DropDown || type == cbs::Simple) {
            const int button = scrollBarWidth() + 1;
            made->edit = createWindow(
                {edit::kClassName,
                 record ? record->text : u"",
                 style::Child | style::Visible | edit::style::AutoHScroll,
                 0,
                 {1, 1, std::max(2, (record ? record->rect.width() : 0) - button - 1), field - 1},
                 w,
                 combobox::kEditId});
        }
        const WindowHandle list = made->list;
        setWindowState(w, std::move(made));
        static_cast<void>(list);
        if (record)
            moveWindow(
                w, Rect::fromSize(record->rect.left, record->rect.top, record->rect.width(), field),
                false);
        return 0;
    }
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    ComboContext c{w, *state, static_cast<std::uint32_t>(getWindowLong(w, wl::Style))};
    auto& s = *state;
    // SetFont is handled before the switch because it resizes the window. The position is
    // converted to parent coordinates, the height is set to the new field height, and the edit is
    // refit against the drop button. A zero wParam selects the system font.
    if (message == msg::SetFont) {
        s.font = wParam ? Font::fromHandle(static_cast<FontHandle>(wParam)) : Font::system();
        sendMessage(s.list, msg::SetFont, wParam, 0);
        if (isWindow(s.edit))
            sendMessage(s.edit, msg::SetFont, wParam, 0);
        const Rect r = windowRect(w);
        const Point origin = screenToClient(getParent(w), {r.left, r.top});
        moveWindow(w, Rect::fromSize(origin.x, origin.y, r.width(), fieldHeight(s.font)));
        if (isWindow(s.edit))
            moveWindow(s.edit, {1, 1, c.buttonRect().left, fieldHeight(s.font) - 1});
        return 0;
    }
    switch (message) {
        case msg::GetFont:
            return static_cast<LResult>(s.font.handle());
        case msg::Destroy:
            // The popup is not a child window, so it is destroyed explicitly here.
            if (isWindow(s.list))
                destroyWindow(s.list);
            return 0;
        case msg::Paint:
            paint(c);
            return 0;
        case msg::EraseBackground:
            return 1;
        case msg::GetDialogCode:
            return dlgc::WantArrows | dlgc::WantChars;
        case msg::SetFocus:
            if (isWindow(s.edit)) {
                setFocus(s.edit);
                sendMessage(s.edit, edit::msg::SetSel, 0, -1);
            }
            invalidateRect(w, nullptr, false);
            notifyParent(w, combobox::notify::SetFocus);
            return 0;
        case msg::KillFocus:
            // Focus moving into the popup keeps it open. Focus moving into the edit is internal,
            // so no KillFocus notification is sent.
            if (s.dropped && windowFromParam(wParam) != s.list)
                closeList(c, false, -1);
            invalidateRect(w, nullptr, false);
            if (windowFromParam(wParam) != s.edit)
                notifyParent(w, combobox::notify::KillFocus);
            return 0;
        case msg::LButtonDown:
        case msg::LButtonDoubleClick: {
            const Point p = pointFromLParam(lParam);
            // Focus held by the edit counts as the combo having focus and is not taken back.
            if (getFocus() != w && (!isWindow(s.edit) || getFocus() != s.edit))
                setFocus(w);
            // Types without an edit toggle the popup on a click anywhere; edit types toggle it
            // only from the drop button.
            if (!c.hasEdit() || c.buttonRect().contains(p)) {
                if (s.dropped)
                    closeList(c, false, -1);
                else
                    dropList(c);
            }
            return 0;
        }
        case msg::KeyDown:
            switch (wParam) {
                case vk::F1 + 3:  // F4
                    s.dropped ? closeList(c, false, -1) : dropList(c);
                    return 0;
                case vk::Up:
                case vk::Down:
                    // While dropped, Up and Down move within the list; with Alt held they open it;
                    // otherwise they step the selection without opening it.
                    if (s.dropped)
                        sendMessage(s.list, msg::KeyDown, wParam, lParam);
                    else if (isKeyDown(vk::Menu))
                        dropList(c);
                    else
                        stepSelection(c, wParam == vk::Up ? -1 : 1, false);
                    return 0;
                case vk::Return:
                case vk::Escape:
                    // Return and Escape matter only while dropped and are passed on to the list.
                    if (s.dropped)
                        sendMessage(s.list, msg::KeyDown, wParam, lParam);
                    return 0;
                default:
                    return 0;
            }
        case msg::Char: {
            // Typing selects items only for types without an edit, and ignores control characters.
            // The search starts from the current index as passed to the list.
            if (c.hasEdit() || static_cast<char16_t>(wParam) < 0x20)
                return 0;
            const char16_t ch = static_cast<char16_t>(wParam);
            const LResult found = c.list(listbox::msg::FindString, static_cast<WParam>(s.current),
                                         toLParam(WString(1, ch).c_str()));
            if (found >= 0)
                stepSelection(c, static_cast<int>(found), true);
            return 0;
        }
        case msg::Command:
            // Edit change and update notifications are passed on to the parent under the combo
            // box's own codes.
            if (windowFromParam(static_cast<WParam>(lParam)) == s.edit) {
                const auto code = hiWord(wParam);
                if (code == edit::notify::Change)
                    notifyParent(w, combobox::notify::EditChange);
                else if (code == edit::notify::Update)
                    notifyParent(w, combobox::notify::EditUpdate);
            }
            return 0;
        case kCommitDroppedList:
            // wParam is the index picked in the list.
            closeList(c, true, static_cast<int>(wParam));
            return 0;
        case kCloseDroppedList:
            closeList(c, false, -1);
            return 0;
        case msg::SetText:
            if (isWindow(s.edit))
                return sendMessage(s.edit, message, wParam, lParam);
            return 0;
        case msg::GetText:
        case msg::GetTextLength: {
            if (isWindow(s.edit))
                return sendMessage(s.edit, message, wParam, lParam);
            // Without an edit the text is the current item. The buffer gets at most wParam - 1
            // characters plus a terminator: wParam 4 and "Hello" copy "Hel" and return 3.
            const WString text = s.current >= 0 ? itemText(c, s.current) : WString();
            if (message == msg::GetTextLength)
                return static_cast<LResult>(text.size());
            auto* buffer = fromLParam<char16_t>(lParam);
            if (!buffer || wParam == 0)
                return 0;
            const std::size_t count = std::min<std::size_t>(text.size(), wParam - 1);
            std::copy_n(text.begin(), count, buffer);
            buffer[count] = u'\0';
            return static_cast<LResult>(count);
        }
        case msg::Enable:
            if (isWindow(s.edit))
                enableWindow(s.edit, wParam != 0);
            invalidateRect(w, nullptr, false);
            return 0;
        case combobox::msg::AddString:
        case combobox::msg::InsertString: {
            const LResult index =
                c.list(message == combobox::msg::AddString ? listbox::msg::AddString
                                                           : listbox::msg::InsertString,
                       wParam, lParam);
            // An insertion at or before current moves current up by one, so it keeps naming the
            // same item: current 2 with an insertion at 1 becomes 3.
            if (index >= 0 && s.current >= index)
                ++s.current;
            return index;
        }
        case combobox::msg::DeleteString: {
            const LResult left = c.list(listbox::msg::DeleteString, wParam);
            const auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
            // Deleting the current item clears the selection; deleting one before it shifts
            // current down by one.
            if (left >= 0) {
                if (s.current == index)
                    s.current = -1;
                else if (s.current > index)
                    --s.current;
                invalidateRect(w, nullptr, false);
            }
            return left;
        }
        case combobox::msg::ResetContent:
            c.list(listbox::msg::ResetContent);
            s.current = -1;
            showCurrent(c);
            return 0;
        case combobox::msg::GetCount:
            return c.list(listbox::msg::GetCount);
        case combobox::msg::GetCurSel:
            return s.current >= 0 ? s.current : combobox::kError;
        case combobox::msg::SetCurSel: {
            const auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
            const int count = static_cast<int>(c.list(listbox::msg::GetCount));
            // An out-of-range index clears the selection and the message returns kError.
            s.current = index >= 0 && index < count ? index : -1;
            showCurrent(c);
            return s.current >= 0 ? s.current : combobox::kError;
        }
        case combobox::msg::GetLbText:
            return c.list(listbox::msg::GetText, wParam, lParam);
        case combobox::msg::GetLbTextLen:
            return c.list(listbox::msg::GetTextLen, wParam);
        case combobox::msg::FindString:
            return c.list(listbox::msg::FindString, wParam, lParam);
        case combobox::msg::FindStringExact:
            return c.list(listbox::msg::FindStringExact, wParam, lParam);
        case combobox::msg::SelectString: {
            // Uses the list's FindString match from wParam and sets current without sending
            // SelChange.
            const LResult found = c.list(listbox::msg::FindString, wParam, lParam);
            if (found >= 0) {
                s.current = static_cast<int>(found);
                showCurrent(c);
            }
            return found;
        }
        case combobox::msg::GetItemData:
            return c.list(listbox::msg::GetItemData, wParam);
        case combobox::msg::SetItemData:
            return c.list(listbox::msg::SetItemData, wParam, lParam);
        case combobox::msg::ShowDropDown:
            wParam ? dropList(c) : closeList(c, false, -1);
            return 1;
        case combobox::msg::GetDroppedState:
            return s.dropped ? 1 : 0;
        case combobox::msg::LimitText:
            return isWindow(s.edit) ? sendMessage(s.edit, edit::msg::LimitText, wParam) : 0;
        case combobox::msg::GetEditSel:
            return isWindow(s.edit) ? sendMessage(s.edit, edit::msg::GetSel, wParam, lParam)
                                    : combobox::kError;
        case combobox::msg::SetEditSel:
            // lParam packs start and end in its low and high words, sign-extended so 0xFFFF
            // becomes -1.
            return isWindow(s.edit)
                       ? sendMessage(s.edit, edit::msg::SetSel,
                                     static_cast<WParam>(static_cast<std::int16_t>(
                                         loWord(static_cast<WParam>(lParam)))),
                                     static_cast<std::int16_t>(hiWord(static_cast<WParam>(lParam))))
                       : combobox::kError;
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

// Exposes the procedure; comboProc itself stays internal to this file.
WindowProc comboBoxWindowProc() {
    return comboProc;
}

}  // namespace zavro::ui::detail
