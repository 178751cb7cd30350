/*
 * Paints and runs a static control: a label, a filled or framed rectangle, an image, or an
 * owner-drawn area, chosen by the type bits of the window style. staticProc attaches per-window
 * state holding the font and image on Create and reaches it on each later message. It routes
 * painting to paint and font messages to handleFontMessage. Text and images change only through
 * messages that store them and invalidate the window, so the next Paint shows them.
 */
#include "platform/ui/Static.h"

#include "ControlSupport.h"
#include "platform/ui/Bitmap.h"

namespace zavro::ui::detail {

namespace {

namespace ss = staticctl::style;

// Per-window data attached on Create; image holds the handle the last SetImage or SetIcon gave,
// and is invalid until then.
struct StaticState final : WindowState {
    Font font;
    Bitmap image;
};

void paint(WindowHandle w, StaticState& state) {
    PaintScope paintScope(w);
    DeviceContext& dc = paintScope.dc();
    dc.selectFont(state.font);
    const auto styleBits = static_cast<std::uint32_t>(getWindowLong(w, wl::Style));
    const std::uint32_t type = styleBits & ss::TypeMask;
    Rect r = clientRect(w);
    // Owner draw hands the whole client rectangle to the notify target in a DrawItem record naming
    // the control's id and this dc. It returns before anything is filled, so the receiver paints
    // every pixel.
    if (type == ss::OwnerDraw) {
        DrawItemRecord record{odt::Static,
                              static_cast<std::uint32_t>(getControlId(w)),
                              0,
                              oda::DrawEntire,
                              0u,
                              w,
                              &dc,
                              r,
                              0};
        sendMessage(notifyTarget(w), msg::DrawItem, static_cast<WParam>(getControlId(w)),
                    toLParam(&record));
        return;
    }
    switch (type) {
        case ss::BlackRect:
        case ss::GrayRect:
        case ss::WhiteRect: {
            // Solid rectangle types fill with a system colour and skip the background brush
            // entirely.
            const Color c = type == ss::BlackRect  ? sysColor(color::WindowFrame)
                            : type == ss::GrayRect ? sysColor(color::ButtonShadow)
                                                   : sysColor(color::Window);
            dc.fillSolidRect(r, c);
            return;
        }
        default:
            break;
    }
    // Every other type first fills with the brush got through CtlColorStatic, with the system
    // Static brush passed in, so the frames, images and text below sit on it.
    const Brush background =
        controlBackground(w, dc, msg::CtlColorStatic, Brush::system(color::Static));
    dc.fillRect(r, background);
    switch (type) {
        case ss::BlackFrame:
        case ss::GrayFrame:
        case ss::WhiteFrame:
            dc.frameRect(r, Brush::system(type == ss::WhiteFrame  ? color::Window
                                          : type == ss::GrayFrame ? color::ButtonShadow
                                                                  : color::WindowFrame));
            return;
        case ss::Icon:
        case ss::Bitmap:
            if (state.image.valid()) {
                const Bitmap& b = state.image;
                // Icons are always centred, bitmaps only with CenterImage. For a 32 by 32 client
                // and a 16 by 16 bitmap the top-left lands at (8, 8); otherwise it is at (0, 0).
                const bool center = (styleBits & ss::CenterImage) || type == ss::Icon;
                dc.drawBitmap(
                    b, center ? Point{(r.width() - b.width()) / 2, (r.height() - b.height()) / 2}
                              : Point{0, 0});
            }
            return;
        default:
            break;
    }
    dc.setBackgroundMode(BackgroundMode::Transparent);
    std::uint32_t flags = (styleBits & ss::NoPrefix) ? dt::NoPrefix : 0;
    if (type == ss::Center)
        flags |= dt::Center | dt::WordBreak;
    else if (type == ss::Right)
        flags |= dt::Right | dt::WordBreak;
    else if (type == ss::Simple || type == ss::LeftNoWordWrap)
        flags |= dt::SingleLine;
    else
        flags |= dt::WordBreak;
    // CenterImage on a text type overrides the wrap choice: one line, centred vertically.
    if (styleBits & ss::CenterImage)
        flags = (flags & ~dt::WordBreak) | dt::SingleLine | dt::VCenter;
    dc.drawText(windowTextOf(w), r, flags);
}

LResult staticProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    auto* state = stateOf<StaticState>(w);
    if (message == msg::Create) {
        setWindowState(w, std::make_unique<StaticState>());
        return 0;
    }
    // Messages that arrive before Create has attached state fall through to default handling.
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    LResult result = 0;
    if (handleFontMessage(state->font, w, message, wParam, lParam, result))
        return result;
    switch (message) {
        case msg::Paint:
            paint(w, *state);
            return 0;
        case msg::EraseBackground:
            // Paint fills the whole client area, so erasing is reported done without drawing.
            return 1;
        case msg::GetDialogCode:
            return dlgc::Static;
        case msg::SetText:
            // The default procedure stores the text first; the repaint then reads it back through
            // windowTextOf.
            defWindowProc(w, message, wParam, lParam);
            invalidateRect(w, nullptr, true);
            return 1;
        case msg::Enable:
            invalidateRect(w, nullptr, true);
            return 0;
        case msg::LButtonDown:
            // Clicks and double clicks reach the parent only when the style has Notify.
            if (getWindowLong(w, wl::Style) & ss::Notify)
                notifyParent(w, staticctl::notify::Clicked);
            return 0;
        case msg::LButtonDoubleClick:
            if (getWindowLong(w, wl::Style) & ss::Notify)
                notifyParent(w, staticctl::notify::DoubleClicked);
            return 0;
        case staticctl::msg::SetImage:
        case staticctl::msg::SetIcon: {
            // SetIcon carries the handle in wParam and SetImage in lParam. Both store it in the
            // same slot and return the handle that was there before.
            const BitmapHandle old = state->image.handle();
            state->image = Bitmap::fromHandle(static_cast<BitmapHandle>(
                message == staticctl::msg::SetIcon ? static_cast<LParam>(wParam) : lParam));
            invalidateRect(w, nullptr, true);
            return static_cast<LResult>(old);
        }
        case staticctl::msg::GetImage:
        case staticctl::msg::GetIcon:
            return static_cast<LResult>(state->image.handle());
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

WindowProc staticWindowProc() {
    return staticProc;
}

}  // namespace zavro::ui::detail
