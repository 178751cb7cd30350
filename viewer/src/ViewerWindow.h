#pragma once

#include <cstddef>
#include <optional>

#include "FileBuffer.h"
#include "HtmlPane.h"
#include "LineIndex.h"
#include "PictureScale.h"
#include "RichInkPane.h"
#include "TextSearch.h"
#include "ViewMode.h"
#include "ViewerSettings.h"
#include "platform/image/Picture.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"

// The viewer's main window: one file shown read-only in one of the view modes.
namespace zavro::viewer {

inline constexpr WStringView kViewerClass = u"Zavro_Notepad";

class ViewerWindow : public ui::WindowState {
public:
    ViewerWindow(ui::WindowHandle window, WString path);

    // Registers the class (once) and makes the window for the file, opened in automatic mode.
    // kNoWindow when the file cannot be shown: its message has been shown and the window closed.
    static ui::WindowHandle create(WStringView path);
    [[nodiscard]] static ViewerWindow* of(ui::WindowHandle window) noexcept;

    // Opens the file again in the requested mode; false (after its message) when it failed.
    bool open(ViewMode requested);

    [[nodiscard]] ViewMode requestedMode() const noexcept { return m_requested; }
    [[nodiscard]] ViewMode mode() const noexcept { return m_mode; }
    [[nodiscard]] std::size_t lineCount() const noexcept;
    [[nodiscard]] std::size_t firstLine() const noexcept { return m_firstLine; }
    [[nodiscard]] int firstPixel() const noexcept { return m_firstPixel; }
    [[nodiscard]] ui::WindowHandle sidewaysBar() const noexcept { return m_sidewaysBar; }
    [[nodiscard]] const ui::Font& textFont() const noexcept { return m_textFont; }
    [[nodiscard]] std::size_t linesPerPage() const noexcept;
    [[nodiscard]] WString lineText(std::size_t line) const;
    [[nodiscard]] double scale() const noexcept { return m_scale; }
    [[nodiscard]] const ViewerSettings& settings() const noexcept { return m_settings; }
    [[nodiscard]] std::optional<SearchHit> lastMatch() const noexcept { return m_match; }

    // Find with the request; find next repeats the last one.
    void find(const SearchRequest& request);
    void command(std::uint32_t id);

private:
    static ui::LResult procedure(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                                 ui::LParam lParam) noexcept;

    void paint();
    void paintText(ui::DeviceContext& dc);
    void paintPicture(ui::DeviceContext& dc);
    void onKey(std::uint32_t key);
    void onSize();
    void buildLines();
    bool loadPicture();
    void applyScale(double scale);
    void scrollTo(std::size_t line);
    void onVerticalScroll(std::uint16_t code);
    void onHorizontalScroll(std::uint16_t code);
    void scrollSideways(int firstPixel);
    void updateScrollBar();
    void updateSidewaysBar();
    void placeScrollBar();
    void rebuildLines();
    void chooseFont();
    [[nodiscard]] int widestLineEstimate();
    [[nodiscard]] int textWidth() const noexcept;
    void setWrap(bool wrap);
    [[nodiscard]] std::size_t lineOf(std::size_t offset) const noexcept;
    [[nodiscard]] std::size_t offsetOfLine(std::size_t line) const noexcept;
    [[nodiscard]] std::size_t bytesPerLine() const noexcept;
    [[nodiscard]] const ui::Font& viewFont() const noexcept;
    // The views the window draws itself as lines: text, fixed-length and hex.
    [[nodiscard]] bool drawsLines() const noexcept;
    [[nodiscard]] PictureGeometry geometry() const noexcept;
    [[nodiscard]] int lineHeight() const noexcept;
    void saveSettings();
    void showFailure(OpenFailure failure);

    ui::WindowHandle m_window;
    ui::WindowHandle m_menuBar = ui::kNoWindow;
    ui::WindowHandle m_scrollBar = ui::kNoWindow;
    ui::WindowHandle m_sidewaysBar = ui::kNoWindow;
    WString m_path;
    ViewerSettings m_settings;
    ui::Font m_textFont;
    ui::Font m_fixedFont;

    FileBuffer m_buffer;
    ViewMode m_requested = ViewMode::Automatic;
    ViewMode m_mode = ViewMode::AnsiText;
    bool m_pictureFailed = false;
    bool m_opening = false;

    LineStarts m_lines;
    std::size_t m_firstLine = 0;
    int m_firstPixel = 0;  // sideways scroll of the text views
    int m_widest = 0;      // the widest line in pixels, as far as measured

    std::optional<SearchRequest> m_search;
    std::optional<SearchHit> m_match;

    HtmlPane m_html;
    RichInkPane m_richInk;
    std::optional<ui::Bitmap> m_picture;
    bool m_pictureShown = false;  // a picture view existed: its shrink mode is saved at close
    double m_scale = 1.0;
    ui::Point m_origin;
};

}  // namespace zavro::viewer
