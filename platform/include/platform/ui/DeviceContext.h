#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Types.h"

using cairo_t = struct _cairo;
using PangoLayout = struct _PangoLayout;

// Drawing on a window's client area (clipped to what of it is visible) or on a bitmap, in the
// shape of the platform's device contexts: selected pen, brush and font, text colours and modes.
namespace zavro::ui {

class DeviceContext {
public:
    // Draws on a window's client area; everything outside its visible part is clipped.
    [[nodiscard]] static DeviceContext forWindow(WindowHandle window);
    // Draws on the whole window, frame included, in window coordinates (non-client painting).
    [[nodiscard]] static DeviceContext forWindowFrame(WindowHandle window);
    // Draws on a bitmap (an off-screen surface).
    explicit DeviceContext(const Bitmap& target);
    ~DeviceContext();
    DeviceContext(DeviceContext&& other) noexcept;
    DeviceContext& operator=(DeviceContext&&) = delete;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Pen selectPen(const Pen& pen) noexcept;
    Brush selectBrush(const Brush& brush) noexcept;
    Font selectFont(const Font& font);
    [[nodiscard]] const Font& font() const noexcept { return m_font; }
    Color setTextColor(Color color) noexcept;
    Color setBackgroundColor(Color color) noexcept;
    BackgroundMode setBackgroundMode(BackgroundMode mode) noexcept;

    void fillRect(const Rect& rect, const Brush& brush) noexcept;
    void fillSolidRect(const Rect& rect, Color color) noexcept;
    // Outline with the pen, inside with the brush (the platform's rectangle call).
    void rectangle(const Rect& rect) noexcept;
    // A one-pixel frame with the brush's colour.
    void frameRect(const Rect& rect, const Brush& brush) noexcept;
    void drawFocusRect(const Rect& rect) noexcept;
    void invertRect(const Rect& rect) noexcept;
    void ellipse(const Rect& rect) noexcept;
    void polygon(std::span<const Point> points) noexcept;
    void moveTo(Point point) noexcept;
    // A line with the pen from the current position, not including the end point.
    void lineTo(Point point) noexcept;
    void polyline(std::span<const Point> points) noexcept;
    void setPixel(Point point, Color color) noexcept;

    // Text in the selected font; '&' marks the next character as a mnemonic unless NoPrefix.
    [[nodiscard]] Size textExtent(WStringView text);
    // Returns the height of the drawn text; with dt::CalcRect only measures, into rect.
    int drawText(WStringView text, Rect& rect, std::uint32_t flags);
    void textOut(Point point, WStringView text);
    // The character offsets at which each character of a single-line text ends.
    [[nodiscard]] std::vector<int> characterEnds(WStringView text);

    // Copies a bitmap (its alpha blended over what is there).
    void drawBitmap(const Bitmap& bitmap, Point destination) noexcept;
    void drawBitmap(const Bitmap& bitmap, const Rect& destination, const Rect& source) noexcept;
    // Copies, leaving out the pixels of the transparent colour.
    void transparentBlit(const Bitmap& bitmap, const Rect& destination, const Rect& source,
                         Color transparent) noexcept;
    // Copies through an 8-bit alpha mask of the source's size.
    void maskedBlit(const Bitmap& bitmap, const Bitmap& mask, Point destination) noexcept;

    // Further clipping, in this context's coordinates.
    void intersectClip(const Rect& rect) noexcept;
    [[nodiscard]] Rect clipBox() const noexcept;
    [[nodiscard]] cairo_t* cairo() const noexcept { return m_cairo; }

private:
    DeviceContext(cairo_t* cairo, Rect clipBox);
    PangoLayout* layoutFor(WStringView text, bool prefix, int width, std::uint32_t flags);
    void applyPen() noexcept;
    void setSource(Color color) noexcept;

    cairo_t* m_cairo = nullptr;
    PangoLayout* m_layout = nullptr;
    Pen m_pen = Pen::solid(0);
    Brush m_brush = Brush::solid(0xFFFFFF);
    Font m_font;
    Color m_textColor = 0;
    Color m_backgroundColor = 0xFFFFFF;
    BackgroundMode m_backgroundMode = BackgroundMode::Opaque;
    Point m_position;
    Rect m_clipBox;
};

// beginPaint/endPaint as a scope: draws on the part of the window that needs painting and
// validates it. The background is erased first when the invalidation asked for it.
class PaintScope {
public:
    explicit PaintScope(WindowHandle window);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    [[nodiscard]] DeviceContext& dc() noexcept { return m_dc; }
    [[nodiscard]] const Rect& paintRect() const noexcept { return m_paintRect; }

private:
    WindowHandle m_window;
    DeviceContext m_dc;
    Rect m_paintRect;
};

}  // namespace zavro::ui
