/*
 * Implements a window class that draws its caption as underlined link text and opens its target
 * when a press and the following release both land on the caption text. A WebLinkState is created
 * on the create message and attached to the window; every later message finds it through stateOf,
 * and messages that arrive before it exists go to the default procedure. The standard text
 * messages read and write the caption, and the weblink messages read and write the target, each
 * cut to its maximum length. A press captures the mouse and switches to the pressed colour; a
 * release or loss of capture clears that state.
 */
#include <algorithm>

#include "SupportClasses.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Window.h"
#include "support/Links.h"
#include "support/WindowClasses.h"

namespace zavro::support::detail {

namespace {

using namespace ui;

// pressed holds from a press on the caption until release or loss of capture. It selects the red
// text colour in paint.
struct WebLinkState final : WindowState {
    WString target;
    WString caption;
    Font font;
    bool pressed = false;
};

// Where the caption is drawn: from the top left, as wide and high as its text.
Rect captionRect(WindowHandle w, const WebLinkState& s) {
    // A scratch bitmap supplies a device context for measuring, so the rectangle can be worked out
    // outside of painting, as the mouse handlers do.
    const Bitmap scratch = Bitmap::create(1, 1);
    DeviceContext dc(scratch);
    dc.selectFont(s.font);
    Rect r = clientRect(w);
    // CalcRect makes drawText shrink r to the size of the text instead of drawing it. The
    // intersect then clips a caption wider or taller than the client area.
    dc.drawText(s.caption, r, dt::SingleLine | dt::NoPrefix | dt::CalcRect);
    return r.intersect(clientRect(w));
}

void paint(WindowHandle w, const WebLinkState& s) {
    PaintScope paintScope(w);
    DeviceContext& dc = paintScope.dc();
    dc.fillRect(clientRect(w), Brush::system(color::Static));
    // The underline goes on a copy of the font spec, so s.font stays as set by SetFont.
    FontSpec spec = s.font.spec();
    spec.underline = true;
    dc.selectFont(Font(spec));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColor(s.pressed ? rgb(200, 0, 0) : rgb(0, 0, 238));
    Rect r = clientRect(w);
    dc.drawText(s.caption, r, dt::SingleLine | dt::NoPrefix);
}

LResult webLinkProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    auto* s = stateOf<WebLinkState>(w);
    if (message == msg::Create) {
        auto state = std::make_unique<WebLinkState>();
        const auto* record = fromLParam<CreateRecord>(lParam);
        // With no create text the caption stays empty.
        if (record && record->text)
            state->caption = WString(record->text).substr(0, weblink::kMaxCaption);
        setWindowState(w, std::move(state));
        return 0;
    }
    if (!s)
        return defWindowProc(w, message, wParam, lParam);
    switch (message) {
        case msg::Paint:
            paint(w, *s);
            return 0;
        case msg::EraseBackground:
            // Reports the background as erased, because paint fills the whole client area itself.
            return 1;
        case msg::SetText: {
            const auto* text = fromLParam<const char16_t>(lParam);
            s->caption = text ? WString(text).substr(0, weblink::kMaxCaption) : WString();
            invalidateRect(w, nullptr, true);
            return 1;
        }
        case msg::GetText: {
            auto* buffer = fromLParam<char16_t>(lParam);
            if (!buffer || wParam == 0)
                return 0;
            // wParam is the buffer size in characters, terminator included. Asking for a
            // 21-character text with wParam 8 copies 7 characters and returns 7.
            const std::size_t count = std::min<std::size_t>(s->caption.size(), wParam - 1);
            std::copy_n(s->caption.begin(), count, buffer);
            buffer[count] = u'\0';
            return static_cast<LResult>(count);
        }
        case msg::GetTextLength:
            return static_cast<LResult>(s->caption.size());
        case weblink::SetTarget: {
            const auto* text = fromLParam<const char16_t>(lParam);
            s->target = text ? WString(text).substr(0, weblink::kMaxTarget) : WString();
            invalidateRect(w, nullptr, true);
            return 1;
        }
        case weblink::GetTarget: {
            auto* buffer = fromLParam<char16_t>(lParam);
            if (!buffer || wParam == 0)
                return 0;
            const std::size_t count = std::min<std::size_t>(s->target.size(), wParam - 1);
            std::copy_n(s->target.begin(), count, buffer);
            buffer[count] = u'\0';
            invalidateRect(w, nullptr, true);
            return static_cast<LResult>(count);
        }
        case msg::SetFont:
            // wParam 0 selects the system font. A nonzero lParam asks for a redraw.
            s->font = wParam ? Font::fromHandle(static_cast<FontHandle>(wParam)) : Font::system();
            if (lParam)
                invalidateRect(w, nullptr, true);
            return 0;
        case msg::GetFont:
            return static_cast<LResult>(s->font.handle());
        case msg::LButtonDown:
            // Only a press on the caption text, not anywhere in the client area, starts a click.
            if (captionRect(w, *s).contains(pointFromLParam(lParam))) {
                s->pressed = true;
                setCapture(w);
                invalidateRect(w, nullptr, true);
            }
            return 0;
        case msg::LButtonUp:
            if (s->pressed) {
                s->pressed = false;
                releaseCapture();
                invalidateRect(w, nullptr, true);
                // Capture is released before the test, and the link opens only if the release is
                // still over the caption. A press that slides off is therefore cancelled.
                if (captionRect(w, *s).contains(pointFromLParam(lParam)))
                    openLink(s->target);
            }
            return 0;
        // Losing capture to another window cancels a press without opening anything.
        case msg::CaptureChanged:
            if (s->pressed) {
                s->pressed = false;
                invalidateRect(w, nullptr, true);
            }
            return 0;
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

ui::WindowProc webLinkWindowProc() {
    return webLinkProc;
}

}  // namespace zavro::support::detail
