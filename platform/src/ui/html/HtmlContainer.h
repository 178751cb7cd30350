#pragma once

#include <functional>
#include <litehtml/litehtml.h>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"

// What litehtml needs of the window system to lay out and draw a document: fonts and text
// through Pango, boxes and images through Cairo, the view's size, and images and link taps
// handed to the control that owns the document.
namespace zavro::ui::htmlview {

class HtmlContainer final : public litehtml::document_container {
public:
    struct Hooks {
        std::function<void(const std::string& source)> imageWanted;
        std::function<void(const std::string& address)> linkTapped;
    };

    explicit HtmlContainer(Hooks hooks);

    // The size the document is laid out for.
    void setViewSize(int width, int height) noexcept {
        m_width = width;
        m_height = height;
    }
    // Draws the document on a context, scrolled up by `top` pixels.
    void draw(litehtml::document& document, DeviceContext& dc, int top, const Rect& clip);
    // An image that arrived, or (bitmap invalid) one that cannot be had.
    void setImage(const std::string& source, Bitmap bitmap);
    void clearImages() noexcept { m_images.clear(); }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redrawOnReady) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& size) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& drawPos, bool root) override;
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override;
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform transform) override;
    // Style sheets are not fetched: a viewed page shows with its own inline styles.
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius,
                  bool validX, bool validY) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t*, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    static DeviceContext& contextOf(litehtml::uint_ptr hdc) {
        return *reinterpret_cast<DeviceContext*>(hdc);
    }

    Hooks m_hooks;
    // Fonts live as long as litehtml holds their handle.
    std::map<litehtml::uint_ptr, Font> m_fonts;
    litehtml::uint_ptr m_nextFont = 1;
    // Text is measured on a one-pixel bitmap.
    Bitmap m_measureTarget;
    std::unique_ptr<DeviceContext> m_measure;
    // Images by source: a bitmap, or an invalid one while it is asked for or when it failed.
    std::map<std::string, Bitmap> m_images;
    DeviceContext* m_drawing = nullptr;
    int m_clipDepth = 0;
    int m_width = 0;
    int m_height = 0;
};

namespace detail {
// Makes the platform library "htmlview.dll" known, with its InitHTMLControl.
void registerHtmlViewLibrary();
}  // namespace detail

}  // namespace zavro::ui::htmlview
