/*
 * Paints a window's non-client frame: for captioned windows the caption strip with its title and,
 * if the window asks for one, an "ok" button at the right end, then a one-pixel border where the
 * client area is inset. captionOkRect is also used by the pen input code to hit-test that button,
 * so painting and hit-testing stay in step.
 */
#include "Metrics.h"
#include "WindowSystem.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"

namespace zavro::ui::detail {

// Returns an empty rectangle unless the window has both the ok-button extended style and the full
// caption style. The button spans the strip's height less one, is 1.5 times as wide as that, and
// sits inside the right border. With client.top 25 it is 36 wide, from width-37 to width-1.
Rect captionOkRect(const WindowObject& w) {
    if (!(w.exStyle & kCaptionOkButton) || (w.style & style::Caption) != style::Caption)
        return {};
    const Rect client = clientAreaOf(w);
    const int height = client.top - 1;
    return {w.rect.width() - 1 - height * 3 / 2, 1, w.rect.width() - 1, client.top};
}

// The non-client part of a window: its border and, for captioned windows, the blue title strip.
void paintFrame(WindowObject& w) {
    w.frameDirty = false;
    DeviceContext dc = DeviceContext::forWindowFrame(w.handle);
    const Rect whole{0, 0, w.rect.width(), w.rect.height()};
    const Rect client = clientAreaOf(w);
    if ((w.style & style::Caption) == style::Caption) {
        const Rect strip{whole.left, whole.top, whole.right, client.top};
        // The strip uses the active colour only when this window's top-level root is the active
        // window.
        const bool active = system().active == rootWindow(w.handle);
        dc.fillSolidRect(strip, sysColor(active ? color::ActiveCaption : color::InactiveCaption));
        FontSpec spec = Font::system().spec();
        spec.weight = fw::Bold;
        // The bold caption font is built once, at the first painted caption.
        static const Font captionFont(spec);
        dc.selectFont(captionFont);
        dc.setTextColor(sysColor(color::CaptionText));
        dc.setBackgroundMode(BackgroundMode::Transparent);
        Rect text = strip;
        text.left += scaled(6);
        text.right -= scaled(6);
        const Rect ok = captionOkRect(w);
        if (!ok.empty()) {
            // The title stops short of the button so that an ellipsis appears before the button
            // instead of running under it.
            text.right = ok.left - scaled(4);
            Rect label = ok.inflate(-scaled(3), -scaled(4));
            dc.frameRect(label, Brush::solid(sysColor(color::CaptionText)));
            dc.drawText(u"ok", label, dt::SingleLine | dt::VCenter | dt::Center | dt::NoPrefix);
        }
        dc.drawText(w.text, text, dt::SingleLine | dt::VCenter | dt::NoPrefix | dt::EndEllipsis);
    }
    // The border is drawn only when the client area is inset. A client edge without the Border
    // style uses the button-shadow colour.
    if (client.left > 0) {
        const int index = (w.exStyle & exstyle::ClientEdge) && !(w.style & style::Border)
                              ? color::ButtonShadow
                              : color::WindowFrame;
        dc.frameRect(whole, Brush::system(index));
    }
}

}  // namespace zavro::ui::detail
