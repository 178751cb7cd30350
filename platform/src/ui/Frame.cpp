#include "Metrics.h"
#include "WindowSystem.h"
#include "platform/ui/DeviceContext.h"

namespace zavro::ui::detail {

// The non-client part of a window: its border and, for captioned windows, the blue title strip.
void paintFrame(WindowObject& w) {
    w.frameDirty = false;
    DeviceContext dc = DeviceContext::forWindowFrame(w.handle);
    const Rect whole{0, 0, w.rect.width(), w.rect.height()};
    const Rect client = clientAreaOf(w);
    if ((w.style & style::Caption) == style::Caption) {
        const Rect strip{whole.left, whole.top, whole.right, client.top};
        const bool active = system().active == rootWindow(w.handle);
        dc.fillSolidRect(strip, sysColor(active ? color::ActiveCaption : color::InactiveCaption));
        FontSpec spec = Font::system().spec();
        spec.weight = fw::Bold;
        static const Font captionFont(spec);
        dc.selectFont(captionFont);
        dc.setTextColor(sysColor(color::CaptionText));
        dc.setBackgroundMode(BackgroundMode::Transparent);
        Rect text = strip;
        text.left += scaled(6);
        text.right -= scaled(6);
        dc.drawText(w.text, text, dt::SingleLine | dt::VCenter | dt::NoPrefix | dt::EndEllipsis);
    }
    if (client.left > 0) {
        const int index = (w.exStyle & exstyle::ClientEdge) && !(w.style & style::Border)
                              ? color::ButtonShadow
                              : color::WindowFrame;
        dc.frameRect(whole, Brush::system(index));
    }
}

}  // namespace zavro::ui::detail
