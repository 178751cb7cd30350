/*
 * Draws through a cairo context and one reused Pango layout, keeping a selected pen, brush, font,
 * text and background colours, a background mode and a current position. Screen contexts are
 * clipped to the window's visible region, mark that area dirty on the screen and move the origin
 * to the window. Bitmap contexts draw straight into the bitmap's surface. Every text call
 * reconfigures the shared layout through layoutFor, so a layout is valid only until the next text
 * call. PaintScope takes the window's pending update region, clips to it, and sends an erase
 * message when one was requested.
 */
#include "platform/ui/DeviceContext.h"

#include <algorithm>
#include <cairo.h>
#include <pango/pangocairo.h>

#include "WindowSystem.h"
#include "platform/text/Utf.h"
#include "platform/ui/Messages.h"

namespace zavro::ui {

namespace {

// All rectangles are added to one path and clipped at once, which intersects with any clip already
// in place. A region with no rectangles clips to an empty path, so nothing drawn afterwards shows.
void clipToRegion(cairo_t* cr, const cairo_region_t* region) {
    const int count = cairo_region_num_rectangles(region);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
}

// UTF-8 byte offsets of each UTF-16 unit's character start, plus the end.
std::vector<int> byteOffsets(WStringView text) {
    // Worked example for u"aé" followed by one surrogate pair: offsets are 0, 1, 3, 3, 7. 'a'
    // takes 1 byte, 'é' takes 2, and both units of the pair start at 3 and share its 4 bytes.
    std::vector<int> offsets(text.size() + 1, 0);
    int bytes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        offsets[i] = bytes;
        const char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The trailing unit repeats the pair's start offset. characterEnds relies on this
            // repeat to find pairs.
            offsets[++i] = bytes;
            bytes += 4;
        } else {
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    offsets[text.size()] = bytes;
    return offsets;
}

}  // namespace

// The context takes ownership of the cairo context, which the destructor flushes and destroys.
// Font options are applied to the layout's Pango context, and pango_layout_context_changed makes
// the layout use them.
DeviceContext::DeviceContext(cairo_t* cairo, Rect clipBox) : m_cairo(cairo), m_clipBox(clipBox) {
    m_layout = pango_cairo_create_layout(m_cairo);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(pango_layout_get_context(m_layout), options);
    pango_layout_context_changed(m_layout);
    cairo_font_options_destroy(options);
}

namespace {

// A context drawing on the screen where the window shows (its client area, or with `frame` the
// whole window), with the origin at the area's top-left corner.
std::pair<cairo_t*, Rect> screenContext(WindowHandle window, bool frame) {
    auto& s = detail::system();
    cairo_t* cr = cairo_create(s.screenSurface());
    const detail::WindowObject* w = detail::windowObject(window);
    // A missing or hidden window gets a zero-size clip and an empty clip box, so drawing through
    // it has no effect.
    if (!w || !detail::isShown(*w)) {
        cairo_rectangle(cr, 0, 0, 0, 0);
        cairo_clip(cr);
        return {cr, {}};
    }
    const detail::Region region = detail::visibleRegion(*w, frame);
    clipToRegion(cr, region.get());
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(region.get(), &extents);
    // The whole extent of the visible region is flagged on the screen surface before any drawing
    // happens.
    s.markScreenDirty(detail::toRect(extents));
    const Point origin = frame ? Point{detail::screenRectOf(*w).left, detail::screenRectOf(*w).top}
                               : detail::clientOriginOnScreen(*w);
    cairo_translate(cr, origin.x, origin.y);
    // The clip box is the region's extent in local coordinates. Extents at (110,60) sized 50x40
    // with origin (100,50) give (10,10)-(60,50).
    return {cr, detail::toRect(extents).offset(-origin.x, -origin.y)};
}

}  // namespace

DeviceContext DeviceContext::forWindow(WindowHandle window) {
    const auto [cr, clip] = screenContext(window, false);
    return DeviceContext(cr, clip);
}

DeviceContext DeviceContext::forWindowFrame(WindowHandle window) {
    const auto [cr, clip] = screenContext(window, true);
    return DeviceContext(cr, clip);
}

// The clip box covers the whole bitmap.
DeviceContext::DeviceContext(const Bitmap& target)
    : DeviceContext(cairo_create(target.surface()), {0, 0, target.width(), target.height()}) {}

// The cairo context and layout move over and are nulled in the source, so only one destructor
// releases them.
DeviceContext::DeviceContext(DeviceContext&& other) noexcept
    : m_cairo(std::exchange(other.m_cairo, nullptr)),
      m_layout(std::exchange(other.m_layout, nullptr)),
      m_pen(other.m_pen),
      m_brush(other.m_brush),
      m_font(other.m_font),
      m_textColor(other.m_textColor),
      m_backgroundColor(other.m_backgroundColor),
      m_backgroundMode(other.m_backgroundMode),
      m_position(other.m_position),
      m_clipBox(other.m_clipBox) {}

// Flushing before destroying makes the drawing reach the target's memory, where Bitmap pixel reads
// and the screen surface see it.
DeviceContext::~DeviceContext() {
    if (m_layout)
        g_object_unref(m_layout);
    if (m_cairo) {
        cairo_surface_flush(cairo_get_target(m_cairo));
        cairo_destroy(m_cairo);
    }
}

// Each select and set call returns the previous value so callers can restore it, as drawFocusRect
// does with the pen.
Pen DeviceContext::selectPen(const Pen& pen) noexcept {
    return std::exchange(m_pen, pen);
}

Brush DeviceContext::selectBrush(const Brush& brush) noexcept {
    return std::exchange(m_brush, brush);
}

Font DeviceContext::selectFont(const Font& font) {
    return std::exchange(m_font, font);
}

Color DeviceContext::setTextColor(Color color) noexcept {
    return std::exchange(m_textColor, color);
}

Color DeviceContext::setBackgroundColor(Color color) noexcept {
    return std::exchange(m_backgroundColor, color);
}

BackgroundMode DeviceContext::setBackgroundMode(BackgroundMode mode) noexcept {
    return std::exchange(m_backgroundMode, mode);
}

// Only the RGB channels are used, scaled from 0..255 to 0..1; the source is always opaque.
void DeviceContext::setSource(Color color) noexcept {
    cairo_set_source_rgb(m_cairo, redOf(color) / 255.0, greenOf(color) / 255.0,
                         blueOf(color) / 255.0);
}

// A pen width of 0 or less strokes as 1 pixel. Antialiasing is turned off for crisp lines. Dash
// draws 2 pixels on, then 2 off.
void DeviceContext::applyPen() noexcept {
    setSource(m_pen.color);
    cairo_set_line_width(m_cairo, std::max(1, m_pen.width));
    cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_NONE);
    if (m_pen.style == PenStyle::Dash) {
        const double dashes[] = {2.0, 2.0};
        cairo_set_dash(m_cairo, dashes, 2, 0);
    } else {
        cairo_set_dash(m_cairo, nullptr, 0, 0);
    }
}

// A hollow brush or an empty rectangle draws nothing.
void DeviceContext::fillRect(const Rect& rect, const Brush& brush) noexcept {
    if (brush.hollow || rect.empty())
        return;
    fillSolidRect(rect, brush.color);
}

void DeviceContext::fillSolidRect(const Rect& rect, Color color) noexcept {
    if (rect.empty())
        return;
    setSource(color);
    cairo_rectangle(m_cairo, rect.left, rect.top, rect.width(), rect.height());
    cairo_fill(m_cairo);
}

// The outline is inset by half the pen width so the stroke stays inside rect. With width 3 and
// rect 0..10, the path runs 1.5..8.5 and the stroke covers 0..10.
void DeviceContext::rectangle(const Rect& rect) noexcept {
    fillRect(rect, m_brush);
    if (m_pen.style == PenStyle::Null || rect.empty())
        return;
    applyPen();
    const double half = std::max(1, m_pen.width) / 2.0;
    cairo_rectangle(m_cairo, rect.left + half, rect.top + half, rect.width() - 2 * half,
                    rect.height() - 2 * half);
    cairo_stroke(m_cairo);
}

// The +0.5 offset places a 1-pixel line on pixel centres, so exactly the outer ring of pixels is
// painted.
void DeviceContext::frameRect(const Rect& rect, const Brush& brush) noexcept {
    if (brush.hollow || rect.empty())
        return;
    setSource(brush.color);
    cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(m_cairo, 1);
    cairo_rectangle(m_cairo, rect.left + 0.5, rect.top + 0.5, rect.width() - 1, rect.height() - 1);
    cairo_stroke(m_cairo);
}

// DIFFERENCE with white inverts what lies beneath, so drawing the same focus rect twice restores
// the original pixels. The operator, dash and pen are put back afterwards.
void DeviceContext::drawFocusRect(const Rect& rect) noexcept {
    const Pen old = selectPen({PenStyle::Dash, 1, 0});
    applyPen();
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(m_cairo, 1, 1, 1);
    cairo_rectangle(m_cairo, rect.left + 0.5, rect.top + 0.5, rect.width() - 1, rect.height() - 1);
    cairo_stroke(m_cairo);
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
    cairo_set_dash(m_cairo, nullptr, 0, 0);
    selectPen(old);
}

// Unlike fillRect, no empty test is done. Inverting the same rect twice restores it.
void DeviceContext::invertRect(const Rect& rect) noexcept {
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(m_cairo, 1, 1, 1);
    cairo_rectangle(m_cairo, rect.left, rect.top, rect.width(), rect.height());
    cairo_fill(m_cairo);
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
}

// The unit circle is built under a scaled transform that is restored before stroking, so the pen
// width is not stretched with the ellipse. Curves are stroked with antialiasing.
void DeviceContext::ellipse(const Rect& rect) noexcept {
    if (rect.empty())
        return;
    cairo_save(m_cairo);
    cairo_translate(m_cairo, rect.left + rect.width() / 2.0, rect.top + rect.height() / 2.0);
    cairo_scale(m_cairo, rect.width() / 2.0, rect.height() / 2.0);
    cairo_arc(m_cairo, 0, 0, 1, 0, 2 * G_PI);
    cairo_restore(m_cairo);
    if (!m_brush.hollow) {
        setSource(m_brush.color);
        cairo_fill_preserve(m_cairo);
    }
    if (m_pen.style != PenStyle::Null) {
        applyPen();
        cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_DEFAULT);
        cairo_stroke(m_cairo);
    }
    cairo_new_path(m_cairo);
}

// Vertices are offset to pixel centres and the path is closed. The fill keeps the path for the
// stroke, and new_path clears it so later calls start clean.
void DeviceContext::polygon(std::span<const Point> points) noexcept {
    if (points.empty())
        return;
    cairo_move_to(m_cairo, points[0].x + 0.5, points[0].y + 0.5);
    for (const Point& p : points.subspan(1))
        cairo_line_to(m_cairo, p.x + 0.5, p.y + 0.5);
    cairo_close_path(m_cairo);
    if (!m_brush.hollow) {
        setSource(m_brush.color);
        cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_DEFAULT);
        cairo_fill_preserve(m_cairo);
    }
    if (m_pen.style != PenStyle::Null) {
        applyPen();
        cairo_stroke(m_cairo);
    }
    cairo_new_path(m_cairo);
}

void DeviceContext::moveTo(Point point) noexcept {
    m_position = point;
}

// The current position moves even when nothing is drawn. Worked span: from x=2 to 5 fills 2..4;
// from 5 to 2 gives {3,6} and fills 3..5, so the end point is excluded in both directions. The pen
// width extends right of vertical lines and below horizontal ones.
void DeviceContext::lineTo(Point point) noexcept {
    const Point from = std::exchange(m_position, point);
    if (m_pen.style == PenStyle::Null || from == point)
        return;
    applyPen();
    const int pw = std::max(1, m_pen.width);
    // The end point is left out, as the platform does; straight lines fill whole pixels.
    auto span = [](int a, int b) { return b > a ? std::pair{a, b} : std::pair{b + 1, a + 1}; };
    if (from.y == point.y) {
        const auto [left, right] = span(from.x, point.x);
        cairo_rectangle(m_cairo, left, from.y, right - left, pw);
        cairo_fill(m_cairo);
    } else if (from.x == point.x) {
        const auto [top, bottom] = span(from.y, point.y);
        cairo_rectangle(m_cairo, from.x, top, pw, bottom - top);
        cairo_fill(m_cairo);
    } else {
        cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_DEFAULT);
        cairo_move_to(m_cairo, from.x + 0.5, from.y + 0.5);
        cairo_line_to(m_cairo, point.x + 0.5, point.y + 0.5);
        cairo_stroke(m_cairo);
    }
}

void DeviceContext::polyline(std::span<const Point> points) noexcept {
    if (points.empty())
        return;
    moveTo(points[0]);
    for (const Point& p : points.subspan(1))
        lineTo(p);
}

// A 1x1 fill using the given colour, independent of the selected pen and brush.
void DeviceContext::setPixel(Point point, Color color) noexcept {
    fillSolidRect({point.x, point.y, point.x + 1, point.y + 1}, color);
}

// With prefix, '&' hides itself and marks the next character as the mnemonic, while "&&" shows a
// single '&'. "&File" shows "File" with mnemonic 0. A trailing '&' is kept, and the last mnemonic
// wins. A width of 0 or less means unlimited layout width.
PangoLayout* DeviceContext::layoutFor(WStringView text, bool prefix, int width,
                                      std::uint32_t flags) {
    WString shown;
    int mnemonic = -1;
    if (prefix) {
        shown.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'&' && i + 1 < text.size()) {
                ++i;
                if (text[i] != u'&')
                    mnemonic = static_cast<int>(shown.size());
            }
            shown.push_back(text[i]);
        }
        text = shown;
    }
    // From here on the shown text is used, so the mnemonic index and byte offsets match what Pango
    // receives.
    const std::string utf8 = text::toUtf8(text);
    pango_layout_set_font_description(m_layout, m_font.description());
    pango_layout_set_text(m_layout, utf8.data(), static_cast<int>(utf8.size()));
    PangoAttrList* attributes = pango_attr_list_new();
    if (m_font.spec().underline)
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (mnemonic >= 0) {
        const auto offsets = byteOffsets(text);
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_LOW);
        // The underline spans the UTF-8 bytes of the mnemonic character, found from byteOffsets of
        // the shown text.
        underline->start_index = static_cast<unsigned>(offsets[mnemonic]);
        underline->end_index = static_cast<unsigned>(offsets[mnemonic + 1]);
        pango_attr_list_insert(attributes, underline);
    }
    pango_layout_set_attributes(m_layout, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_width(m_layout, width > 0 ? width * PANGO_SCALE : -1);
    pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    // Ellipsis applies only when a width is given; otherwise there is nothing to cut against.
    pango_layout_set_ellipsize(m_layout, (flags & dt::EndEllipsis) && width > 0
                                             ? PANGO_ELLIPSIZE_END
                                             : PANGO_ELLIPSIZE_NONE);
    pango_layout_set_alignment(m_layout, (flags & dt::Right)    ? PANGO_ALIGN_RIGHT
                                         : (flags & dt::Center) ? PANGO_ALIGN_CENTER
                                                                : PANGO_ALIGN_LEFT);
    pango_layout_set_single_paragraph_mode(m_layout, (flags & dt::SingleLine) != 0);
    return m_layout;
}

// Measures one unwrapped line with no '&' processing.
Size DeviceContext::textExtent(WStringView text) {
    PangoLayout* layout = layoutFor(text, false, 0, dt::SingleLine);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    return {width, height};
}

// For each UTF-16 unit, gives the pixel right edge of its character. Taking min and max handles
// negative widths from right-to-left runs.
std::vector<int> DeviceContext::characterEnds(WStringView text) {
    PangoLayout* layout = layoutFor(text, false, 0, dt::SingleLine);
    const auto offsets = byteOffsets(text);
    std::vector<int> ends(text.size(), 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        PangoRectangle position;
        pango_layout_index_to_pos(layout, offsets[i], &position);
        const int start = PANGO_PIXELS(std::min(position.x, position.x + position.width));
        const int end = PANGO_PIXELS(std::max(position.x, position.x + position.width));
        ends[i] = std::max(end, start);
    }
    // Trailing units of surrogate pairs end where their pair ends.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (offsets[i] == offsets[i - 1])
            ends[i - 1] = ends[i];
    }
    return ends;
}

int DeviceContext::drawText(WStringView text, Rect& rect, std::uint32_t flags) {
    const bool singleLine = (flags & dt::SingleLine) != 0;
    const bool wrap = !singleLine && (flags & dt::WordBreak);
    // Pango gets a width only for word wrapping or single-line ellipsis. Otherwise the layout is
    // unbounded and alignment is done by moving x below.
    const int layoutWidth =
        wrap || (singleLine && (flags & dt::EndEllipsis)) ? std::max(1, rect.width()) : 0;
    PangoLayout* layout = layoutFor(text, !(flags & dt::NoPrefix), layoutWidth, flags);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // CalcRect only measures. It sets bottom, and right too unless wrapping, returns the height
    // and draws nothing.
    if (flags & dt::CalcRect) {
        if (!wrap)
            rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        return height;
    }
    int x = rect.left;
    if (!layoutWidth) {
        // Rect width 100 and text width 40 with Center give x = left + 30.
        if (flags & dt::Center)
            x = rect.left + (rect.width() - width) / 2;
        else if (flags & dt::Right)
            x = rect.right - width;
    }
    int y = rect.top;
    // Vertical placement applies only to single-line text; multi-line text always starts at the
    // top.
    if (singleLine && (flags & dt::VCenter))
        y = rect.top + (rect.height() - height) / 2;
    else if (singleLine && (flags & dt::Bottom))
        y = rect.bottom - height;
    // save/restore limits the clip to this call.
    cairo_save(m_cairo);
    if (!(flags & dt::NoClip)) {
        cairo_rectangle(m_cairo, rect.left, rect.top, rect.width(), rect.height());
        cairo_clip(m_cairo);
    }
    if (m_backgroundMode == BackgroundMode::Opaque) {
        // The opaque background covers the layout width when one was set, otherwise the measured
        // text width.
        const int shownWidth = layoutWidth ? layoutWidth : width;
        fillSolidRect(Rect::fromSize(x, y, shownWidth, height), m_backgroundColor);
    }
    setSource(m_textColor);
    cairo_move_to(m_cairo, x, y);
    pango_cairo_show_layout(m_cairo, layout);
    cairo_restore(m_cairo);
    return height;
}

// Draws with point as the top-left of the text, with no clipping, alignment or '&' processing.
void DeviceContext::textOut(Point point, WStringView text) {
    PangoLayout* layout = layoutFor(text, false, 0, dt::SingleLine);
    if (m_backgroundMode == BackgroundMode::Opaque) {
        int width = 0;
        int height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        fillSolidRect(Rect::fromSize(point.x, point.y, width, height), m_backgroundColor);
    }
    setSource(m_textColor);
    cairo_move_to(m_cairo, point.x, point.y);
    pango_cairo_show_layout(m_cairo, layout);
}

void DeviceContext::drawBitmap(const Bitmap& bitmap, Point destination) noexcept {
    drawBitmap(bitmap,
               Rect::fromSize(destination.x, destination.y, bitmap.width(), bitmap.height()),
               {0, 0, bitmap.width(), bitmap.height()});
}

// The scale maps source size onto destination size, and the nearest filter copies pixels without
// smoothing. A 16x16 source drawn into 32x32 gives scale 2, so each pixel becomes a 2x2 block.
void DeviceContext::drawBitmap(const Bitmap& bitmap, const Rect& destination,
                               const Rect& source) noexcept {
    if (!bitmap.valid() || destination.empty() || source.empty())
        return;
    cairo_save(m_cairo);
    cairo_rectangle(m_cairo, destination.left, destination.top, destination.width(),
                    destination.height());
    cairo_clip(m_cairo);
    cairo_translate(m_cairo, destination.left, destination.top);
    cairo_scale(m_cairo, static_cast<double>(destination.width()) / source.width(),
                static_cast<double>(destination.height()) / source.height());
    cairo_set_source_surface(m_cairo, bitmap.surface(), -source.left, -source.top);
    cairo_pattern_set_filter(cairo_get_source(m_cairo), CAIRO_FILTER_NEAREST);
    cairo_paint(m_cairo);
    cairo_restore(m_cairo);
}

// Copies the source area into a new ARGB32 bitmap in which pixels equal to the key become fully
// transparent, then draws that bitmap. The key has alpha FF and non-ARGB pixels get FF forced in,
// so only opaque pixels can match. Source pixels outside the bitmap are skipped and stay
// transparent, since new cairo image surfaces start cleared.
void DeviceContext::transparentBlit(const Bitmap& bitmap, const Rect& destination,
                                    const Rect& source, Color transparent) noexcept {
    if (!bitmap.valid() || source.empty())
        return;
    Bitmap keyed = Bitmap::create(source.width(), source.height());
    cairo_surface_t* from = bitmap.surface();
    cairo_surface_t* to = keyed.surface();
    cairo_surface_flush(from);
    const bool hasAlpha = cairo_image_surface_get_format(from) == CAIRO_FORMAT_ARGB32;
    const std::uint32_t key = 0xFF000000u | (static_cast<std::uint32_t>(redOf(transparent)) << 16) |
                              (static_cast<std::uint32_t>(greenOf(transparent)) << 8) |
                              static_cast<std::uint32_t>(blueOf(transparent));
    for (int y = 0; y < source.height(); ++y) {
        const int sy = source.top + y;
        if (sy < 0 || sy >= bitmap.height())
            continue;
        const auto* in = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(from) +
            static_cast<std::ptrdiff_t>(sy) * cairo_image_surface_get_stride(from));
        auto* out = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(to) +
                                                     static_cast<std::ptrdiff_t>(y) *
                                                         cairo_image_surface_get_stride(to));
        for (int x = 0; x < source.width(); ++x) {
            const int sx = source.left + x;
            if (sx < 0 || sx >= bitmap.width())
                continue;
            const std::uint32_t value = hasAlpha ? in[sx] : (in[sx] | 0xFF000000u);
            out[x] = value == key ? 0 : value;
        }
    }
    // Required after writing the surface memory directly, so cairo uses the new pixels.
    cairo_surface_mark_dirty(to);
    drawBitmap(keyed, destination, {0, 0, source.width(), source.height()});
}

// The bitmap is painted only where the mask's alpha allows, with both placed at the same
// destination point.
void DeviceContext::maskedBlit(const Bitmap& bitmap, const Bitmap& mask,
                               Point destination) noexcept {
    if (!bitmap.valid() || !mask.valid())
        return;
    cairo_save(m_cairo);
    cairo_set_source_surface(m_cairo, bitmap.surface(), destination.x, destination.y);
    cairo_mask_surface(m_cairo, mask.surface(), destination.x, destination.y);
    cairo_restore(m_cairo);
}

// The cairo clip and the recorded clip box both shrink, and neither ever grows back within this
// context.
void DeviceContext::intersectClip(const Rect& rect) noexcept {
    cairo_rectangle(m_cairo, rect.left, rect.top, rect.width(), rect.height());
    cairo_clip(m_cairo);
    m_clipBox = m_clipBox.intersect(rect);
}

Rect DeviceContext::clipBox() const noexcept {
    return m_clipBox;
}

// Takes the window's pending update region: drawing is clipped to it and to its bounding rect,
// which becomes m_paintRect. With no pending update, the clip is empty and nothing paints. The
// erase message carries this context's address so the handler draws through the same clip.
PaintScope::PaintScope(WindowHandle window)
    : m_window(window), m_dc(DeviceContext::forWindow(window)) {
    detail::WindowObject* w = detail::windowObject(window);
    if (!w)
        return;
    bool erase = false;
    if (w->update) {
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(w->update.get(), &extents);
        m_paintRect = detail::toRect(extents);
        clipToRegion(m_dc.cairo(), w->update.get());
        m_dc.intersectClip(m_paintRect);
        erase = w->erase;
    } else {
        m_dc.intersectClip({});
    }
    // Clearing the update and erase flag means a later paint without new invalidation draws
    // nothing.
    w->update.reset();
    w->erase = false;
    if (erase)
        sendMessage(window, msg::EraseBackground, reinterpret_cast<WParam>(&m_dc), 0);
}

// The member context's destructor flushes and releases the drawing.
PaintScope::~PaintScope() = default;

}  // namespace zavro::ui
