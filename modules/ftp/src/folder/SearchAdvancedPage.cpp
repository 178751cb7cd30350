// The FTP search's "Дополнительно" page: not older than, a date range, the size.

#include <cstdlib>

#include "FtpResources.h"
#include "SearchSession.h"
#include "platform/sys/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"
#include "support/Texts.h"

namespace zavro::ftpsites {

namespace {

namespace c = ids::control;
namespace dp = ui::datepicker;

// The number of time-unit texts, loaded from consecutive ids starting at FirstTimeUnit. The stored
// timeUnit is an index into this list.
constexpr std::uint32_t kTimeUnitCount = 6;
// The number of size-unit texts, loaded from consecutive ids starting at FirstSizeUnit; the stored
// sizeUnit is an index into them.
constexpr std::uint32_t kSizeUnitCount = 3;
// The order maps combo index to sizeOperand through an offset of one: "<" is index 0 and operand
// -1, "=" is 0, and ">" is 1.
constexpr const char16_t* kSizeOperators[] = {u"<", u"=", u">"};

void addEntry(ui::WindowHandle page, int id, WStringView text) {
    // Copied into a WString so the combo box gets a null-terminated string.
    const WString entry(text);
    ui::sendDialogItemMessage(page, id, ui::combobox::msg::AddString, 0,
                              reinterpret_cast<ui::LParam>(entry.c_str()));
}

void select(ui::WindowHandle page, int id, std::uint32_t index) {
    ui::sendDialogItemMessage(page, id, ui::combobox::msg::SetCurSel, index);
}

// When nothing is selected, GetCurSel returns a negative value, and the previous stored value is
// kept.
std::uint32_t selection(ui::WindowHandle page, int id, std::uint32_t previous) {
    const auto index = ui::sendDialogItemMessage(page, id, ui::combobox::msg::GetCurSel);
    return index < 0 ? previous : static_cast<std::uint32_t>(index);
}

void setCheck(ui::WindowHandle page, int id, bool on) {
    ui::checkDialogButton(page, id, on ? ui::button::kChecked : ui::button::kUnchecked);
}

bool checked(ui::WindowHandle page, int id) {
    return ui::isDialogButtonChecked(page, id) == ui::button::kChecked;
}

// A test's amount as stored: positive while the test is on, negated while it is off.
std::int32_t storedAmount(ui::WindowHandle page, int box, int field, std::int32_t previous) {
    const auto value = ui::getDialogItemInt(page, field);
    const std::int32_t amount = value ? std::abs(*value) : std::abs(previous);
    return checked(page, box) ? amount : -amount;
}

// The first (or last) moment of the picker's local day, in UTC.
sys::FileTime pickerDayEdge(ui::WindowHandle page, int id, bool last) {
    // The day shown by the picker, in local time.
    const sys::SystemTime day = dp::shownDay(page, id);
    // Built from the picker's year, month and day. last selects 23:59:59.999 and otherwise
    // 00:00:00.000, so the range covers whole days.
    const sys::SystemTime edge{day.year,
                               day.month,
                               0,
                               day.day,
                               static_cast<std::uint16_t>(last ? 23 : 0),
                               static_cast<std::uint16_t>(last ? 59 : 0),
                               static_cast<std::uint16_t>(last ? 59 : 0),
                               static_cast<std::uint16_t>(last ? 999 : 0)};
    // Converted as a local time and then shifted to UTC. A failed conversion yields a zero
    // FileTime, which show reads as no date range.
    const auto local = sys::systemTimeToFileTime(edge);
    return local ? sys::localToFileTime(*local) : sys::FileTime{};
}

// Fills the combo boxes each time the page is initialised, then sets every control from the stored
// settings.
void show(ui::WindowHandle page, const SearchSettings& settings) {
    for (std::uint32_t index = 0; index < kTimeUnitCount; ++index)
        addEntry(page, c::OlderThanUnit, support::loadText(ids::FirstTimeUnit + index));
    for (const char16_t* op : kSizeOperators)
        addEntry(page, c::SizeOperator, op);
    for (std::uint32_t index = 0; index < kSizeUnitCount; ++index)
        addEntry(page, c::SizeUnit, support::loadText(ids::FirstSizeUnit + index));

    // A negative stored amount is a test that is off; its number is shown all the same.
    setCheck(page, c::OlderThan, settings.olderThan > 0);
    ui::setDialogItemInt(page, c::OlderThanCount, std::abs(settings.olderThan));
    select(page, c::OlderThanUnit, settings.timeUnit);
    // The range box is checked only when both ends are set; takeAdvancedPage clears both ends when
    // the box is off.
    setCheck(page, c::DateRange, settings.dateFrom.ticks != 0 && settings.dateTo.ticks != 0);
    dp::showLocalDay(page, c::DateFrom, settings.dateFrom);
    dp::showLocalDay(page, c::DateTo, settings.dateTo);
    setCheck(page, c::Size, settings.fileSize > 0);
    // Offset by one to turn an operand of -1, 0 or 1 into a combo index of 0, 1 or 2.
    select(page, c::SizeOperator, static_cast<std::uint32_t>(settings.sizeOperand + 1));
    ui::setDialogItemInt(page, c::SizeCount, std::abs(settings.fileSize));
    select(page, c::SizeUnit, settings.sizeUnit);
}

}  // namespace

// Reads the page back into settings. runSearch calls it, before saving the settings, only while
// this page's window exists.
void takeAdvancedPage(ui::WindowHandle page, SearchSettings& settings) {
    settings.olderThan = storedAmount(page, c::OlderThan, c::OlderThanCount, settings.olderThan);
    settings.timeUnit = selection(page, c::OlderThanUnit, settings.timeUnit);
    // With the range on, the first day starts at midnight and the last day ends at 23:59:59.999,
    // both in UTC.
    if (checked(page, c::DateRange)) {
        settings.dateFrom = pickerDayEdge(page, c::DateFrom, false);
        settings.dateTo = pickerDayEdge(page, c::DateTo, true);
    } else {
        settings.dateFrom = {};
        settings.dateTo = {};
    }
    settings.fileSize = storedAmount(page, c::Size, c::SizeCount, settings.fileSize);
    // The inverse of the offset in show: index 2 becomes operand 1. When nothing is selected, the
    // old operand comes back unchanged.
    settings.sizeOperand = static_cast<std::int32_t>(selection(
                               page, c::SizeOperator,
                               static_cast<std::uint32_t>(settings.sizeOperand + 1))) -
                           1;
    settings.sizeUnit = selection(page, c::SizeUnit, settings.sizeUnit);
}

ui::LResult advancedPageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam,
                             ui::LParam lParam) noexcept {
    try {
        switch (message) {
            case ui::msg::InitDialog: {
                // Stores the shared session pointer from the page record in this page's window
                // data.
                SearchSession& session = attachSession(page, lParam);
                // Lets runSearch find this page; clearing it on Destroy stops runSearch from
                // reading a closed page.
                session.advancedPage = page;
                show(page, session.settings);
                return 1;
            }
            case ui::msg::Destroy:
                sessionOf(page).advancedPage = ui::kNoWindow;
                return 0;
            default:
                return 0;
        }
    } catch (...) {
        return 0;
    }
}

}  // namespace zavro::ftpsites
