/*
 * Runs the progress dialog that file operations drive by messages. createProgressWindow checks the
 * caller's record, picks a module's template or the core's full-screen one, and passes the range
 * and mode through InitData. InitDialog moves these into a ProgressState owned by the dialog. Each
 * later progress message goes through handleProgress to move a bar, set a range, store a label or
 * change a line. Bars keep 64-bit values and scale them down for the control. Cancel only sets a
 * flag, which every later progress message returns as its result.
 */
#include "core/ProgressWindow.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/ProgressMessages.h"
#include "support/WindowClasses.h"

namespace zavro::core {

namespace {

using namespace progressWindow;
namespace pm = support::msg;

// Labels are cut to this many characters, and only shorter ones get ": " added, so a 30-character
// label runs straight into its path.
constexpr std::size_t kMaxLabel = 30;

// A bar's range and position in the operation's own units (bytes, for copies of any size); the
// control's 32-bit range holds them shifted right until the maximum fits.
struct BarScale {
    std::uint64_t maximum = 100;
    std::uint64_t position = 0;
    // This is the number of right shifts between units and control values. A maximum of 2^33 bytes
    // needs 3, because 2^31 is still above INT32_MAX, which leaves a control range of 2^30.
    int shift = 0;
};

struct ProgressState final : ui::WindowState {
    BarScale main;
    BarScale overall;
    bool multi = false;
    bool fullScreen = false;  // the core's own template, laid out by the code below
    // Cancel sets this and nothing clears it; setting it does not close the window.
    bool cancelled = false;
    WString firstLabel;
    WString secondLabel;
};

// dialogProc reads this only during InitDialog; it lives on createProgressWindow's stack.
struct InitData {
    std::uint32_t range;
    bool multi;
    bool fullScreen;
};

// The core's window fills the screen: its texts and bars run across it, one under the other,
// closer together when the screen is wider than high, with Cancel under them.
void layOut(ui::WindowHandle dialog) {
    const ui::Rect client = ui::clientRect(dialog);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const bool landscape = width > height;
    const int margin = 8;
    // Wide screens use the smaller gap and start at the top margin; tall screens start an eighth
    // of the way down.
    const int gap = landscape ? 4 : 12;
    int y = landscape ? margin : height / 8;
    const auto place = [&](int id, int rowHeight) {
        ui::moveWindow(ui::getDialogItem(dialog, id), {margin, y, width - margin, y + rowHeight});
        y += rowHeight + gap;
    };
    place(progressWindow::Status, 18);
    place(progressWindow::FirstLine, 18);
    place(progressWindow::SecondLine, 18);
    place(progressWindow::MainBar, 14);
    place(progressWindow::OverallBar, 14);
    const int buttonWidth = 80;
    // Cancel sits one extra gap below the last bar.
    const int top = y + gap;
    ui::moveWindow(ui::getDialogItem(dialog, progressWindow::Cancel),
                   {(width - buttonWidth) / 2, top, (width + buttonWidth) / 2, top + 24});
}

ui::LResult bar(ui::WindowHandle dialog, int id, std::uint32_t message, ui::WParam wParam = 0,
                ui::LParam lParam = 0) {
    return ui::sendDialogItemMessage(dialog, id, message, wParam, lParam);
}

// Moves a bar: -1 steps by one; otherwise the value is added (mode 1) or set, unless it is not
// below the bar's maximum.
void moveBar(ui::WindowHandle dialog, int id, BarScale& scale, ui::WParam value, ui::LParam mode) {
    // A step leaves the position to the control, so the position is read back and shifted up,
    // which loses the low bits the scaling dropped.
    if (static_cast<std::intptr_t>(value) == -1) {
        bar(dialog, id, support::progress::StepIt);
        scale.position = static_cast<std::uint64_t>(bar(dialog, id, support::progress::GetPos))
                         << scale.shift;
        return;
    }
    // Set mode ignores values at or above the maximum, while add mode has no such check. In both
    // modes the control gets the shifted result.
    if (mode != support::progress::kAdd && value >= scale.maximum)
        return;
    scale.position = mode == support::progress::kAdd ? scale.position + value : value;
    bar(dialog, id, support::progress::SetPos, scale.position >> scale.shift);
}

// Sets a bar's range and position when either differs.
void setRange(ui::WindowHandle dialog, int id, BarScale& scale, std::uint64_t position,
              std::uint64_t maximum) {
    if (scale.maximum == maximum && scale.position == position)
        return;
    scale = {maximum, position, 0};
    // The loop shifts until the maximum fits the control's signed 32-bit range, and the position
    // is shifted by the same amount.
    while ((maximum >> scale.shift) > static_cast<std::uint64_t>(INT32_MAX))
        ++scale.shift;
    bar(dialog, id, support::progress::SetRange, 0,
        static_cast<ui::LParam>(maximum >> scale.shift));
    bar(dialog, id, support::progress::SetPos, position >> scale.shift);
}

// A null text gives an empty label with no colon; "Copying" becomes "Copying: ".
WString label(const char16_t* text) {
    WString value = text ? WString(text) : WString();
    if (value.size() > kMaxLabel)
        value.resize(kMaxLabel);
    if (!value.empty() && value.size() < kMaxLabel)
        value += u": ";
    return value;
}

// How many characters a line holds: its width over the width of an "x", less five.
std::size_t lineCharacters(ui::WindowHandle dialog, int id) {
    const ui::WindowHandle line = ui::getDialogItem(dialog, id);
    auto dc = ui::DeviceContext::forWindow(line);
    // The width is at least 1, so the division below never divides by zero.
    const int x = std::max(1, dc.textExtent(u"x").cx);
    const int width = ui::clientRect(line).width();
    // A 200-pixel line with a 6-pixel x gives 33 - 5 = 28 characters; narrow lines give 0 rather
    // than a negative count.
    return static_cast<std::size_t>(std::max(0, width / x - 5));
}

void setLine(ui::WindowHandle dialog, int id, const WString& labelText, const char16_t* path) {
    ui::setDialogItemText(dialog, id,
                          lineText(labelText, path ? path : u"", lineCharacters(dialog, id)));
}

bool handleProgress(ui::WindowHandle dialog, ProgressState& state, std::uint32_t message,
                    ui::WParam wParam, ui::LParam lParam) {
    // Only the line, label and status messages carry text in lParam. For the other messages lParam
    // is a number and this pointer goes unused.
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    switch (message) {
        case pm::ProgressOverallPos:
            // Position messages carry the value in wParam and the add-or-set mode in lParam. Range
            // messages carry the position in wParam and the maximum in lParam.
            moveBar(dialog, OverallBar, state.overall, wParam, lParam);
            break;
        case pm::ProgressOverallRange:
            setRange(dialog, OverallBar, state.overall, wParam, static_cast<std::uint64_t>(lParam));
            break;
        case pm::ProgressMainPos:
            moveBar(dialog, MainBar, state.main, wParam, lParam);
            break;
        case pm::ProgressMainRange:
            setRange(dialog, MainBar, state.main, wParam, static_cast<std::uint64_t>(lParam));
            break;
        case pm::ProgressSecondLine:
            setLine(dialog, SecondLine, state.secondLabel, text);
            break;
        case pm::ProgressFirstLine:
            setLine(dialog, FirstLine, state.firstLabel, text);
            break;
        case pm::ProgressSecondLabel:
            // Labels are only stored here; they appear with the next line message for their line.
            state.secondLabel = label(text);
            break;
        case pm::ProgressFirstLabel:
            state.firstLabel = label(text);
            break;
        case pm::ProgressStatus:
            ui::setDialogItemText(dialog, Status, text ? text : u"");
            break;
        default:
            // Unknown messages return false, so dialogProc leaves the message result alone.
            return false;
    }
    return true;
}

ui::LResult dialogProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                       ui::LParam lParam) {
    if (message == ui::msg::InitDialog) {
        const auto& init = *reinterpret_cast<const InitData*>(lParam);
        auto state = std::make_unique<ProgressState>();
        // This records the starting range, so a later range message with the same maximum and
        // position 0 changes nothing.
        state->main.maximum = init.range;
        state->multi = init.multi;
        state->fullScreen = init.fullScreen;
        ui::setDialogState(dialog, std::move(state));
        if (init.fullScreen) {
            ui::initDialogFullScreen(dialog, ui::shidif::SizeDialog);
            layOut(dialog);
        }
        bar(dialog, MainBar, support::progress::SetRange, 0, init.range);
        bar(dialog, OverallBar, support::progress::SetRange, 0, 100);
        // The overall bar is shown only for multi-file windows, but it still takes messages while
        // hidden.
        ui::showWindow(ui::getDialogItem(dialog, OverallBar),
                       init.multi ? ui::sw::Show : ui::sw::Hide);
        return 1;
    }
    auto* state = ui::dialogStateOf<ProgressState>(dialog);
    // Messages that arrive before InitDialog find no state and go to default handling.
    if (!state)
        return 0;
    // A turn of the screen: the window takes the new work area and lays itself out again.
    if (message == ui::msg::SettingChange && state->fullScreen) {
        ui::initDialogFullScreen(dialog, ui::shidif::SizeDialog);
        return 0;
    }
    if (message == ui::msg::Size && state->fullScreen) {
        layOut(dialog);
        return 0;
    }
    // The low word of wParam is the command id.
    if (message == ui::msg::Command && (wParam & 0xFFFF) == Cancel) {
        state->cancelled = true;
        return 1;
    }
    if (!handleProgress(dialog, *state, message, wParam, lParam))
        return 0;
    // Every handled progress message reports the cancel flag as its result, so whoever sends one
    // learns of Cancel from that message.
    ui::setWindowLong(dialog, ui::wl::MessageResult, state->cancelled ? 1 : 0);
    return 1;
}

ui::WindowHandle createProgressWindow(const ZProgressWindowRecord* record, bool multi) {
    // A record of any other size is refused, and no window is made.
    if (!record || record->size != sizeof(ZProgressWindowRecord))
        return ui::kNoWindow;
    support::registerSupportWindowClasses(support::kRegisterProgress);
    // A module's own template keeps its layout; the core's fills the screen.
    const bool moduleTemplate = record->useModuleTemplate && record->module;
    const res::ResourceModule& module = moduleTemplate ? *record->module : support::textModule();
    // fullScreen is the opposite of moduleTemplate, so only the core's template gets layOut and
    // the handling for a turn of the screen.
    InitData init{record->range, multi, !moduleTemplate};
    // init's address goes in as the creation parameter, and dialogProc reads it only while it
    // handles InitDialog.
    const ui::WindowHandle dialog = ui::createDialog(module, kTemplate, record->parent, &dialogProc,
                                                     reinterpret_cast<ui::LParam>(&init));
    if (dialog != ui::kNoWindow)
        ui::showWindow(dialog, ui::sw::Show);
    return dialog;
}

}  // namespace

namespace progressWindow {

// The label stays whole and the path is cut from the front. For example, a 6-character label, a
// 40-character path and 28 characters give room 22, so "..." and the last 19 characters follow the
// label, 28 in all. With room of 3 or less, only the label and "..." remain.
WString lineText(WStringView labelText, WStringView path, std::size_t characters) {
    const std::size_t room = characters > labelText.size() ? characters - labelText.size() : 0;
    if (path.size() <= room)
        return WString(labelText) + WString(path);
    const std::size_t tail = room > 3 ? room - 3 : 0;
    return WString(labelText) + u"..." + WString(path.substr(path.size() - tail));
}

}  // namespace progressWindow

}  // namespace zavro::core

// Single-file windows hide the overall bar, and multi-file windows show it.
zavro::ui::WindowHandle ZShellCreateSinglProgressWnd(const ZProgressWindowRecord* record) noexcept {
    return zavro::core::createProgressWindow(record, false);
}

zavro::ui::WindowHandle ZShellCreateMultiProgressWnd(const ZProgressWindowRecord* record) noexcept {
    return zavro::core::createProgressWindow(record, true);
}
