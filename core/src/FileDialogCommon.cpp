/*
 * Helpers that the open, save and browse dialog procedures call. runDialog picks the template and
 * runs the dialog modally. finishStart ends each dialog's initialisation: it sets the heading and
 * the layout, calls the hook, and tells the owner through notifyOwner. The remaining functions
 * fill and read the type combo box, place controls against the dialog's client area, and show
 * messages built from the core's texts. Everything works on the caller's ZOpenFileName record and
 * the dialog's window handle, and none of it keeps state between calls.
 */
#include "FileDialogCommon.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::core::fileDialog {

namespace {
// The template's margin on the right and below, in pixels (4 dialog units).
constexpr int kMarginUnits = 4;

// The units are converted through the dialog's own metrics, so the pixel value follows the dialog.
// Only the converted right edge, a horizontal width, is taken; stretchControl uses it as the right
// margin.
int marginPixels(ui::WindowHandle dialog) noexcept {
    return ui::dialogUnitsToPixels(dialog, {0, 0, kMarginUnits, kMarginUnits}).right;
}
}  // namespace

std::intptr_t runDialog(const ZOpenFileName& record, std::uint32_t ownTemplate, ui::DialogProc proc,
                        ui::LParam state) noexcept {
    // A template of the caller's module only when the record names one.
    if (record.templateName && record.instance)
        return ui::dialogBox(*record.instance, static_cast<std::uint32_t>(record.templateName),
                             record.owner, proc, state);
    return ui::dialogBox(support::textModule(), ownTemplate, record.owner, proc, state);
}

void notifyOwner(ui::WindowHandle dialog, ZOpenFileName& record, std::uint32_t code,
                 const char16_t* file) noexcept {
    // Without a live owner window nothing is sent.
    if (!ui::isWindow(record.owner))
        return;
    // The notice is a local of this call, so its address is valid only until notifyOwner returns.
    ZOpenFileNotify notice;
    // The header names the dialog as sender, with id 0 and the notification code.
    notice.header = {dialog, 0, code};
    notice.record = &record;
    notice.file = file;
    ui::sendMessage(record.owner, ui::msg::Notify, 0, reinterpret_cast<ui::LParam>(&notice));
}

void finishStart(ui::WindowHandle dialog, ZOpenFileName& record) noexcept {
    // A null or empty title leaves the template's heading and caption in place.
    if (record.title && *record.title) {
        ui::setDialogItemText(dialog, control::Heading, record.title);
        ui::setWindowText(dialog, record.title);
    }
    // Unless the record keeps the template's layout, the dialog is made full-screen with a Done
    // button.
    if (!(record.flags & flag::KeepLayout))
        ui::initDialogFullScreen(dialog, ui::shidif::DoneButton | ui::shidif::SizeDialogFullScreen);
    if ((record.flags & flag::EnableHook) && record.hook) {
        // The hook gets the record's customData as its initialisation parameter, or the record
        // itself when customData is 0.
        const ui::LParam data =
            record.customData ? record.customData : reinterpret_cast<ui::LParam>(&record);
        record.hook(dialog, ui::msg::InitDialog, 0, data);
    }
    // InitDone goes to the owner last, after the hook has run.
    notifyOwner(dialog, record, notify::InitDone);
}

void fillTypeList(ui::WindowHandle dialog, int control, std::span<const FileType> types,
                  std::uint32_t filterIndex) noexcept {
    for (const FileType& type : types)
        ui::sendDialogItemMessage(dialog, control, ui::combobox::msg::AddString, 0,
                                  reinterpret_cast<ui::LParam>(type.text.c_str()));
    // filterIndex is 1-based, and 0 or a value past the end selects the first type. Example: with
    // 3 types, filterIndex 3 selects index 2 and filterIndex 5 selects index 0.
    const std::uint32_t index =
        filterIndex >= 1 && filterIndex <= types.size() ? filterIndex - 1 : 0;
    // An empty list sets no selection.
    if (!types.empty())
        ui::sendDialogItemMessage(dialog, control, ui::combobox::msg::SetCurSel, index);
}

std::uint32_t selectedType(ui::WindowHandle dialog, int control) noexcept {
    const auto index = ui::sendDialogItemMessage(dialog, control, ui::combobox::msg::GetCurSel);
    // A negative result (no selection) maps to 0. Otherwise the 0-based index becomes 1-based, so
    // selection 2 gives 3, which matches what fillTypeList takes.
    return index < 0 ? 0 : static_cast<std::uint32_t>(index + 1);
}

void stretchControl(ui::WindowHandle dialog, int control, int bottomMargin) noexcept {
    const ui::WindowHandle window = ui::getDialogItem(dialog, control);
    if (window == ui::kNoWindow)
        return;
    const ui::Rect client = ui::clientRect(dialog);
    const ui::Rect outer = ui::windowRect(window);
    // The control's screen position is converted to the dialog's client coordinates so it can be
    // moved in place.
    const ui::Point topLeft = ui::screenToClient(dialog, {outer.left, outer.top});
    ui::Rect rect{topLeft.x, topLeft.y, client.right - marginPixels(dialog),
                  topLeft.y + outer.height()};
    // A negative bottomMargin keeps the height. Otherwise the bottom reaches bottomMargin above
    // the client bottom, but never rises above the top. Example: top 40, client bottom 100 and
    // margin 80 give bottom 40, not 20.
    if (bottomMargin >= 0)
        rect.bottom = std::max(rect.top, client.bottom - bottomMargin);
    ui::moveWindow(window, rect);
}

void keepAtBottom(ui::WindowHandle dialog, int control, int bottomMargin) noexcept {
    const ui::WindowHandle window = ui::getDialogItem(dialog, control);
    if (window == ui::kNoWindow)
        return;
    const ui::Rect client = ui::clientRect(dialog);
    const ui::Rect outer = ui::windowRect(window);
    const ui::Point topLeft = ui::screenToClient(dialog, {outer.left, outer.top});
    // Only the vertical position changes; x, width and height are kept. Example: client bottom
    // 300, margin 10 and height 20 give top 270.
    const int top = client.bottom - bottomMargin - outer.height();
    ui::moveWindow(window, {topLeft.x, top, topLeft.x + outer.width(), top + outer.height()});
}

int showMessage(ui::WindowHandle owner, std::uint32_t textId, std::uint32_t captionId,
                std::uint32_t flags) noexcept {
    // Both texts are loaded from the core's text resources; the flags pass straight to the message
    // box.
    return ui::messageBox(owner, support::loadText(textId), support::loadText(captionId), flags);
}

}  // namespace zavro::core::fileDialog
