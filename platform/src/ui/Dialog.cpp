/*
 * Builds dialogs from templates and runs the message handling behind them. createDialogIndirect
 * converts the template's dialog units to pixels using base units measured from the dialog's font,
 * creates the window and its controls, and hands a DialogState to the window before sending
 * InitDialog. dialogBoxIndirect adds a modal loop around it that runs until endDialog marks the
 * state ended. dialogWindowProc sends each message to the caller's DialogProc first and passes
 * unhandled ones to defDialogProc. The item helpers at the end look up a control by id and forward
 * to the matching window call.
 */
#include "platform/ui/Dialog.h"

#include <charconv>

#include "DialogState.h"
#include "WindowSystem.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"
#include "platform/ui/Button.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Screen.h"

namespace zavro::ui {

using detail::DialogState;

namespace {

// Measures the font on a 1x1 scratch bitmap and returns the average character width and the font
// height. The width is the 52-letter extent divided by 52, rounded: a 312-pixel extent gives (12 +
// 1) / 2 = 6.
Size baseUnitsOf(const Font& font) {
    const Bitmap scratch = Bitmap::create(1, 1);
    DeviceContext dc(scratch);
    dc.selectFont(font);
    const Size extent = dc.textExtent(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(extent.cx / 26 + 1) / 2, font.metrics().height};
}

// One horizontal unit is a quarter of the base width and one vertical unit an eighth of the base
// height. With base {6, 13}, left 8 becomes 8 * 6 / 4 = 12 and top 16 becomes 16 * 13 / 8 = 26,
// with integer truncation.
Rect toPixels(const Size& base, const Rect& units) {
    return {units.left * base.cx / 4, units.top * base.cy / 8, units.right * base.cx / 4,
            units.bottom * base.cy / 8};
}

// For these messages dialogWindowProc returns the DialogProc's own result instead of the value
// stored in wl::MessageResult.
bool isControlMessage(std::uint32_t message) {
    switch (message) {
        case msg::CtlColorStatic:
        case msg::CtlColorButton:
        case msg::CtlColorDialog:
        case msg::CtlColorEdit:
        case msg::CtlColorListBox:
        case msg::CtlColorScrollBar:
        case msg::InitDialog:
        case msg::GetDialogCode:
            return true;
        default:
            return false;
    }
}

// The window counts as its own descendant, so isChildOf(dialog, dialog) is true. kNoWindow ends
// the walk before any comparison, so it is never a child.
bool isChildOf(WindowHandle window, WindowHandle ancestor) {
    for (WindowHandle w = window; w != kNoWindow; w = getParent(w)) {
        if (w == ancestor)
            return true;
    }
    return false;
}

// Demotes the current default button to a plain push button and promotes the new one, but only for
// controls whose dialog code reports the matching push-button kind. The new id is stored even when
// no control has it.
void setDefaultButton(WindowHandle dialog, int id) {
    auto* state = stateOf<DialogState>(dialog);
    if (!state)
        return;
    const WindowHandle old = getDialogItem(dialog, state->defId);
    if (isWindow(old) && (sendMessage(old, msg::GetDialogCode) & dlgc::DefPushButton))
        sendMessage(old, button::msg::SetStyle, button::style::PushButton, 1);
    state->defId = id;
    const WindowHandle now = getDialogItem(dialog, id);
    if (isWindow(now) && (sendMessage(now, msg::GetDialogCode) & dlgc::UndefPushButton))
        sendMessage(now, button::msg::SetStyle, button::style::DefPushButton, 1);
}

}  // namespace

LResult defDialogProc(WindowHandle dialog, std::uint32_t message, WParam wParam,
                      LParam lParam) noexcept {
    auto* state = stateOf<DialogState>(dialog);
    switch (message) {
        case msg::EraseBackground: {
            // The device context arrives as a pointer in wParam. The static colour is the fallback
            // brush when the CtlColorDialog reply yields none.
            auto* dc = reinterpret_cast<DeviceContext*>(wParam);
            Brush brush = Brush::system(color::Static);
            brushFromResult(sendMessage(dialog, msg::CtlColorDialog, wParam, toLParam(dc)), brush);
            dc->fillRect(clientRect(dialog), brush);
            return 1;
        }
        case msg::Close:
            // Closing is turned into a Cancel command, so the DialogProc handles both the same
            // way. lParam carries the Cancel control's handle, which may be kNoWindow.
            sendMessage(dialog, msg::Command, makeWParam(id::Cancel, 0),
                        static_cast<LParam>(getDialogItem(dialog, id::Cancel)));
            return 0;
        case msg::SetFocus:
            // Restores the control that had the focus when the dialog was last deactivated,
            // provided it still exists inside the dialog. Otherwise the first tab stop gets the
            // focus.
            if (state && isWindow(state->lastFocus) && isChildOf(state->lastFocus, dialog))
                setFocus(state->lastFocus);
            else if (const WindowHandle first = nextTabItem(dialog, kNoWindow, false);
                     first != kNoWindow)
                setFocus(first);
            return 0;
        case msg::Activate:
            // On deactivation, remember the focused control unless the focus is on the dialog
            // itself. On activation, moving focus to the dialog leads back to the SetFocus case
            // above, which passes it on to a control.
            if (state && wParam == kInactive && isChildOf(getFocus(), dialog) &&
                getFocus() != dialog)
                state->lastFocus = getFocus();
            if (wParam != kInactive && !isChildOf(getFocus(), dialog))
                setFocus(dialog);
            return 0;
        case dm::GetDefId:
            // The id goes in the low word and dm::kHasDefId in the high word. isDialogMessage
            // checks that high word before it trusts the id. Without state the reply is 0.
            return state ? static_cast<LResult>(
                               makeWParam(static_cast<unsigned>(state->defId), dm::kHasDefId))
                         : 0;
        case dm::SetDefId:
            setDefaultButton(dialog, static_cast<int>(wParam));
            return 1;
        case msg::VScroll:
            // From the dialog's own scroll bar, or the mouse wheel.
            if (state &&
                (lParam == 0 || windowFromParam(static_cast<WParam>(lParam)) == state->scrollBar) &&
                detail::scrollDialog(dialog, static_cast<std::uint16_t>(wParam & 0xFFFF)))
                return 0;
            return defWindowProc(dialog, message, wParam, lParam);
        case msg::NextDialogControl: {
            // A nonzero lParam means wParam is the target window's handle. Otherwise wParam is a
            // direction flag, with nonzero meaning the previous tab stop.
            const WindowHandle target =
                lParam ? windowFromParam(wParam) : nextTabItem(dialog, getFocus(), wParam != 0);
            if (isWindow(target)) {
                detail::scrollIntoView(target);
                setFocus(target);
                if (sendMessage(target, msg::GetDialogCode) & dlgc::HasSetSel)
                    sendMessage(target, edit::msg::SetSel, 0, -1);
            }
            return 0;
        }
        default:
            return defWindowProc(dialog, message, wParam, lParam);
    }
}

namespace detail {

LResult dialogWindowProc(WindowHandle dialog, std::uint32_t message, WParam wParam,
                         LParam lParam) noexcept {
    if (auto proc = reinterpret_cast<DialogProc>(getWindowLong(dialog, wl::DialogProc))) {
        // Cleared first, so a DialogProc that handles a message without storing a result does not
        // return one left over from an earlier message.
        setWindowLong(dialog, wl::MessageResult, 0);
        // A zero return means unhandled and falls through to defDialogProc, as does a dialog with
        // no DialogProc set.
        if (const LResult handled = proc(dialog, message, wParam, lParam)) {
            if (isControlMessage(message))
                return handled;
            return getWindowLong(dialog, wl::MessageResult);
        }
    }
    return defDialogProc(dialog, message, wParam, lParam);
}

}  // namespace detail

Rect dialogUnitsToPixels(WindowHandle dialog, const Rect& units) noexcept {
    // Dialogs use the base units of their own font. Other windows fall back to the system font,
    // measured again on every call.
    if (const auto* state = stateOf<DialogState>(dialog))
        return toPixels(state->baseUnits, units);
    return toPixels(baseUnitsOf(Font::system()), units);
}

WindowHandle createDialogIndirect(const DialogTemplate& t, WindowHandle owner, DialogProc proc,
                                  LParam initParam) noexcept {
    detail::system().ensureDisplay();
    auto state = std::make_unique<DialogState>();
    // Uses the template's font only when it names a face and gives a positive point size.
    // Otherwise the font that DialogState starts with is kept.
    if (!t.fontFace.empty() && t.fontPoints > 0)
        state->font = Font(FontSpec{t.fontFace, -pointsToPixels(t.fontPoints)});
    state->baseUnits = baseUnitsOf(state->font);
    const bool child = (t.style & style::Child) != 0;
    Rect client = toPixels(state->baseUnits, t.rect);
    CreateParams params;
    params.className = kDialogClass;
    params.text = t.caption;
    // Visibility is taken off so the dialog appears only after its controls exist and InitDialog
    // has run. The ControlParent flag lets the tab-order walk descend into nested dialogs.
    params.style = t.style & ~style::Visible;
    params.exStyle = t.exStyle | exstyle::ControlParent;
    params.parent = owner;
    params.rect = client;
    const WindowHandle dialog = createWindow(params);
    if (dialog == kNoWindow)
        return kNoWindow;
    // The template gives the client area; the frame goes around it.
    const Rect frame = windowRect(dialog);
    const Rect inner = clientRect(dialog);
    // Grows the client rectangle by the frame's extra size. A 200x100 client whose window is
    // 208x130 ends up 208x130 at the template's position.
    Rect outer =
        Rect::fromSize(client.left, client.top, client.width() + frame.width() - inner.width(),
                       client.height() + frame.height() - inner.height());
    if (!child) {
        const Rect area = workArea();
        // Centring applies only to top-level dialogs and puts the window in the middle of the work
        // area.
        if (t.style & ds::Center)
            outer = outer.offset(area.left + (area.width() - outer.width()) / 2 - outer.left,
                                 area.top + (area.height() - outer.height()) / 2 - outer.top);
    }
    moveWindow(dialog, outer, false);
    // The DialogProc is installed only after creation, so messages sent while the window is being
    // created go straight to defDialogProc.
    setWindowLong(dialog, wl::DialogProc, reinterpret_cast<std::intptr_t>(proc));
    // The font is copied out because the state, and its font, is moved into the window on the next
    // line.
    const Font font = state->font;
    setWindowState(dialog, std::move(state));
    for (const auto& item : t.items) {
        CreateParams control;
        control.className = item.className;
        control.text = item.text;
        // Every item is forced to be a child. If one control fails, the whole dialog is destroyed
        // and nothing is returned.
        control.style = item.style | style::Child;
        control.exStyle = item.exStyle;
        control.rect = dialogUnitsToPixels(dialog, item.rect);
        control.parent = dialog;
        control.id = item.id;
        const WindowHandle made = createWindow(control);
        if (made == kNoWindow) {
            destroyWindow(dialog);
            return kNoWindow;
        }
        sendMessage(made, msg::SetFont, static_cast<WParam>(font.handle()), 0);
        // A button class (compared without case) with the DefPushButton type becomes the default.
        // If several qualify, the last one wins.
        if ((item.style & button::style::TypeMask) == button::style::DefPushButton &&
            text::compareNoCase(item.className, button::kClassName) == 0)
            stateOf<DialogState>(dialog)->defId = item.id;
    }
    const WindowHandle first = nextTabItem(dialog, kNoWindow, false);
    // wParam carries the first tab stop. A nonzero reply asks for it to get the focus and have its
    // text selected. The DialogProc may destroy the dialog here, which is why the calls that
    // follow check isWindow.
    if (sendMessage(dialog, msg::InitDialog, toWParam(first), initParam) && isWindow(first)) {
        setFocus(first);
        if (sendMessage(first, msg::GetDialogCode) & dlgc::HasSetSel)
            sendMessage(first, edit::msg::SetSel, 0, -1);
    }
    if (!child && isWindow(dialog)) {
        // Only top-level dialogs are fitted to the screen. Once a dialog can scroll, the focused
        // control is brought into view.
        detail::fitDialogToScreen(dialog);
        if (isChildOf(getFocus(), dialog))
            detail::scrollIntoView(getFocus());
    }
    if (isWindow(dialog) && (t.style & style::Visible))
        showWindow(dialog, sw::Show);
    return isWindow(dialog) ? dialog : kNoWindow;
}

WindowHandle createDialog(const res::ResourceModule& module, std::uint32_t id, WindowHandle owner,
                          DialogProc proc, LParam initParam) noexcept {
    // Returns kNoWindow when the resource is missing or its template does not decode.
    const auto bytes = module.find(res::ResourceType::Dialog, id);
    if (!bytes)
        return kNoWindow;
    auto t = DialogTemplate::decode(*bytes);
    if (!t)
        return kNoWindow;
    return createDialogIndirect(*t, owner, proc, initParam);
}

std::intptr_t dialogBoxIndirect(const DialogTemplate& t, WindowHandle owner, DialogProc proc,
                                LParam initParam) noexcept {
    // Kept hidden through creation, so it is shown only after it is marked modal and its owner is
    // disabled.
    DialogTemplate hidden = t;
    hidden.style &= ~style::Visible;
    const WindowHandle ownerRoot = rootWindow(owner);
    const WindowHandle dialog = createDialogIndirect(hidden, ownerRoot, proc, initParam);
    if (dialog == kNoWindow)
        return -1;
    auto* state = stateOf<DialogState>(dialog);
    state->modal = true;
    // True when the owner was enabled and this call disables it. Only then is the owner enabled
    // again at the end.
    const bool disabledOwner = isWindow(ownerRoot) && isEnabled(ownerRoot);
    if (disabledOwner)
        enableWindow(ownerRoot, false);
    if (!state->ended)
        showWindow(dialog, sw::Show);
    Message message;
    // The loop stops once endDialog has marked the dialog ended or its state is gone.
    const auto finished = [dialog] {
        const auto* current = stateOf<DialogState>(dialog);
        return !current || current->ended;
    };
    while (getMessageUntil(message, finished)) {
        if (!isDialogMessage(dialog, message))
            dispatchMessage(message);
    }
    // The quit message belongs to the outer loop.
    if (message.message == msg::Quit)
        postQuitMessage(static_cast<int>(message.wParam));
    std::intptr_t result = -1;
    if (const auto* ended = stateOf<DialogState>(dialog))
        result = ended->ended ? ended->result : id::Cancel;
    if (disabledOwner)
        enableWindow(ownerRoot, true);
    destroyWindow(dialog);
    return result;
}

std::intptr_t dialogBox(const res::ResourceModule& module, std::uint32_t id, WindowHandle owner,
                        DialogProc proc, LParam initParam) noexcept {
    // Returns -1 when the resource is missing or its template does not decode.
    const auto bytes = module.find(res::ResourceType::Dialog, id);
    if (!bytes)
        return -1;
    auto t = DialogTemplate::decode(*bytes);
    if (!t)
        return -1;
    return dialogBoxIndirect(*t, owner, proc, initParam);
}

bool endDialog(WindowHandle dialog, std::intptr_t result) noexcept {
    auto* state = stateOf<DialogState>(dialog);
    if (!state)
        return false;
    // Modeless dialogs are destroyed immediately. Modal ones are only marked ended and hidden, and
    // dialogBoxIndirect destroys them after its loop sees the flag.
    if (!state->modal) {
        destroyWindow(dialog);
        return true;
    }
    state->ended = true;
    state->result = result;
    showWindow(dialog, sw::Hide);
    return true;
}

bool isDialog(WindowHandle window) noexcept {
    return stateOf<DialogState>(window) != nullptr;
}

LResult sendDialogItemMessage(WindowHandle dialog, int id, std::uint32_t message, WParam wParam,
                              LParam lParam) noexcept {
    return sendMessage(getDialogItem(dialog, id), message, wParam, lParam);
}

bool setDialogItemText(WindowHandle dialog, int id, WStringView text) noexcept {
    return setWindowText(getDialogItem(dialog, id), text);
}

WString getDialogItemText(WindowHandle dialog, int id) {
    return getWindowText(getDialogItem(dialog, id));
}

bool setDialogItemInt(WindowHandle dialog, int id, int value) noexcept {
    return setDialogItemText(dialog, id, text::fromUtf8(std::to_string(value)));
}

std::optional<int> getDialogItemInt(WindowHandle dialog, int id) {
    const std::string value = text::toUtf8(getDialogItemText(dialog, id));
    const char* begin = value.data();
    const char* end = value.data() + value.size();
    // Only spaces are skipped, and anything after the digits is ignored: "  42abc" gives 42. Empty
    // text, a non-digit start or a value outside int gives nullopt.
    while (begin != end && *begin == ' ')
        ++begin;
    int number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || stop == begin)
        return std::nullopt;
    return number;
}

bool checkDialogButton(WindowHandle dialog, int id, unsigned check) noexcept {
    const WindowHandle item = getDialogItem(dialog, id);
    if (!isWindow(item))
        return false;
    sendMessage(item, button::msg::SetCheck, check, 0);
    return true;
}

unsigned isDialogButtonChecked(WindowHandle dialog, int id) noexcept {
    return static_cast<unsigned>(sendDialogItemMessage(dialog, id, button::msg::GetCheck));
}

bool checkRadioButton(WindowHandle dialog, int first, int last, int check) noexcept {
    // Ids that have no control are skipped by checkDialogButton, and an empty range does nothing.
    // The result is true either way.
    for (int id = first; id <= last; ++id)
        checkDialogButton(dialog, id, id == check ? button::kChecked : button::kUnchecked);
    return true;
}

bool initDialogFullScreen(WindowHandle dialog, std::uint32_t flags) noexcept {
    if (!isWindow(dialog))
        return false;
    if (flags & (shidif::SizeDialogFullScreen | shidif::FullScreenNoMenuBar)) {
        const Size screen = screenSize();
        // FullScreenNoMenuBar covers the whole screen. SizeDialogFullScreen and SizeDialog both
        // use the work area.
        moveWindow(dialog, (flags & shidif::FullScreenNoMenuBar) ? Rect{0, 0, screen.cx, screen.cy}
                                                                 : workArea());
    } else if (flags & shidif::SizeDialog) {
        moveWindow(dialog, workArea());
    }
    if (flags & shidif::DoneButton)
        setWindowLong(
            dialog, wl::ExStyle,
            getWindowLong(dialog, wl::ExStyle) | static_cast<std::intptr_t>(kCaptionOkButton));
    invalidateRect(dialog, nullptr, true);
    return true;
}

// A slot for the DialogProc's own data, owned by the dialog's state. Any previous value is
// released, and windows that are not dialogs ignore the call.
void setDialogState(WindowHandle dialog, std::unique_ptr<WindowState> state) noexcept {
    if (auto* dialogData = stateOf<DialogState>(dialog))
        dialogData->procedureState = std::move(state);
}

WindowState* dialogState(WindowHandle dialog) noexcept {
    const auto* dialogData = stateOf<DialogState>(dialog);
    return dialogData ? dialogData->procedureState.get() : nullptr;
}

}  // namespace zavro::ui
