/*
 * Implements the callbacks litehtml calls to lay out and draw a document: fonts, measuring and
 * drawing text, list markers, backgrounds, borders, images, clipping, and the view's size and
 * media. Fonts are kept in a map under handles counted up from 1, and litehtml refers to them only
 * by those handles. Text is measured on a private one-pixel context, while drawing goes to the
 * DeviceContext whose address draw() hands litehtml as the hdc. set_clip and del_clip act only
 * while draw() has m_drawing set, and draw() pops any clip left open. An image source is recorded
 * the first time it is asked for, and its size stays 0 until setImage supplies a valid bitmap.
 */
#include "HtmlContainer.h"

#include <algorithm>
#include <cairo.h>

#include "platform/text/Case.h"
#include "platform/text/Utf.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::htmlview {

namespace {

constexpr int kDefaultFontSize = 13;

Color colorOf(const litehtml::web_color& c) {
    return rgb(c.red, c.green, c.blue);
}

Rect rectOf(const litehtml::position& p) {
    return {p.x, p.y, p.x + p.width, p.y + p.height};
}

// The first family of a CSS font list, without quotes; generic families go to the platform's
// faces ("serif" and "sans-serif" to the system face, "monospace" to the fixed one).
WString faceOf(const char* faceName) {
    // A null name gives the empty string. E.g. "'My Face', serif" is cut to "'My Face'", loses its
    // quotes, then loses the spaces around it, leaving "My Face"; spaces inside the name stay.
    std::string first = faceName ? faceName : "";
    first = first.substr(0, first.find(','));
    first.erase(std::remove(first.begin(), first.end(), '"'), first.end());
    first.erase(std::remove(first.begin(), first.end(), '\''), first.end());
    const auto begin = first.find_first_not_of(' ');
    const auto end = first.find_last_not_of(' ');
    first = begin == std::string::npos ? std::string() : first.substr(begin, end - begin + 1);
    // An empty result also maps to the system face.
    if (first.empty() || first == "serif" || first == "sans-serif")
        return u"Tahoma";
    if (first == "monospace")
        return u"Courier New";
    return text::fromUtf8(first);
}

}  // namespace

// The measuring context stays bound to its one-pixel bitmap for the container's life;
// m_measureTarget is declared before m_measure, so the bitmap exists when the context is made.
HtmlContainer::HtmlContainer(Hooks hooks)
    : m_hooks(std::move(hooks)),
      m_measureTarget(Bitmap::create(1, 1)),
      m_measure(std::make_unique<DeviceContext>(m_measureTarget)) {}

void HtmlContainer::draw(litehtml::document& document, DeviceContext& dc, int top,
                         const Rect& clip) {
    m_drawing = &dc;
    // The clip is moved into document coordinates by adding top, and the document is drawn shifted
    // up by top. E.g. with top 200 and a clip covering y 0..300, litehtml is asked for document
    // rows 200..500, drawn at 0..300.
    const litehtml::position area{clip.left, clip.top + top, clip.width(), clip.height()};
    document.draw(reinterpret_cast<litehtml::uint_ptr>(&dc), 0, -top, &area);
    // Clips that litehtml left pushed are popped, so the context's cairo state ends as it began.
    while (m_clipDepth > 0)
        del_clip();
    m_drawing = nullptr;
}

void HtmlContainer::setImage(const std::string& source, Bitmap bitmap) {
    m_images[source] = std::move(bitmap);
}

litehtml::uint_ptr HtmlContainer::create_font(const litehtml::tchar_t* faceName, int size,
                                              int weight, litehtml::font_style italic,
                                              unsigned int decoration, litehtml::font_metrics* fm) {
    FontSpec spec;
    spec.face = faceOf(faceName);
    // Sizes of 0 or below become 1 before being negated into the spec.
    spec.height = -std::max(1, size);
    spec.weight = weight;
    spec.italic = italic == litehtml::fontStyleItalic;
    spec.underline = decoration & litehtml::font_decoration_underline;
    Font font(spec);
    if (fm) {
        const FontMetrics& metrics = font.metrics();
        fm->ascent = metrics.ascent;
        fm->descent = metrics.descent;
        fm->height = metrics.height;
        // The x-height is taken as half the ascent, e.g. 6 for an ascent of 12.
        fm->x_height = metrics.ascent / 2;
        fm->draw_spaces = spec.italic || spec.underline;
    }
    // Handles count up from 1 and are not reused after delete_font.
    const litehtml::uint_ptr handle = m_nextFont++;
    m_fonts.emplace(handle, std::move(font));
    return handle;
}

void HtmlContainer::delete_font(litehtml::uint_ptr font) {
    m_fonts.erase(font);
}

int HtmlContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) {
    const auto found = m_fonts.find(font);
    // Unknown handles and null text measure 0.
    if (found == m_fonts.end() || !text)
        return 0;
    m_measure->selectFont(found->second);
    return m_measure->textExtent(text::fromUtf8(text)).cx;
}

void HtmlContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                              litehtml::uint_ptr font, litehtml::web_color color,
                              const litehtml::position& pos) {
    const auto found = m_fonts.find(font);
    if (found == m_fonts.end() || !text)
        return;
    DeviceContext& dc = contextOf(hdc);
    dc.selectFont(found->second);
    dc.setTextColor(colorOf(color));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.textOut({pos.x, pos.y}, text::fromUtf8(text));
}

int HtmlContainer::pt_to_px(int pt) const {
    return pointsToPixels(pt);
}

int HtmlContainer::get_default_font_size() const {
    return kDefaultFontSize;
}

const litehtml::tchar_t* HtmlContainer::get_default_font_name() const {
    return "Tahoma";
}

void HtmlContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    DeviceContext& dc = contextOf(hdc);
    const Rect box = rectOf(marker.pos);
    const Color color = colorOf(marker.color);
    // None draws nothing, square draws a filled box, circle draws an outline, and any other type
    // draws a filled disc in the marker's box.
    switch (marker.marker_type) {
        case litehtml::list_style_type_none:
            return;
        case litehtml::list_style_type_square:
            dc.fillSolidRect(box, color);
            return;
        case litehtml::list_style_type_circle:
            dc.selectPen(Pen::solid(color));
            dc.selectBrush(Brush::null());
            dc.ellipse(box);
            return;
        default:
            dc.selectPen(Pen::solid(color));
            dc.selectBrush(Brush::solid(color));
            dc.ellipse(box);
            return;
    }
}

void HtmlContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) {
    // An invalid bitmap is stored first, so the hook runs once per source even if litehtml asks
    // again before the image arrives or after it fails.
    if (!src || m_images.contains(src))
        return;
    m_images.emplace(src, Bitmap());
    if (m_hooks.imageWanted)
        m_hooks.imageWanted(src);
}

void HtmlContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*,
                                   litehtml::size& size) {
    const auto found = src ? m_images.find(src) : m_images.end();
    // Until a valid bitmap is set, the size is 0 by 0.
    const bool known = found != m_images.end() && found->second.valid();
    size.width = known ? found->second.width() : 0;
    size.height = known ? found->second.height() : 0;
}

void HtmlContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    DeviceContext& dc = contextOf(hdc);
    // A fully transparent colour paints nothing; any other alpha fills with the plain colour.
    if (bg.color.alpha > 0)
        dc.fillSolidRect(rectOf(bg.clip_box), colorOf(bg.color));
    if (bg.image.empty())
        return;
    const auto found = m_images.find(bg.image);
    if (found == m_images.end() || !found->second.valid())
        return;
    const Bitmap& bitmap = found->second;
    const Rect whole{0, 0, bitmap.width(), bitmap.height()};
    // The image is drawn once at its position. It is stretched to image_size where that is
    // positive and otherwise drawn at its own size, with no tiling.
    const int width = bg.image_size.width > 0 ? bg.image_size.width : bitmap.width();
    const int height = bg.image_size.height > 0 ? bg.image_size.height : bitmap.height();
    dc.drawBitmap(bitmap,
                  {bg.position_x, bg.position_y, bg.position_x + width, bg.position_y + height},
                  whole);
}

void HtmlContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& drawPos, bool) {
    DeviceContext& dc = contextOf(hdc);
    const Rect box = rectOf(drawPos);
    // Each side is a solid strip of its own width inside the box, for every style except none and
    // hidden. The strips overlap at the corners: top and bottom span the full width, left and
    // right the full height.
    const auto side = [&](const litehtml::border& border, const Rect& rect) {
        if (border.width > 0 && border.style != litehtml::border_style_none &&
            border.style != litehtml::border_style_hidden) {
            dc.fillSolidRect(rect, colorOf(border.color));
        }
    };
    side(borders.top, {box.left, box.top, box.right, box.top + borders.top.width});
    side(borders.bottom, {box.left, box.bottom - borders.bottom.width, box.right, box.bottom});
    side(borders.left, {box.left, box.top, box.left + borders.left.width, box.bottom});
    side(borders.right, {box.right - borders.right.width, box.top, box.right, box.bottom});
}

void HtmlContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
    if (url && m_hooks.linkTapped)
        m_hooks.linkTapped(url);
}

void HtmlContainer::transform_text(litehtml::tstring& value, litehtml::text_transform transform) {
    WString wide = text::fromUtf8(value);
    switch (transform) {
        // Capitalize raises only the first character of the whole text, e.g. "hello world" becomes
        // "Hello world"; other transforms return before the text is converted back.
        case litehtml::text_transform_uppercase:
            wide = text::toUpper(wide);
            break;
        case litehtml::text_transform_lowercase:
            wide = text::toLower(wide);
            break;
        case litehtml::text_transform_capitalize:
            if (!wide.empty())
                wide = text::toUpper(wide.substr(0, 1)) + wide.substr(1);
            break;
        default:
            return;
    }
    value = text::toUtf8(wide);
}

void HtmlContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&,
                             bool validX, bool validY) {
    if (!m_drawing)
        return;
    // Each clip is a cairo_save plus an intersecting rectangle, undone by the matching
    // cairo_restore in del_clip. An axis marked invalid spans ±1e6, so it limits nothing at any
    // practical size.
    cairo_t* cr = m_drawing->cairo();
    cairo_save(cr);
    const double x = validX ? pos.x : -1e6;
    const double y = validY ? pos.y : -1e6;
    const double width = validX ? pos.width : 2e6;
    const double height = validY ? pos.height : 2e6;
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    ++m_clipDepth;
}

void HtmlContainer::del_clip() {
    // Calls beyond the pushed clips, and calls made outside draw(), do nothing.
    if (!m_drawing || m_clipDepth == 0)
        return;
    cairo_restore(m_drawing->cairo());
    --m_clipDepth;
}

void HtmlContainer::get_client_rect(litehtml::position& client) const {
    // The size last given to setViewSize, placed at the origin.
    client = litehtml::position(0, 0, m_width, m_height);
}

void HtmlContainer::get_media_features(litehtml::media_features& media) const {
    // The viewport size comes from setViewSize and the device size from the screen; the remaining
    // values are fixed.
    const Size screen = screenSize();
    media.type = litehtml::media_type_screen;
    media.width = m_width;
    media.height = m_height;
    media.device_width = screen.cx;
    media.device_height = screen.cy;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void HtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    // Fixed values, whatever the system's settings.
    language = "ru";
    culture = "ru-RU";
}

}  // namespace zavro::ui::htmlview
