/*
 * Implements the window procedure for button controls: push, default push and owner-drawn buttons,
 * check boxes (two- and three-state), radio buttons and group boxes, told apart by the type bits
 * of the window style. Each window gets a ButtonState on create, which holds its font, check
 * value, a visual "pushed" flag and a "tracking" flag for a mouse press that holds capture. Mouse
 * and Space key input update these flags and repaint. A completed press goes through click, which
 * applies the automatic check or radio behaviour and then notifies the parent. Painting branches
 * on the type: owner-draw hands a DrawItem record to the notify target, push buttons use
 * paintPush, group boxes draw a frame and label, and the rest draw a mark box beside wrapped or
 * single-line text.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cairo.h>

#include "../Metrics.h"
#include "ControlSupport.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::detail {

namespace {

namespace bs = button::style;

// check holds the value reported by GetCheck (the mark painted for check boxes and radio buttons);
// pushed drives the pressed look and is set by mouse, Space and SetState; tracking is true only
// between a left press and its release or loss of capture.
struct ButtonState final : WindowState {
    Font font;
    unsigned check = button::kUnchecked;
    bool pushed = false;
    bool tracking = false;
    Bitmap image;
};

// The style's type bits pick the kind of button, so SetStyle changes how the next paint and click
// behave.
std::uint32_t typeOf(WindowHandle w) {
    return static_cast<std::uint32_t>(getWindowLong(w, wl::Style)) & bs::TypeMask;
}

bool isRadio(std::uint32_t type) {
    return type == bs::RadioButton || type == bs::AutoRadioButton;
}

bool isCheck(std::uint32_t type) {
    return type == bs::CheckBox || type == bs::AutoCheckBox || type == bs::ThreeState ||
           type == bs::AutoThreeState;
}

bool isPush(std::uint32_t type) {
    return type == bs::PushButton || type == bs::DefPushButton || type == bs::OwnerDraw;
}

// The face is highlighted while pressed. Default push buttons get a second frame one pixel inside
// the first. An image replaces the text and is centred: an 80x24 rect with a 16x16 bitmap draws it
// at offset (32, 4).
void paintPush(WindowHandle w, ButtonState& state, DeviceContext& dc, const Rect& r) {
    const bool def = typeOf(w) == bs::DefPushButton;
    const bool pressed = state.pushed || (state.check & button::kPushed);
    dc.fillSolidRect(r, sysColor(pressed ? color::Highlight : color::ButtonFace));
    dc.frameRect(r, Brush::solid(0));
    if (def)
        dc.frameRect(r.inflate(-1, -1), Brush::solid(0));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColor(sysColor(!isEnabled(w) ? color::GrayText
                             : pressed     ? color::HighlightText
                                           : color::ButtonText));
    if (state.image.valid()) {
        dc.drawBitmap(state.image, {r.left + (r.width() - state.image.width()) / 2,
                                    r.top + (r.height() - state.image.height()) / 2});
    } else {
        Rect text = r.inflate(-2, -2);
        dc.drawText(windowTextOf(w), text, dt::Center | dt::VCenter | dt::SingleLine);
    }
    if (getFocus() == w)
        dc.drawFocusRect(r.inflate(-3, -3));
}

// box is the square chosen by paint. Radio buttons draw a circle with an inner dot for the checked
// value only. Check boxes draw a filled square and a three-point tick for any non-unchecked value,
// greyed when indeterminate. For a 13-pixel box: u = 1, the dot inset is 4, and the pen is 2
// pixels wide.
void paintMark(WindowHandle w, ButtonState& state, DeviceContext& dc, const Rect& box,
               std::uint32_t type) {
    const bool enabled = isEnabled(w);
    const Color ink = sysColor(enabled ? color::WindowText : color::GrayText);
    dc.selectPen(Pen::solid(ink));
    if (isRadio(type)) {
        dc.selectBrush(Brush::solid(sysColor(state.pushed ? color::ButtonFace : color::Window)));
        dc.ellipse(box);
        if (state.check == button::kChecked) {
            const int inset = box.width() / 4 + 1;
            dc.selectPen(Pen::null());
            dc.selectBrush(Brush::solid(ink));
            dc.ellipse(box.inflate(-inset, -inset));
        }
        return;
    }
    dc.fillSolidRect(box, sysColor(state.pushed                            ? color::ButtonFace
                                   : state.check == button::kIndeterminate ? color::Light3d
                                                                           : color::Window));
    dc.frameRect(box, Brush::solid(ink));
    if (state.check != button::kUnchecked) {
        const int u = std::max(1, box.width() / 8);
        const Point tick[] = {{box.left + 2 * u, box.top + box.height() / 2},
                              {box.left + box.width() * 2 / 5, box.bottom - 3 * u},
                              {box.right - 2 * u, box.top + 2 * u}};
        dc.selectPen(
            Pen::solid(state.check == button::kIndeterminate ? sysColor(color::GrayText) : ink,
                       std::max(2, u + 1)));
        cairo_set_line_cap(dc.cairo(), CAIRO_LINE_CAP_ROUND);
        dc.moveTo(tick[0]);
        dc.lineTo(tick[1]);
        dc.lineTo(tick[2]);
    }
}

// PaintScope brackets the paint and supplies the device context; the font is selected before any
// branch so owner-draw code receives it too.
void paint(WindowHandle w, ButtonState& state) {
    PaintScope paintScope(w);
    DeviceContext& dc = paintScope.dc();
    dc.selectFont(state.font);
    const Rect r = clientRect(w);
    const std::uint32_t type = typeOf(w);
    if (type == bs::OwnerDraw) {
        // The record carries the control id, the whole-item action and state bits built from
        // pushed, focus and enabled; the dc pointer stays valid only during this synchronous
        // sendMessage.
        DrawItemRecord record{odt::Button,
                              static_cast<std::uint32_t>(getControlId(w)),
                              0,
                              oda::DrawEntire,
                              (state.pushed ? ods::Selected : 0u) |
                                  (getFocus() == w ? ods::Focus : 0u) |
                                  (isEnabled(w) ? 0u : ods::Disabled),
                              w,
                              &dc,
                              r,
                              0};
        sendMessage(notifyTarget(w), msg::DrawItem, static_cast<WParam>(getControlId(w)),
                    toLParam(&record));
        return;
    }
    if (isPush(type)) {
        paintPush(w, state, dc, r);
        return;
    }
    const Brush background =
        controlBackground(w, dc, msg::CtlColorStatic, Brush::system(color::Static));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    // lineY is half the font height, so the frame's top edge runs through the middle of the label.
    // The label is measured first and that rect, widened by two scaled pixels on each side, is
    // filled with the background to cut a gap in the frame before the text is drawn.
    if (type == bs::GroupBox) {
        // Only the frame and the label: the controls inside show through.
        const int lineY = state.font.metrics().height / 2;
        dc.frameRect({r.left, r.top + lineY, r.right, r.bottom}, Brush::system(color::WindowFrame));
        const WString& text = windowTextOf(w);
        if (!text.empty()) {
            Rect label{r.left + scaled(6), r.top, r.right - scaled(6), r.top + 2 * lineY + 1};
            Rect measured = label;
            dc.drawText(text, measured, dt::SingleLine | dt::CalcRect);
            dc.fillRect(measured.inflate(scaled(2), 0), background);
            dc.drawText(text, label, dt::SingleLine | dt::VCenter);
        }
        return;
    }
    dc.fillRect(r, background);
    // The mark is at most 13 scaled pixels, and two pixels shorter than the client when the
    // control is lower than that.
    const int size = std::min(r.height() - 2, scaled(13));
    const bool leftText = (getWindowLong(w, wl::Style) & bs::LeftText) != 0;
    const int top = r.top + (r.height() - size) / 2;
    // LeftText moves the box to the right edge and the text to its left, with a four-scaled-pixel
    // gap either way.
    const Rect box = leftText ? Rect::fromSize(r.right - size - 1, top, size, size)
                              : Rect::fromSize(r.left + 1, top, size, size);
    paintMark(w, state, dc, box, type);
    Rect text = leftText ? Rect{r.left, r.top, box.left - scaled(4), r.bottom}
                         : Rect{box.right + scaled(4), r.top, r.right, r.bottom};
    const bool multiLine = (getWindowLong(w, wl::Style) & bs::MultiLine) != 0;
    const std::uint32_t lines = multiLine ? dt::WordBreak : dt::SingleLine;
    if (multiLine) {
        // Wrapped lines are centred as a block, as one line is.
        Rect measured = text;
        dc.drawText(windowTextOf(w), measured, lines | dt::CalcRect);
        const int height = std::min(measured.height(), text.height());
        text.top += (text.height() - height) / 2;
        text.bottom = text.top + height;
        dc.drawText(windowTextOf(w), text, lines);
    } else {
        dc.drawText(windowTextOf(w), text, dt::SingleLine | dt::VCenter);
    }
    // The focus rectangle hugs the measured text rather than the whole text area, centred
    // vertically in it the same way, and is one pixel wider on each side.
    if (getFocus() == w) {
        Rect focus = text;
        dc.drawText(windowTextOf(w), focus, lines | dt::CalcRect);
        const int height = focus.height();
        focus.top = text.top + (text.height() - height) / 2;
        focus.bottom = focus.top + height;
        dc.drawFocusRect(focus.inflate(1, 0));
    }
}

// An unchanged value causes no repaint; every check change, whether from clicks or SetCheck
// messages, passes through here.
void setCheck(WindowHandle w, ButtonState& state, unsigned check) {
    if (state.check == check)
        return;
    state.check = check;
    invalidateRect(w, nullptr, false);
}

// Auto radio buttons clear the other auto radio buttons of their group.
void checkInGroup(WindowHandle w) {
    const WindowHandle parent = getParent(w);
    const auto siblings = childWindows(parent);
    auto at = std::find(siblings.begin(), siblings.end(), w);
    if (at == siblings.end())
        return;
    // The group runs from the nearest sibling at or before w that has the Group style, up to but
    // not including the next Group sibling after w. With siblings A(Group), B, C, D(Group) and w =
    // C, the range is A..C. Changes go through SetCheck messages so each button's own state is
    // updated; w is checked last.
    auto first = at;
    while (first != siblings.begin() && !(getWindowLong(*first, wl::Style) & style::Group))
        --first;
    auto last = at + 1;
    while (last != siblings.end() && !(getWindowLong(*last, wl::Style) & style::Group))
        ++last;
    for (auto it = first; it != last; ++it) {
        if (*it != w && typeOf(*it) == bs::AutoRadioButton)
            sendMessage(*it, button::msg::SetCheck, button::kUnchecked, 0);
    }
    sendMessage(w, button::msg::SetCheck, button::kChecked, 0);
}

// AutoThreeState cycles check through its three values by adding one modulo three. Non-auto types
// keep their check value, but every type still sends Clicked to the parent.
void click(WindowHandle w, ButtonState& state) {
    const std::uint32_t type = typeOf(w);
    if (type == bs::AutoCheckBox)
        setCheck(w, state, state.check == button::kChecked ? button::kUnchecked : button::kChecked);
    else if (type == bs::AutoThreeState)
        setCheck(w, state, (state.check + 1) % 3);
    else if (type == bs::AutoRadioButton)
        checkInGroup(w);
    notifyParent(w, button::notify::Clicked);
}

// State is looked up before Create because Create is what installs it; any message arriving
// without state goes to the default procedure. Group boxes get the Transparent extended style at
// creation.
LResult buttonProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    auto* state = stateOf<ButtonState>(w);
    if (message == msg::Create) {
        setWindowState(w, std::make_unique<ButtonState>());
        if (typeOf(w) == bs::GroupBox)
            setWindowLong(w, wl::ExStyle, getWindowLong(w, wl::ExStyle) | exstyle::Transparent);
        return 0;
    }
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    LResult result = 0;
    // Font get/set messages are handled by the shared helper before the switch.
    if (handleFontMessage(state->font, w, message, wParam, lParam, result))
        return result;
    const std::uint32_t type = typeOf(w);
    switch (message) {
        case msg::Paint:
            paint(w, *state);
            return 0;
        // Returning 1 leaves all background drawing to paint.
        case msg::EraseBackground:
            return 1;
        case msg::GetDialogCode:
            if (type == bs::GroupBox)
                return dlgc::Static;
            if (type == bs::DefPushButton)
                return dlgc::Button | dlgc::DefPushButton;
            if (type == bs::PushButton)
                return dlgc::Button | dlgc::UndefPushButton;
            if (isRadio(type))
                return dlgc::Button | dlgc::RadioButton;
            return dlgc::Button;
        // A press takes focus and mouse capture and starts tracking; group boxes ignore clicks.
        case msg::LButtonDown:
        case msg::LButtonDoubleClick:
            if (type == bs::GroupBox)
                return 0;
            setFocus(w);
            setCapture(w);
            state->tracking = true;
            state->pushed = true;
            invalidateRect(w, nullptr, false);
            return 0;
        // While tracking, pushed follows whether the pointer is over the client area, so dragging
        // off releases the look without ending the press.
        case msg::MouseMove:
            if (state->tracking) {
                const bool inside = clientRect(w).contains(pointFromLParam(lParam));
                if (inside != state->pushed) {
                    state->pushed = inside;
                    invalidateRect(w, nullptr, false);
                }
            }
            return 0;
        // Release ends tracking and frees capture; the click fires only when the pointer is
        // released over the button.
        case msg::LButtonUp:
            if (state->tracking) {
                const bool inside = clientRect(w).contains(pointFromLParam(lParam));
                state->tracking = false;
                state->pushed = false;
                releaseCapture();
                invalidateRect(w, nullptr, false);
                if (inside)
                    click(w, *state);
            }
            return 0;
        // Losing capture any other way cancels the press without a click.
        case msg::CaptureChanged:
            if (state->tracking) {
                state->tracking = false;
                state->pushed = false;
                invalidateRect(w, nullptr, false);
            }
            return 0;
        case msg::KeyDown:
            if (wParam == vk::Space && type != bs::GroupBox) {
                state->pushed = true;
                invalidateRect(w, nullptr, false);
            }
            return 0;
        case msg::KeyUp:
            // Only a Space release with pushed still set clicks, so losing focus between press and
            // release (which clears pushed) cancels it.
            if (wParam == vk::Space && state->pushed) {
                state->pushed = false;
                invalidateRect(w, nullptr, false);
                click(w, *state);
            }
            return 0;
        case msg::SetFocus:
        case msg::KillFocus:
            if (message == msg::KillFocus && state->pushed) {
                state->pushed = false;
            }
            invalidateRect(w, nullptr, false);
            // With the Notify style the parent hears about focus changes; both cases repaint for
            // the focus rectangle.
            if (getWindowLong(w, wl::Style) & bs::Notify)
                notifyParent(w, message == msg::SetFocus ? button::notify::SetFocus
                                                         : button::notify::KillFocus);
            return 0;
        case msg::Enable:
            invalidateRect(w, nullptr, false);
            return 0;
        case msg::SetText:
            defWindowProc(w, message, wParam, lParam);
            // Erasing repaint after the default procedure stores the new text.
            invalidateRect(w, nullptr, true);
            return 1;
        case button::msg::GetCheck:
            // Push buttons and group boxes always report 0.
            return isCheck(type) || isRadio(type) ? state->check : 0;
        case button::msg::SetCheck:
            // Three-state types take wParam modulo 3 (4 becomes 1); two-state types map any
            // nonzero wParam to checked. Other types ignore the message.
            if (isCheck(type) || isRadio(type))
                setCheck(w, *state,
                         type == bs::ThreeState || type == bs::AutoThreeState
                             ? static_cast<unsigned>(wParam) % 3
                             : (wParam ? button::kChecked : button::kUnchecked));
            return 0;
        case button::msg::GetState:
            // Combines the check value with the pushed and focus bits.
            return state->check | (state->pushed ? button::kPushed : 0) |
                   (getFocus() == w ? button::kFocus : 0);
        case button::msg::SetState:
            state->pushed = wParam != 0;
            invalidateRect(w, nullptr, false);
            return 0;
        case button::msg::SetStyle: {
            const auto old = static_cast<std::uint32_t>(getWindowLong(w, wl::Style));
            // Only the low 16 style bits are replaced: old 0x50010000 with wParam 0x0002 becomes
            // 0x50010002. A nonzero lParam requests an erasing repaint.
            setWindowLong(w, wl::Style,
                          static_cast<std::intptr_t>((old & ~0xFFFFu) | (wParam & 0xFFFF)));
            if (lParam)
                invalidateRect(w, nullptr, true);
            return 0;
        }
        case button::msg::Click:
            // Programmatic clicks skip the pressed look and are dropped for disabled buttons.
            if (isEnabled(w))
                click(w, *state);
            return 0;
        case button::msg::SetImage: {
            // Returns the previous handle after the new one is installed.
            const BitmapHandle old = state->image.handle();
            state->image = Bitmap::fromHandle(static_cast<BitmapHandle>(lParam));
            invalidateRect(w, nullptr, true);
            return static_cast<LResult>(old);
        }
        case button::msg::GetImage:
            return static_cast<LResult>(state->image.handle());
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

// Exposes the procedure; buttonProc itself stays internal to this file.
WindowProc buttonWindowProc() {
    return buttonProc;
}

}  // namespace zavro::ui::detail
