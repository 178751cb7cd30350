/*
 * Implements the dialog keyboard. isDialogMessage takes messages aimed at the dialog's top-level
 * window, asks the focused control through GetDialogCode which keys it handles itself, and turns
 * the rest of Tab, the arrows, Enter and Escape into focus moves or button commands. nextTabItem
 * and nextGroupItem step through a flat list of controls built by collectControls, which descends
 * into visible ControlParent children but never lists the containers themselves. routeToDialog
 * lets the message loop pass a message to the top-level dialog it belongs to.
 */
#include <algorithm>

#include "DialogState.h"
#include "WindowSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keyboard.h"

// The dialog keyboard: tab stops, groups, the default and the cancel button.
namespace zavro::ui {

namespace {

// The control's own visibility: a dialog being set up is not shown yet.
bool canTakeFocus(WindowHandle w) {
    return (getWindowLong(w, wl::Style) & style::Visible) && isEnabled(w);
}

bool isContainer(WindowHandle w) {
    return (getWindowLong(w, wl::ExStyle) & exstyle::ControlParent) != 0;
}

// The dialog's controls in tab order, nested dialogs (property pages) included.
void collectControls(WindowHandle parent, std::vector<WindowHandle>& out) {
    // A hidden container is skipped together with all of its controls.
    for (const WindowHandle child : childWindows(parent)) {
        if (isContainer(child)) {
            if (getWindowLong(child, wl::Style) & style::Visible)
                collectControls(child, out);
        } else {
            out.push_back(child);
        }
    }
}

std::uint32_t styleOf(WindowHandle w) {
    return static_cast<std::uint32_t>(getWindowLong(w, wl::Style));
}

WindowHandle controlOf(WindowHandle dialog, WindowHandle window) {
    // The focus may sit in a part of a control (the edit of a combo box).
    for (WindowHandle w = window; w != kNoWindow; w = getParent(w)) {
        const WindowHandle parent = getParent(w);
        if (parent == dialog || isContainer(parent))
            return w;
    }
    return window;
}

LResult dialogCodeOf(WindowHandle control, const Message& message) {
    // Passes the key and a pointer to the message, so the control can decide per key. With no
    // focused window the code is 0, so the dialog handles every key itself.
    return isWindow(control)
               ? sendMessage(control, msg::GetDialogCode, message.wParam, toLParam(&message))
               : 0;
}

void focusControl(WindowHandle control) {
    detail::scrollIntoView(control);
    setFocus(control);
    if (sendMessage(control, msg::GetDialogCode) & dlgc::HasSetSel)
        sendMessage(control, edit::msg::SetSel, 0, -1);
}

void pressButton(WindowHandle dialog, int id) {
    const WindowHandle button = getDialogItem(dialog, id);
    // Only a button that exists and is disabled blocks the press. An id without a control still
    // sends the command, with lParam set to kNoWindow.
    if (isWindow(button) && !isEnabled(button))
        return;
    sendMessage(dialog, msg::Command,
                makeWParam(static_cast<unsigned>(id), button::notify::Clicked),
                static_cast<LParam>(button));
}

}  // namespace

WindowHandle nextTabItem(WindowHandle dialog, WindowHandle control, bool previous) noexcept {
    std::vector<WindowHandle> controls;
    collectControls(dialog, controls);
    if (controls.empty())
        return kNoWindow;
    if (previous)
        std::reverse(controls.begin(), controls.end());
    const auto at = std::find(controls.begin(), controls.end(), controlOf(dialog, control));
    // An unknown control starts at the last index, so the first step wraps to the first control.
    // With three controls, start is 2 and step 1 picks index 0.
    const std::size_t start = at == controls.end()
                                  ? controls.size() - 1
                                  : static_cast<std::size_t>(at - controls.begin());
    // The last step comes back to the starting control, so a lone tab stop returns itself. A
    // candidate needs TabStop, its own Visible style and to be enabled.
    for (std::size_t step = 1; step <= controls.size(); ++step) {
        const WindowHandle candidate = controls[(start + step) % controls.size()];
        if ((styleOf(candidate) & style::TabStop) && canTakeFocus(candidate))
            return candidate;
    }
    return kNoWindow;
}

WindowHandle nextGroupItem(WindowHandle dialog, WindowHandle control, bool previous) noexcept {
    std::vector<WindowHandle> controls;
    collectControls(dialog, controls);
    control = controlOf(dialog, control);
    const auto at = std::find(controls.begin(), controls.end(), control);
    if (at == controls.end())
        return kNoWindow;
    // The group: back to the control with style::Group, forward to the next one.
    auto first = at;
    while (first != controls.begin() && !(styleOf(*first) & style::Group))
        --first;
    auto last = at + 1;
    while (last != controls.end() && !(styleOf(*last) & style::Group))
        ++last;
    std::vector<WindowHandle> group(first, last);
    if (previous)
        std::reverse(group.begin(), group.end());
    const auto index =
        static_cast<std::size_t>(std::find(group.begin(), group.end(), control) - group.begin());
    // Unlike tab stops, group members need no TabStop style. If none can take the focus, the
    // control itself is returned.
    for (std::size_t step = 1; step <= group.size(); ++step) {
        const WindowHandle candidate = group[(index + step) % group.size()];
        if (canTakeFocus(candidate))
            return candidate;
    }
    return control;
}

bool isDialogMessage(WindowHandle dialog, const Message& message) noexcept {
    if (!isWindow(dialog) || message.window == kNoWindow)
        return false;
    // Messages for windows under a different top-level window are refused. Messages that are
    // neither KeyDown nor Char are dispatched and count as handled.
    if (message.window != dialog && rootWindow(message.window) != rootWindow(dialog))
        return false;
    if (message.message != msg::KeyDown && message.message != msg::Char) {
        dispatchMessage(message);
        return true;
    }
    const WindowHandle focus = getFocus();
    const LResult code = dialogCodeOf(focus, message);
    if (code & dlgc::WantAllKeys) {
        dispatchMessage(message);
        return true;
    }
    if (message.message == msg::Char) {
        // Tab, Enter and Escape were handled as keys.
        const auto c = static_cast<char16_t>(message.wParam);
        // These characters were already acted on at KeyDown, so they are swallowed. A Tab reaches
        // the control only when the control asks for tabs.
        if ((c == u'\t' && !(code & dlgc::WantTab)) || c == u'\r' || c == 0x1B)
            return true;
        dispatchMessage(message);
        return true;
    }
    switch (message.wParam) {
        case vk::Tab:
            if (code & dlgc::WantTab)
                break;
            if (const WindowHandle next = nextTabItem(dialog, focus, isKeyDown(vk::Shift));
                next != kNoWindow)
                focusControl(next);
            return true;
        case vk::Left:
        case vk::Up:
        case vk::Right:
        case vk::Down: {
            if (code & dlgc::WantArrows)
                break;
            const bool previous = message.wParam == vk::Left || message.wParam == vk::Up;
            const WindowHandle next = nextGroupItem(dialog, focus, previous);
            if (next != kNoWindow && next != focus) {
                detail::scrollIntoView(next);
                setFocus(next);
                // Moving among radio buttons also clicks the new one, so the checked button
                // follows the focus.
                if (sendMessage(next, msg::GetDialogCode) & dlgc::RadioButton)
                    sendMessage(next, button::msg::Click);
            }
            return true;
        }
        case vk::Return: {
            // With a push button focused, Enter presses that button. Otherwise it presses the
            // dialog's default id, or Ok when GetDefId reports no default.
            if (code & dlgc::DefPushButton || code & dlgc::UndefPushButton) {
                pressButton(dialog, getControlId(focus));
                return true;
            }
            const LResult defId = sendMessage(dialog, dm::GetDefId);
            pressButton(dialog, hiWord(static_cast<std::uintptr_t>(defId)) == dm::kHasDefId
                                    ? loWord(static_cast<std::uintptr_t>(defId))
                                    : id::Ok);
            return true;
        }
        case vk::Escape:
            // Escape sends Cancel even when the dialog has no Cancel control.
            pressButton(dialog, id::Cancel);
            return true;
        default:
            break;
    }
    // Keys a control asked for, and keys the dialog does not use, go to the focused control as
    // usual.
    dispatchMessage(message);
    return true;
}

namespace detail {

bool routeToDialog(const Message& message) {
    // Only messages whose top-level window is a dialog are claimed. Everything else is left to the
    // caller.
    const WindowHandle root = rootWindow(message.window);
    if (root == kNoWindow || !isDialog(root))
        return false;
    return isDialogMessage(root, message);
}

}  // namespace detail

}  // namespace zavro::ui
