/*
 * Drives the date picker control through its messages and through simulated taps and keys,
 * recording each date-change notification it sends. Values set by the program are checked and
 * never notify. User actions go through the dropped month calendar, its title button, the check
 * box of the ShowNone style, and the arrow and space keys; each must notify with the new flags and
 * date.
 */
#include "NotifyFixture.h"
#include "platform/sys/Locale.h"
#include "platform/ui/DatePicker.h"

namespace zavro::ui::datepicker {
namespace {

namespace mc = monthcal;

// Builds a time from the given date, hour and minute, leaving every other field at its SystemTime
// default.
sys::SystemTime date(int year, int month, int day, int hour = 0, int minute = 0) {
    sys::SystemTime t;
    t.year = static_cast<std::uint16_t>(year);
    t.month = static_cast<std::uint16_t>(month);
    t.day = static_cast<std::uint16_t>(day);
    t.hour = static_cast<std::uint16_t>(hour);
    t.minute = static_cast<std::uint16_t>(minute);
    return t;
}

// Compares the date only, ignoring time of day and day of week.
bool sameDay(const sys::SystemTime& a, const sys::SystemTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

class DatePickerTest : public ui::testing::NotifyFixture {
protected:
    void SetUp() override {
        NotifyFixture::SetUp();
        // Copies out each DateTimeChange whole, since the header is the start of that structure;
        // every notification is answered with 0.
        reply = [this](NotifyHeader& h) -> LResult {
            if (h.code == dtn::DateTimeChange)
                changes.push_back(reinterpret_cast<DateTimeChange&>(h));
            return 0;
        };
    }

    WindowHandle makePicker(std::uint32_t extraStyle, const sys::SystemTime& value) {
        // Creates the control with id 9 and sets its value; a reply of 1 means the date was
        // accepted.
        const WindowHandle picker = control(kClassName, extraStyle, {10, 10, 200, 34}, 9);
        EXPECT_EQ(sendMessage(picker, msg::SetSystemTime, gdt::Valid, toLParam(&value)), 1);
        return picker;
    }
    // Returns the control's status for its value and fills out when there is one.
    static LResult valueOf(WindowHandle picker, sys::SystemTime& out) {
        return sendMessage(picker, msg::GetSystemTime, 0, toLParam(&out));
    }
    // Taps the day of the dropped calendar (found by hit testing its cells).
    void tapDay(WindowHandle picker, const sys::SystemTime& day) {
        const auto calendar = static_cast<WindowHandle>(sendMessage(picker, msg::GetMonthCal));
        ASSERT_TRUE(isWindow(calendar));
        const Rect c = clientRect(calendar);
        // Scans the client area in 3-pixel steps and taps 2 pixels in from the first point that
        // hits the wanted date, because cell positions depend on the month shown.
        for (int y = c.top; y < c.bottom; y += 3) {
            for (int x = c.left; x < c.right; x += 3) {
                mc::HitTestInfo info;
                info.point = {x, y};
                if (sendMessage(calendar, mc::msg::HitTest, 0, toLParam(&info)) ==
                        static_cast<LResult>(mc::mcht::CalendarDate) &&
                    sameDay(info.time, day)) {
                    driver.tap(clientToScreen(calendar, {x + 2, y + 2}));
                    return;
                }
            }
        }
        FAIL() << "no cell for the day";
    }

    std::vector<DateTimeChange> changes;
};

TEST_F(DatePickerTest, ValuesAreCheckedAndProgramChangesAreQuiet) {
    const WindowHandle picker = makePicker(0, date(2026, 3, 10, 14, 30));
    sys::SystemTime value;
    EXPECT_EQ(valueOf(picker, value), gdt::Valid);
    EXPECT_TRUE(sameDay(value, date(2026, 3, 10)));
    EXPECT_EQ(value.hour, 14);
    // dayOfWeek counts Sunday as 0, so a Tuesday is 2.
    EXPECT_EQ(value.dayOfWeek, 2);  // a Tuesday
    // The field shows the locale's short date.
    const WString shown = sys::formatShortDate(value);
    // When the locale gives no short date, the field falls back to year-month-day.
    EXPECT_EQ(getWindowText(picker), shown.empty() ? WString(u"2026-03-10") : shown);
    const sys::SystemTime impossible = date(2026, 2, 30);
    // February 30 is refused with 0 and leaves the value unchanged.
    EXPECT_EQ(sendMessage(picker, msg::SetSystemTime, gdt::Valid, toLParam(&impossible)), 0);
    // Without the check box there is always a date.
    EXPECT_EQ(sendMessage(picker, msg::SetSystemTime, static_cast<WParam>(gdt::None), 0), 0);
    EXPECT_EQ(valueOf(picker, value), gdt::Valid);
    EXPECT_TRUE(sameDay(value, date(2026, 3, 10)));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(sendMessage(picker, msg::GetSystemTime, 0, 0), gdt::Error);
}

TEST_F(DatePickerTest, TheDroppedCalendarPicksADayAndKeepsTheTimeOfDay) {
    const WindowHandle picker = makePicker(0, date(2026, 3, 10, 14, 30));
    driver.tap(picker);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{dtn::DropDown}));
    const auto calendar = static_cast<WindowHandle>(sendMessage(picker, msg::GetMonthCal));
    ASSERT_TRUE(isWindow(calendar));
    EXPECT_GE(windowRect(calendar).top, windowRect(picker).bottom);
    sys::SystemTime shown;
    sendMessage(calendar, mc::msg::GetCurSel, 0, toLParam(&shown));
    EXPECT_TRUE(sameDay(shown, date(2026, 3, 10)));
    // A day of the next month's first week, shown greyed after March.
    tapDay(picker, date(2026, 4, 2));
    EXPECT_FALSE(isWindow(calendar));
    // A tap on a day sends DropDown, one change and CloseUp in that order, and destroys the
    // calendar window.
    EXPECT_EQ(codes({dtn::DropDown, dtn::DateTimeChange, dtn::CloseUp}),
              (std::vector<std::uint32_t>{dtn::DropDown, dtn::DateTimeChange, dtn::CloseUp}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].flags, gdt::Valid);
    EXPECT_TRUE(sameDay(changes[0].time, date(2026, 4, 2)));
    sys::SystemTime value;
    valueOf(picker, value);
    EXPECT_TRUE(sameDay(value, date(2026, 4, 2)));
    // Only the date is replaced: the 14:30 set at the start survives.
    EXPECT_EQ(value.hour, 14);
    EXPECT_EQ(value.minute, 30);
}

TEST_F(DatePickerTest, ATapOutsideClosesTheCalendarUnchangedAndTheTitleTurnsMonths) {
    const WindowHandle picker = makePicker(0, date(2026, 12, 31));
    driver.tap(picker);
    // A tap far from both windows closes the calendar, so GetMonthCal answers 0, and no change is
    // sent.
    driver.tap({470, 500});
    EXPECT_EQ(sendMessage(picker, msg::GetMonthCal), 0);
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{dtn::DropDown, dtn::CloseUp}));
    EXPECT_TRUE(changes.empty());

    driver.tap(picker);
    const auto calendar = static_cast<WindowHandle>(sendMessage(picker, msg::GetMonthCal));
    const Rect c = clientRect(calendar);
    mc::HitTestInfo next;
    // The next-month title button sits at the calendar's top right; its hit test is checked before
    // tapping, so the point is known to be on it.
    next.point = {c.right - 4, c.top + 4};
    ASSERT_EQ(sendMessage(calendar, mc::msg::HitTest, 0, toLParam(&next)),
              static_cast<LResult>(mc::mcht::TitleButtonNext));
    driver.tap(clientToScreen(calendar, next.point));
    // One step from December 2026 shows January 2027, where the 20th can be found.
    tapDay(picker, date(2027, 1, 20));
    sys::SystemTime value;
    valueOf(picker, value);
    EXPECT_TRUE(sameDay(value, date(2027, 1, 20)));
}

TEST_F(DatePickerTest, TheCheckBoxSaysWhetherThereIsADate) {
    const WindowHandle picker = makePicker(style::ShowNone, date(2026, 3, 31));
    // Only the ShowNone style lets gdt::None be accepted, unlike in the first test.
    EXPECT_EQ(sendMessage(picker, msg::SetSystemTime, static_cast<WParam>(gdt::None), 0), 1);
    sys::SystemTime value;
    EXPECT_EQ(valueOf(picker, value), gdt::None);
    // A tap on the box ticks it again; the date was kept.
    driver.tap(picker, {8, 12});
    EXPECT_EQ(valueOf(picker, value), gdt::Valid);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].flags, gdt::Valid);
    // Space clears the tick again and notifies with gdt::None.
    driver.key(vk::Space);
    EXPECT_EQ(changes.back().flags, gdt::None);
    // Keys step the day, across the end of the month, and bring the date back.
    driver.key(vk::Up);
    EXPECT_EQ(valueOf(picker, value), gdt::Valid);
    EXPECT_TRUE(sameDay(value, date(2026, 4, 1)));
    driver.key(vk::Down);
    driver.key(vk::Down);
    valueOf(picker, value);
    EXPECT_TRUE(sameDay(value, date(2026, 3, 30)));
    // Five changes in all: the tick, Space, Up and two Downs.
    EXPECT_EQ(changes.size(), 5u);
}

}  // namespace
}  // namespace zavro::ui::datepicker
