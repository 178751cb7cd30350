/*
 * Implements a month-calendar window. The state is created on msg::Create and reached with
 * stateOf. layoutOf splits the client area into a title bar with previous and next buttons, a
 * weekday row and a 6x7 grid of days. paint and hitTest both walk the 42 cells from firstCell, so
 * what is drawn and what is hit always match. Taps and keys go through choose, which keeps the
 * time of day, brings the day's month into view and sends SelChange and Select. While dropped, a
 * tap outside the client area or Escape posts kCloseCalendar to the owner.
 */
#include "MonthCalendar.h"

#include <array>

#include "CalendarDates.h"
#include "ControlSupport.h"
#include "platform/sys/SystemTexts.h"
#include "platform/text/Utf.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::detail {

namespace {

namespace mc = monthcal;

// Six weeks of seven days hold any month whatever weekday it starts on.
constexpr int kCells = 42;

struct MonthCalendarState final : WindowState {
    Font font;
    sys::SystemTime selected;
    sys::SystemTime today;
    int shownYear = 0;
    int shownMonth = 1;
    // Set by kCalendarDropped. While set, the window holds the capture and asks its owner to close
    // it.
    bool dropped = false;
};

struct Layout {
    Rect title;
    Rect previous;
    Rect next;
    Rect weekDays;
    Rect days;
    // Edges are computed by integer division from the grid's total size, so leftover pixels spread
    // across the cells. For example, with a width of 200, column 0 spans 0..28 and column 1 spans
    // 28..57.
    [[nodiscard]] Rect cell(int index) const {
        const int column = index % 7;
        const int row = index / 7;
        const int left = days.left + days.width() * column / 7;
        const int right = days.left + days.width() * (column + 1) / 7;
        const int top = days.top + days.height() * row / 6;
        const int bottom = days.top + days.height() * (row + 1) / 6;
        return {left, top, right, bottom};
    }
};

int titleHeight(const Font& font) {
    return font.metrics().height + scaled(8);
}

Layout layoutOf(WindowHandle w, const MonthCalendarState& s) {
    const Rect c = clientRect(w);
    Layout l;
    const int title = titleHeight(s.font);
    l.title = {c.left, c.top, c.right, c.top + title};
    // The previous and next buttons are squares as tall as the title, lying over its two ends.
    l.previous = {c.left, c.top, c.left + title, c.top + title};
    l.next = {c.right - title, c.top, c.right, c.top + title};
    const int header = s.font.metrics().height + scaled(4);
    l.weekDays = {c.left, l.title.bottom, c.right, l.title.bottom + header};
    l.days = {c.left, l.weekDays.bottom, c.right, c.bottom};
    return l;
}

// The day in the first cell: the Monday on or before the first of the shown month.
sys::SystemTime firstCell(const MonthCalendarState& s) {
    sys::SystemTime first;
    first.year = static_cast<std::uint16_t>(s.shownYear);
    first.month = static_cast<std::uint16_t>(s.shownMonth);
    first.day = 1;
    const auto checked = checkedDate(first);
    // A shown month that makes no valid date starts the grid at day 1 unchanged.
    if (!checked)
        return first;
    // Steps back (dayOfWeek + 6) % 7 days. A first day with dayOfWeek 1 stays put, 3 goes back 2
    // days and 0 goes back 6.
    return addDays(*checked, -((checked->dayOfWeek + 6) % 7));
}

bool sameDay(const sys::SystemTime& a, const sys::SystemTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Changes only the shown month and repaints. The selection is untouched.
void show(WindowHandle w, MonthCalendarState& s, int year, int month) {
    s.shownYear = year;
    s.shownMonth = month;
    invalidateRect(w, nullptr, true);
}

void turnMonths(WindowHandle w, MonthCalendarState& s, int months) {
    // Counting from day 1 makes the turn depend only on the shown year and month.
    sys::SystemTime first;
    first.year = static_cast<std::uint16_t>(s.shownYear);
    first.month = static_cast<std::uint16_t>(s.shownMonth);
    first.day = 1;
    const sys::SystemTime moved = addMonths(first, months);
    show(w, s, moved.year, moved.month);
}

void notify(WindowHandle w, const MonthCalendarState& s, std::uint32_t code) {
    // The notice's start and end both hold the one selected day.
    mc::SelChange notice;
    notice.start = notice.end = s.selected;
    sendNotify(w, code, notice.header);
}

// A day chosen by the user; `picked` also says it was picked (a tap or Enter).
void choose(WindowHandle w, MonthCalendarState& s, const sys::SystemTime& day, bool picked) {
    sys::SystemTime next = day;
    next.hour = s.selected.hour;
    next.minute = s.selected.minute;
    next.second = s.selected.second;
    next.milliseconds = s.selected.milliseconds;
    // changed compares the date only, since the time fields were just copied over.
    const bool changed = !sameDay(next, s.selected);
    s.selected = next;
    if (next.year != s.shownYear || next.month != s.shownMonth)
        show(w, s, next.year, next.month);
    invalidateRect(w, nullptr, true);
    // SelChange goes out only for a new day, but a pick sends Select even when the day is
    // unchanged.
    if (changed)
        notify(w, s, mc::mcn::SelChange);
    if (picked)
        notify(w, s, mc::mcn::Select);
}

void paint(WindowHandle w, MonthCalendarState& s) {
    PaintScope paintScope(w);
    DeviceContext& dc = paintScope.dc();
    const Layout l = layoutOf(w, s);
    dc.fillSolidRect(clientRect(w), sysColor(color::Window));
    dc.fillSolidRect(l.title, sysColor(color::Highlight));
    dc.selectFont(s.font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColor(sysColor(color::HighlightText));
    Rect title = l.title;
    const WString caption =
        WString(sys::monthName(s.shownMonth)) + u" " + text::fromUtf8(std::to_string(s.shownYear));
    dc.drawText(caption, title, dt::SingleLine | dt::VCenter | dt::Center | dt::NoPrefix);
    dc.selectPen(Pen::null());
    dc.selectBrush(Brush::solid(sysColor(color::HighlightText)));
    // Each arrow is a triangle with its point a/2 from the button centre and a base 2a tall on the
    // other side.
    const int a = scaled(4);
    const Point p{(l.previous.left + l.previous.right) / 2,
                  (l.previous.top + l.previous.bottom) / 2};
    const Point left[] = {{p.x - a / 2, p.y}, {p.x + a / 2, p.y - a}, {p.x + a / 2, p.y + a}};
    dc.polygon(left);
    const Point n{(l.next.left + l.next.right) / 2, (l.next.top + l.next.bottom) / 2};
    const Point right[] = {{n.x + a / 2, n.y}, {n.x - a / 2, n.y - a}, {n.x - a / 2, n.y + a}};
    dc.polygon(right);
    dc.setTextColor(sysColor(color::GrayText));
    for (int i = 0; i < 7; ++i) {
        // Weekday names share the column edges of the first grid row, so they line up with the
        // days.
        Rect r{l.cell(i).left, l.weekDays.top, l.cell(i).right, l.weekDays.bottom};
        dc.drawText(sys::weekDayName(i), r,
                    dt::SingleLine | dt::VCenter | dt::Center | dt::NoPrefix);
    }
    dc.fillSolidRect({l.weekDays.left + scaled(2), l.weekDays.bottom - 1,
                      l.weekDays.right - scaled(2), l.weekDays.bottom},
                     sysColor(color::ButtonShadow));
    sys::SystemTime day = firstCell(s);
    for (int i = 0; i < kCells; ++i, day = addDays(day, 1)) {
        Rect r = l.cell(i);
        const bool inMonth = day.month == s.shownMonth;
        const bool selected = sameDay(day, s.selected);
        // The selected day is filled, today is framed in red, and days outside the shown month are
        // drawn grey.
        if (selected)
            dc.fillSolidRect(r.inflate(-1, -1), sysColor(color::Highlight));
        if (sameDay(day, s.today))
            dc.frameRect(r.inflate(-1, -1), Brush::solid(rgb(200, 0, 0)));
        dc.setTextColor(sysColor(selected  ? color::HighlightText
                                 : inMonth ? color::WindowText
                                           : color::GrayText));
        dc.drawText(text::fromUtf8(std::to_string(day.day)), r,
                    dt::SingleLine | dt::VCenter | dt::Center | dt::NoPrefix);
    }
}

mc::HitTestInfo hitTest(WindowHandle w, const MonthCalendarState& s, Point p) {
    mc::HitTestInfo info;
    info.point = p;
    const Layout l = layoutOf(w, s);
    // The buttons are tested before the title because they lie inside it.
    if (l.previous.contains(p)) {
        info.hit = mc::mcht::TitleButtonPrevious;
    } else if (l.next.contains(p)) {
        info.hit = mc::mcht::TitleButtonNext;
    } else if (l.title.contains(p)) {
        info.hit = mc::mcht::Title;
    } else if (l.weekDays.contains(p)) {
        info.hit = mc::mcht::DayOfWeek;
    } else if (l.days.contains(p)) {
        sys::SystemTime day = firstCell(s);
        for (int i = 0; i < kCells; ++i, day = addDays(day, 1)) {
            if (l.cell(i).contains(p)) {
                info.hit = mc::mcht::CalendarDate;
                info.time = day;
                break;
            }
        }
    }
    return info;
}

void penDown(WindowHandle w, MonthCalendarState& s, Point p) {
    // While dropped, the capture sends taps from outside the window here, and such a tap asks the
    // owner to close the calendar.
    if (s.dropped && !clientRect(w).contains(p)) {
        postMessage(getOwner(w), kCloseCalendar, 0, 0);
        return;
    }
    const mc::HitTestInfo hit = hitTest(w, s, p);
    if (hit.hit == mc::mcht::TitleButtonPrevious || hit.hit == mc::mcht::TitleButtonNext)
        turnMonths(w, s, hit.hit == mc::mcht::TitleButtonNext ? 1 : -1);
    else if (hit.hit == mc::mcht::CalendarDate)
        choose(w, s, hit.time, true);
}

LResult monthCalendarProc(WindowHandle w, std::uint32_t message, WParam wParam,
                          LParam lParam) noexcept {
    // Today and the selection both start at the current local time, and that month is shown first.
    if (message == msg::Create) {
        auto state = std::make_unique<MonthCalendarState>();
        state->today = state->selected = sys::currentLocalTime();
        state->shownYear = state->selected.year;
        state->shownMonth = state->selected.month;
        setWindowState(w, std::move(state));
        return 0;
    }
    auto* state = stateOf<MonthCalendarState>(w);
    // Messages that arrive before the state exists go to default handling.
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    auto& s = *state;
    LResult result = 0;
    // Font messages are handled and answered before the switch.
    if (handleFontMessage(s.font, w, message, wParam, lParam, result))
        return result;
    switch (message) {
        case msg::Paint:
            paint(w, s);
            return 0;
        case msg::EraseBackground:
            // Paint fills the whole client area, so the background is left unerased.
            return 1;
        case msg::GetDialogCode:
            return dlgc::WantArrows;
        case msg::LButtonDown:
            // A dropped calendar does not take the focus from its owner.
            if (!s.dropped)
                setFocus(w);
            penDown(w, s, pointFromLParam(lParam));
            return 0;
        case msg::KeyDown:
            switch (wParam) {
                case vk::Left:
                case vk::Right:
                    // Arrow keys move by one day or one week, and Page Up and Page Down by one
                    // month. None of these counts as a pick.
                    choose(w, s, addDays(s.selected, wParam == vk::Left ? -1 : 1), false);
                    return 0;
                case vk::Up:
                case vk::Down:
                    choose(w, s, addDays(s.selected, wParam == vk::Up ? -7 : 7), false);
                    return 0;
                case vk::Prior:
                case vk::Next:
                    choose(w, s, addMonths(s.selected, wParam == vk::Prior ? -1 : 1), false);
                    return 0;
                case vk::Return:
                    // Enter confirms the current day with Select, without changing it.
                    notify(w, s, mc::mcn::Select);
                    return 0;
                case vk::Escape:
                    if (s.dropped)
                        postMessage(getOwner(w), kCloseCalendar, 0, 0);
                    return 0;
                default:
                    return 0;
            }
        case mc::msg::HitTest:
            if (auto* info = fromLParam<mc::HitTestInfo>(lParam)) {
                *info = hitTest(w, s, info->point);
                // Fills the caller's structure and also returns the hit code. A missing structure
                // gives 0.
                return info->hit;
            }
            return 0;
        case kCalendarDropped:
            // wParam is nonzero when the calendar drops down, and then it captures the pointer.
            s.dropped = wParam != 0;
            if (s.dropped)
                setCapture(w);
            return 0;
        case mc::msg::GetCurSel:
        case mc::msg::GetToday:
            if (auto* out = fromLParam<sys::SystemTime>(lParam)) {
                *out = message == mc::msg::GetCurSel ? s.selected : s.today;
                return 1;
            }
            return 0;
        case mc::msg::SetCurSel:
        // A missing or invalid date is refused with 0. SetCurSel also brings the date's month into
        // view, while SetToday only moves the red frame.
        case mc::msg::SetToday: {
            const auto* in = fromLParam<const sys::SystemTime>(lParam);
            const auto checked = in ? checkedDate(*in) : std::nullopt;
            if (!checked)
                return 0;
            if (message == mc::msg::SetToday) {
                s.today = *checked;
            } else {
                s.selected = *checked;
                show(w, s, checked->year, checked->month);
            }
            invalidateRect(w, nullptr, true);
            return 1;
        }
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

// Measures on a 1x1 bitmap with the font selected. A cell fits the wider of a weekday-like and a
// two-digit sample plus scaled(10), so sample widths of 20 with scaled(10) = 10 give 30-pixel
// cells and a width of 210. The height adds the title, the weekday row and six rows of font height
// plus scaled(6).
Size monthCalendarSize(const Font& font) {
    const Bitmap scratch = Bitmap::create(1, 1);
    DeviceContext dc(scratch);
    dc.selectFont(font);
    const int cell = std::max(dc.textExtent(u"We").cx, dc.textExtent(u"30").cx) + scaled(10);
    const int rows = font.metrics().height + scaled(6);
    return {cell * 7, titleHeight(font) + font.metrics().height + scaled(4) + rows * 6};
}

// Hands out the procedure that every window of this kind is created with.
WindowProc monthCalendarWindowProc() {
    return monthCalendarProc;
}

}  // namespace zavro::ui::detail
