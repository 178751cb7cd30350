// The Find sheet's "Дополнительно" page: modified within, date range, size and attributes.

#include <cstdlib>

#include "CheckBoxes.h"
#include "FindIds.h"
#include "FindPages.h"
#include "FindSession.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

using namespace findui;
namespace dp = ui::datepicker;

// The number of texts read from strings::FirstTimeUnit and FirstSizeUnit on. The index of each
// entry in its combo box is the timeUnits or sizeUnit value kept in the record.
constexpr std::uint32_t kTimeUnitCount = 6;
constexpr std::uint32_t kSizeUnitCount = 3;
// An entry's index here is sizeOperand + 1, so the stored -1, 0 and 1 show as "<", "=" and ">".
constexpr const char16_t* kSizeOperators[] = {u"<", u"=", u">"};

struct AttributeBox {
    int id;
    std::uint32_t bits;
};
// Pairs each attribute check box with its bits in record.attribs. show, enableAttributeBoxes and
// takeAdvancedPage all walk this list.
constexpr AttributeBox kAttributeBoxes[] = {
    {ctl::ReadOnly, find::attrib::ReadOnly}, {ctl::Hidden, find::attrib::Hidden},
    {ctl::System, find::attrib::System},     {ctl::Archive, find::attrib::Archive},
    {ctl::Rom, find::attrib::Rom},
};

// The text is copied so that the combo box gets a null-terminated string.
void addEntry(ui::WindowHandle page, int id, WStringView text) {
    const WString entry(text);
    ui::sendDialogItemMessage(page, id, ui::combobox::msg::AddString, 0,
                              reinterpret_cast<ui::LParam>(entry.c_str()));
}

// A negative index, meaning nothing is selected, gives nothing, so the caller keeps its previous
// value.
std::optional<std::uint32_t> selection(ui::WindowHandle page, int id) {
    const auto index = ui::sendDialogItemMessage(page, id, ui::combobox::msg::GetCurSel);
    if (index < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(index);
}

// The field's number made positive; the previous value when it holds none.
std::uint32_t number(ui::WindowHandle page, int id, std::uint32_t previous) {
    const auto value = ui::getDialogItemInt(page, id);
    if (!value) {
        ui::setDialogItemInt(page, id, static_cast<int>(previous));
        return previous;
    }
    // The value is widened to long long before abs, so the most negative int cannot overflow.
    // Example: -5 returns 5, and the field is rewritten to show 5.
    const auto positive = static_cast<std::uint32_t>(std::abs(static_cast<long long>(*value)));
    if (*value < 0)
        ui::setDialogItemInt(page, id, static_cast<int>(positive));
    return positive;
}

void enableAttributeBoxes(ui::WindowHandle page) {
    const bool on = checked(page, ctl::Attributes);
    for (const AttributeBox& box : kAttributeBoxes)
        ui::enableWindow(ui::getDialogItem(page, box.id), on);
}

// The combo boxes are filled before anything is selected in them, because a selection index needs
// its entries to be present.
void show(ui::WindowHandle page, FindSession& session) {
    const FindRecord& record = session.record();
    const FindSwitches& on = session.switches();
    for (std::uint32_t index = 0; index < kTimeUnitCount; ++index)
        addEntry(page, ctl::WithinUnit, support::loadText(strings::FirstTimeUnit + index));
    for (const char16_t* op : kSizeOperators)
        addEntry(page, ctl::SizeOperator, op);
    for (std::uint32_t index = 0; index < kSizeUnitCount; ++index)
        addEntry(page, ctl::SizeUnit, support::loadText(strings::FirstSizeUnit + index));

    setCheck(page, ctl::Within, on.modifiedWithin);
    ui::setDialogItemInt(page, ctl::WithinCount, static_cast<int>(record.olderThan));
    ui::sendDialogItemMessage(page, ctl::WithinUnit, ui::combobox::msg::SetCurSel,
                              record.timeUnits);
    setCheck(page, ctl::DateRange, on.dateRange);
    dp::showLocalDay(page, ctl::DateFrom, record.dateFrom);
    dp::showLocalDay(page, ctl::DateTo, record.dateTo);
    setCheck(page, ctl::Size, on.size);
    // sizeOperand -1, 0 and 1 select the indexes 0, 1 and 2.
    ui::sendDialogItemMessage(
        page, ctl::SizeOperator, ui::combobox::msg::SetCurSel,
        static_cast<ui::WParam>(static_cast<std::int32_t>(record.sizeOperand) + 1));
    ui::setDialogItemInt(page, ctl::SizeCount, static_cast<int>(record.fileSize));
    ui::sendDialogItemMessage(page, ctl::SizeUnit, ui::combobox::msg::SetCurSel, record.sizeUnit);
    setCheck(page, ctl::Attributes, on.attributes);
    for (const AttributeBox& box : kAttributeBoxes)
        setCheck(page, box.id, (record.attribs & box.bits) == box.bits);
    // This runs after the master box is set, so the attribute boxes start out enabled or disabled
    // to match it.
    enableAttributeBoxes(page);
}

// Gets only button clicks from the window procedure. It returns whether the control is one this
// page handles.
bool onCommand(ui::WindowHandle page, FindSession& session, int id) {
    switch (id) {
        // The date range and "modified within" exclude each other.
        case ctl::Within:
            if (checked(page, ctl::Within))
                setCheck(page, ctl::DateRange, false);
            return true;
        case ctl::DateRange:
            if (checked(page, ctl::DateRange))
                setCheck(page, ctl::Within, false);
            return true;
        case ctl::Attributes:
            enableAttributeBoxes(page);
            return true;
        case ctl::AdvancedFind:
            session.findPressed();
            return true;
        default:
            return false;
    }
}

}  // namespace

// Reads the page back into the session. A field without a number, or a combo box without a
// selection, leaves the record's value as it was.
void takeAdvancedPage(ui::WindowHandle page, FindSession& session) {
    FindRecord& record = session.record();
    FindSwitches& on = session.switches();
    on.modifiedWithin = checked(page, ctl::Within);
    record.olderThan = number(page, ctl::WithinCount, record.olderThan);
    if (const auto unit = selection(page, ctl::WithinUnit))
        record.timeUnits = *unit;

    on.dateRange = checked(page, ctl::DateRange);
    // With the range on, the dates cover whole days: the first from local midnight, the last up to
    // 23:59:59.999. With it off, both are cleared.
    if (on.dateRange) {
        const DateRange range =
            wholeDays(dp::shownDay(page, ctl::DateFrom), dp::shownDay(page, ctl::DateTo));
        record.dateFrom = range.from;
        record.dateTo = range.to;
    } else {
        record.dateFrom = {};
        record.dateTo = {};
    }

    on.size = checked(page, ctl::Size);
    record.fileSize = number(page, ctl::SizeCount, record.fileSize);
    if (const auto op = selection(page, ctl::SizeOperator))
        record.sizeOperand = *op - 1;
    if (const auto unit = selection(page, ctl::SizeUnit))
        record.sizeUnit = *unit;

    on.attributes = checked(page, ctl::Attributes);
    std::uint32_t attribs = 0;
    for (const AttributeBox& box : kAttributeBoxes) {
        // The ROM box counts only while it can be changed.
        if (checked(page, box.id) && ui::isEnabled(ui::getDialogItem(page, box.id)))
            attribs |= box.bits;
    }
    // The boxes are read in every case but stored only while Attributes is checked, so unchecking
    // it keeps the last stored choice.
    if (on.attributes)
        record.attribs = attribs;
}

ui::LResult advancedPageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                             ui::LParam lParam) {
    switch (message) {
        case ui::msg::InitDialog: {
            const auto* sheetPage = reinterpret_cast<const ui::PropertySheetPage*>(lParam);
            // Puts the page's lParam, the session, into the dialog's user data, where sessionOf
            // finds it. This has to come before any call to sessionOf.
            ui::setWindowLong(page, ui::wl::DialogUser, sheetPage->lParam);
            // The session holds this page's window until Destroy resets it.
            sessionOf(page).advancedPage = page;
            show(page, sessionOf(page));
            return 1;
        }
        case ui::msg::Destroy:
            sessionOf(page).advancedPage = ui::kNoWindow;
            return 0;
        case ui::msg::Command:
            // Only clicks go on; every other notification from the controls is answered with 0.
            if (ui::hiWord(wParam) != ui::button::notify::Clicked)
                return 0;
            return onCommand(page, sessionOf(page), ui::loWord(wParam)) ? 1 : 0;
        case ui::msg::Notify:
            return answerSheetNotify(page, sessionOf(page), lParam) ? 1 : 0;
        default:
            return 0;
    }
}

}  // namespace zavro::explorer
