/*
 * A date field window. It draws an optional check box, the date in the locale's short form and a
 * drop button. A click outside the check box, or Return, opens a month-calendar pop-up below the
 * field. The pop-up reports a chosen day through msg::Notify. The field then posts itself
 * kCloseCalendar, so the calendar is destroyed only after it has finished that message; the close
 * keeps the old time of day and sends DateTimeChange. The value and the cleared flag live in
 * DatePickerState, where the get and set messages read and replace them, and the two datepicker
 * helpers at the end fill a dialog's picker from a file time and read it back.
 */
#include "platform/ui/DatePicker.h"

#include <algorithm>
#include <cstdio>

#include "CalendarDates.h"
#include "ControlSupport.h"
#include "MonthCalendar.h"
#include "platform/sys/Locale.h"
#include "platform/text/Utf.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::detail {

namespace {

namespace dp = datepicker;
namespace mc = monthcal;

struct DatePickerState final : WindowState {
    Font font;
    // A new field starts at the current local time. Clearing the check box keeps this value: it is
    // still drawn, only in gray.
    sys::SystemTime value = sys::currentLocalTime();
    bool none = false;  // the check box is cleared: no date
    WindowHandle calendar = kNoWindow;
    // Holds the chosen day between the Select notification and the posted close, which copies it
    // into the value.
    sys::SystemTime picked;  // the day the dropped calendar chose
};

struct Parts {
    Rect check;  // empty without style::ShowNone
    Rect text;
    Rect button;
};

// The layout works from the client area less the one-pixel frame. The button is a scaled 16 pixels
// wide on the right, and the text fills the space to its left. With ShowNone, a square check box
// at most a scaled 13 pixels high is centred vertically on the left, and the text starts a scaled
// 4 pixels after it.
Parts partsOf(WindowHandle w) {
    const Rect c = clientRect(w).inflate(-1, -1);
    Parts p;
    p.button = {c.right - scaled(16), c.top, c.right, c.bottom};
    p.text = {c.left + scaled(3), c.top, p.button.left, c.bottom};
    if (getWindowLong(w, wl::Style) & dp::style::ShowNone) {
        const int side = std::min(c.height(), scaled(13));
        p.check = Rect::fromSize(c.left + scaled(2), c.top + (c.height() - side) / 2, side, side);
        p.text.left = p.check.right + scaled(4);
    }
    return p;
}

WString dateText(const sys::SystemTime& time) {
    WString text = sys::formatShortDate(time);
    if (text.empty()) {
        // The locale could not say: the standard form.
        char buffer[32];
        // Each part is zero-padded, to four, two and two digits.
        std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u", time.year, time.month, time.day);
        text = text::fromUtf8(buffer);
    }
    return text;
}

void tellChange(WindowHandle w, const DatePickerState& s) {
    dp::DateTimeChange notice;
    // A cleared box reports gdt::None, but the stored value is still carried in the notice.
    notice.flags = s.none ? dp::gdt::None : dp::gdt::Valid;
    notice.time = s.value;
    sendNotify(w, dp::dtn::DateTimeChange, notice.header);
}

void tell(WindowHandle w, std::uint32_t code) {
    NotifyHeader header;
    sendNotify(w, code, header);
}

// A value the user chose: it also ticks the check box.
void userSet(WindowHandle w, DatePickerState& s, const sys::SystemTime& value) {
    // A call that changes nothing sends no notification. A cleared box counts as a change, so
    // picking the same day again ticks it.
    if (!s.none && value == s.value)
        return;
    s.value = value;
    s.none = false;
    invalidateRect(w, nullptr, true);
    tellChange(w, s);
}

void paint(WindowHandle w, DatePickerState& s) {
    PaintScope paintScope(w);
    DeviceContext& dc = paintScope.dc();
    const Rect client = clientRect(w);
    dc.fillSolidRect(client, sysColor(color::Window));
    drawFieldFrame(dc, client, getFocus() == w);
    const Parts p = partsOf(w);
    const bool enabled = isEnabled(w);
    if (!p.check.empty()) {
        dc.fillSolidRect(p.check, sysColor(color::Window));
        dc.frameRect(p.check, Brush::system(color::WindowFrame));
        if (!s.none) {
            // The tick runs from the middle of the left edge, down to a third of the way across,
            // then up to the top-right corner, inside the box inset by a scaled 3 pixels.
            const Rect in = p.check.inflate(-scaled(3), -scaled(3));
            dc.selectPen(Pen::solid(sysColor(color::WindowText), std::max(1, scaled(2) / 2 + 1)));
            const Point tick[] = {{in.left, in.top + in.height() / 2},
                                  {in.left + in.width() / 3, in.bottom - 1},
                                  {in.right, in.top}};
            dc.polyline(tick);
        }
    }
    dc.selectFont(s.font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColor(sysColor(enabled && !s.none ? color::WindowText : color::GrayText));
    Rect text = p.text;
    dc.drawText(dateText(s.value), text, dt::SingleLine | dt::VCenter | dt::NoPrefix);
    dc.fillSolidRect(p.button,
                     sysColor(s.calendar != kNoWindow ? color::Highlight : color::ButtonFace));
    const int cx = (p.button.left + p.button.right) / 2;
    const int cy = (p.button.top + p.button.bottom) / 2;
    const int a = scaled(3);
    dc.selectPen(Pen::null());
    dc.selectBrush(Brush::solid(sysColor(enabled ? color::ButtonText : color::GrayText)));
    const Point arrow[] = {{cx - a, cy - a / 2}, {cx + a + 1, cy - a / 2}, {cx, cy + a / 2 + 1}};
    dc.polygon(arrow);
}

void closeCalendar(WindowHandle w, DatePickerState& s, bool picked) {
    // s.calendar is cleared before anything else, so a repeated close does nothing, whether it
    // comes from a second posted message or after Destroy.
    const WindowHandle calendar = std::exchange(s.calendar, kNoWindow);
    if (calendar == kNoWindow)
        return;
    releaseCapture();
    destroyWindow(calendar);
    invalidateRect(w, nullptr, true);
    if (picked) {
        // Only the date is taken from the pick. The hour through the milliseconds come from the
        // current value, so picking a day does not reset the time.
        sys::SystemTime value = s.picked;
        value.hour = s.value.hour;
        value.minute = s.value.minute;
        value.second = s.value.second;
        value.milliseconds = s.value.milliseconds;
        userSet(w, s, value);
    }
    // CloseUp is sent whether or not a day was picked.
    tell(w, dp::dtn::CloseUp);
}

void dropCalendar(WindowHandle w, DatePickerState& s) {
    if (s.calendar != kNoWindow)
        return;
    // DropDown goes out before the pop-up exists. A second call while the calendar is open returns
    // early and sends nothing.
    tell(w, dp::dtn::DropDown);
    const Size size = monthCalendarSize(s.font);
    const Rect field = windowRect(w);
    const Rect area = workArea();
    // The pop-up opens under the field, sized to the calendar plus 2 for its border. If it would
    // pass the bottom of the work area, its top moves to field.top - size.cy - 2, so it sits just
    // above the field. For example, with the field bottom at 700, the work-area bottom at 740 and
    // a calendar 180 high, the bottom would be 882, so the pop-up flips above. The horizontal
    // clamps run right first and then left, so the left edge wins when the pop-up is wider than
    // the area.
    Rect r = Rect::fromSize(field.left, field.bottom, size.cx + 2, size.cy + 2);
    if (r.bottom > area.bottom)
        r = r.offset(0, field.top - size.cy - 2 - r.top);
    if (r.right > area.right)
        r = r.offset(area.right - r.right, 0);
    if (r.left < area.left)
        r = r.offset(area.left - r.left, 0);
    s.calendar = createWindow({mc::kClassName, u"", style::Popup | style::Visible | style::Border,
                               exstyle::Topmost | exstyle::NoActivate, r, w});
    if (s.calendar == kNoWindow)
        return;
    // The font and the current value are handed over before kCalendarDropped is sent.
    sendMessage(s.calendar, msg::SetFont, static_cast<WParam>(s.font.handle()), 0);
    sendMessage(s.calendar, mc::msg::SetCurSel, 0, toLParam(&s.value));
    sendMessage(s.calendar, kCalendarDropped, 1, 0);
    invalidateRect(w, nullptr, true);
}

LResult datePickerProc(WindowHandle w, std::uint32_t message, WParam wParam,
                       LParam lParam) noexcept {
    if (message == msg::Create) {
        setWindowState(w, std::make_unique<DatePickerState>());
        return 0;
    }
    auto* state = stateOf<DatePickerState>(w);
    // Messages that arrive before Create has attached the state go to the default procedure.
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    auto& s = *state;
    LResult result = 0;
    if (handleFontMessage(s.font, w, message, wParam, lParam, result))
        return result;
    switch (message) {
        case msg::Destroy:
            if (isWindow(s.calendar))
                destroyWindow(s.calendar);
            s.calendar = kNoWindow;
            return 0;
        case msg::Paint:
            paint(w, s);
            return 0;
        case msg::EraseBackground:
            return 1;
        case msg::GetDialogCode:
            return dlgc::WantArrows;
        case msg::SetFocus:
        case msg::KillFocus:
            invalidateRect(w, nullptr, false);
            return 0;
        case msg::LButtonDown: {
            setFocus(w);
            const Parts p = partsOf(w);
            // A click inside the check box only toggles it and does not open the calendar. Without
            // ShowNone the check rectangle is left empty.
            if (p.check.contains(pointFromLParam(lParam))) {
                s.none = !s.none;
                invalidateRect(w, nullptr, true);
                tellChange(w, s);
                return 0;
            }
            dropCalendar(w, s);
            return 0;
        }
        case msg::KeyDown:
            switch (wParam) {
                case vk::Up:
                case vk::Down:
                    // Up adds a day and Down subtracts one through addDays. Going through userSet
                    // also ticks the box and notifies the parent.
                    userSet(w, s, addDays(s.value, wParam == vk::Up ? 1 : -1));
                    return 0;
                case vk::Space:
                    if (getWindowLong(w, wl::Style) & dp::style::ShowNone) {
                        s.none = !s.none;
                        invalidateRect(w, nullptr, true);
                        tellChange(w, s);
                    }
                    return 0;
                case vk::Return:
                    dropCalendar(w, s);
                    return 0;
                default:
                    // Every other key is swallowed.
                    return 0;
            }
        case msg::Notify: {
            const auto* header = fromLParam<NotifyHeader>(lParam);
            // Only a Select notification from this field's own calendar is acted on.
            if (header->from == s.calendar && header->code == mc::mcn::Select) {
                s.picked = fromLParam<mc::SelChange>(lParam)->start;
                // The calendar is still handling the tap: close it once it is done.
                postMessage(w, kCloseCalendar, 1, 0);
            }
            return 0;
        }
        case kCloseCalendar:
            // The posted close always passes 1, which marks a pick.
            closeCalendar(w, s, wParam != 0);
            return 0;
        case dp::msg::GetSystemTime: {
            auto* out = fromLParam<sys::SystemTime>(lParam);
            if (!out)
                return dp::gdt::Error;
            // With the box cleared, *out is left untouched.
            if (s.none)
                return dp::gdt::None;
            *out = s.value;
            return dp::gdt::Valid;
        }
        case dp::msg::SetSystemTime: {
            // Clearing is refused, returning 0, unless ShowNone is set. Any other value must pass
            // checkedDate, otherwise 0 is returned and nothing changes. Unlike a user change, this
            // sends no DateTimeChange.
            if (static_cast<LResult>(wParam) == dp::gdt::None) {
                if (!(getWindowLong(w, wl::Style) & dp::style::ShowNone))
                    return 0;
                s.none = true;
            } else {
                const auto* in = fromLParam<const sys::SystemTime>(lParam);
                const auto checked = in ? checkedDate(*in) : std::nullopt;
                if (!checked)
                    return 0;
                s.value = *checked;
                s.none = false;
            }
            invalidateRect(w, nullptr, true);
            return 1;
        }
        case msg::GetText:
        case msg::GetTextLength: {
            // The text shown: what the field reads to those who ask for its text.
            const WString text = dateText(s.value);
            if (message == msg::GetTextLength)
                return static_cast<LResult>(text.size());
            // wParam is the buffer size in UTF-16 units. The date text is returned even while the
            // box is cleared.
            return static_cast<LResult>(copyTextTo(text, fromLParam<char16_t>(lParam), wParam));
        }
        case dp::msg::GetMonthCal:
            // While the calendar is closed, this returns kNoWindow.
            return static_cast<LResult>(s.calendar);
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

WindowProc datePickerWindowProc() {
    return datePickerProc;
}

}  // namespace zavro::ui::detail

namespace zavro::ui::datepicker {

void showLocalDay(WindowHandle dialog, int id, sys::FileTime utc) noexcept {
    std::optional<sys::SystemTime> day;
    // A zero tick count means no time was given, so today is shown. A nonzero time is converted to
    // local time before it is split into fields.
    if (utc.ticks != 0)
        day = sys::fileTimeToSystemTime(sys::fileTimeToLocal(utc));
    sys::SystemTime shown = day ? *day : sys::currentLocalTime();
    sendDialogItemMessage(dialog, id, msg::SetSystemTime, gdt::Valid,
                          reinterpret_cast<LParam>(&shown));
}

sys::SystemTime shownDay(WindowHandle dialog, int id) noexcept {
    // Starting from now means a picker that answers None, and so writes nothing, yields the
    // current local time.
    sys::SystemTime day = sys::currentLocalTime();
    (void)sendDialogItemMessage(dialog, id, msg::GetSystemTime, 0, reinterpret_cast<LParam>(&day));
    return day;
}

}  // namespace zavro::ui::datepicker
