/*
 * Helpers the controls share for talking to the window above them. Notifications go to the parent,
 * or to the owner when there is no parent, either as msg::Command or as msg::Notify. A
 * control-colour message lets that window set text colours and choose the background brush. The
 * file also holds font storage, bounded text copying, field frames and the key filter for in-place
 * label editors.
 */
#include "ControlSupport.h"

#include <algorithm>

namespace zavro::ui::detail {

WindowHandle notifyTarget(WindowHandle control) noexcept {
    const WindowHandle parent = getParent(control);
    return parent != kNoWindow ? parent : getOwner(control);
}

// Nothing is sent when the target is not a valid window. The control id and the code are packed
// into wParam, and the control's handle goes in lParam.
void notifyParent(WindowHandle control, std::uint16_t code) noexcept {
    const WindowHandle target = notifyTarget(control);
    if (isWindow(target))
        sendMessage(target, msg::Command,
                    makeWParam(static_cast<unsigned>(getControlId(control)), code),
                    static_cast<LParam>(control));
}

// The header is filled in here, so callers set only their own fields. When there is no target the
// result is 0.
LResult sendNotify(WindowHandle control, std::uint32_t code, NotifyHeader& record) noexcept {
    record.from = control;
    record.idFrom = static_cast<std::uintptr_t>(getControlId(control));
    record.code = code;
    const WindowHandle target = notifyTarget(control);
    return isWindow(target) ? sendMessage(target, msg::Notify, record.idFrom, toLParam(&record))
                            : 0;
}

// The text colour follows the enabled state and the background takes the fallback's colour before
// the parent is asked, so the parent sees sensible colours and may change them. Its answer is read
// through brushFromResult into a copy of the fallback.
Brush controlBackground(WindowHandle control, DeviceContext& dc, std::uint32_t message,
                        const Brush& fallback) {
    dc.setTextColor(sysColor(isEnabled(control) ? color::WindowText : color::GrayText));
    dc.setBackgroundColor(fallback.color);
    Brush brush = fallback;
    const WindowHandle target = notifyTarget(control);
    if (isWindow(target)) {
        const LResult answer = sendMessage(target, message, reinterpret_cast<WParam>(&dc),
                                           static_cast<LParam>(control));
        brushFromResult(answer, brush);
    }
    return brush;
}

bool handleFontMessage(Font& font, WindowHandle window, std::uint32_t message, WParam wParam,
                       LParam lParam, LResult& result) {
    if (message == msg::SetFont) {
        // A zero wParam restores the system font. A nonzero lParam asks for a repaint that erases
        // the background.
        font = wParam ? Font::fromHandle(static_cast<FontHandle>(wParam)) : Font::system();
        if (lParam)
            invalidateRect(window, nullptr, true);
        result = 0;
        return true;
    }
    if (message == msg::GetFont) {
        result = static_cast<LResult>(font.handle());
        return true;
    }
    return false;
}

std::size_t copyTextTo(WStringView text, char16_t* buffer, std::size_t size) noexcept {
    if (!buffer || size == 0)
        return 0;
    // One unit is kept for the terminator. For example, "abcdef" into a buffer of size 4 copies
    // "abc" and returns 3. A null buffer or a size of 0 copies nothing.
    const std::size_t count = std::min(text.size(), size - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = u'\0';
    return count;
}

Rect drawFieldFrame(DeviceContext& dc, const Rect& rect, bool focused) {
    dc.frameRect(rect, Brush::system(focused ? color::Highlight : color::WindowFrame));
    // inflate(-1, -1) shrinks the rectangle by one pixel on each side, the width of the frame.
    return rect.inflate(-1, -1);
}

LResult inPlaceEditProc(WindowHandle edit, std::uint32_t message, WParam wParam, LParam lParam,
                        WindowProc editProc, const std::function<void(bool keep)>& end) {
    switch (message) {
        case msg::GetDialogCode:
            // The edit's own code is kept and WantAllKeys is added, so Return and Escape reach
            // KeyDown instead of being taken by the dialog.
            return dlgc::WantAllKeys | callWindowProc(editProc, edit, message, wParam, lParam);
        case msg::KeyDown:
            if (wParam == vk::Return || wParam == vk::Escape) {
                end(wParam == vk::Return);
                return 0;
            }
            break;
        case msg::Char:
            // The keys that end editing also type a character: it is not part of the label.
            if (wParam == u'\r' || wParam == 0x1B)
                return 0;
            break;
        case msg::KillFocus: {
            // The edit's own focus-loss handling runs first. Then the edit is ended with its text
            // kept.
            const LResult result = callWindowProc(editProc, edit, message, wParam, lParam);
            end(true);
            return result;
        }
        default:
            break;
    }
    return callWindowProc(editProc, edit, message, wParam, lParam);
}

}  // namespace zavro::ui::detail
