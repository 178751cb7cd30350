/*
 * Runs the viewer's main window. open loads the file into m_buffer and resolves the view mode. It
 * then indexes lines for the text, binary and hex views drawn here, decodes a picture shown with
 * zoom and panning, or hands the bytes to the HTML or rich-ink control, falling back to ANSI text
 * when a control fails. Scrolling keeps m_firstLine, m_firstPixel and m_widest against two scroll
 * bars, and the bars' visibility changes the width and page the lines use. procedure makes the
 * object on Create from the path create passes, then routes paint, size, key, scroll and menu
 * messages to it.
 */
#include "ViewerWindow.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

#include "FindDialog.h"
#include "FontDialog.h"
#include "LineText.h"
#include "MenuCommands.h"
#include "ScrollRange.h"
#include "ViewerMenu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowClass.h"

namespace zavro::viewer {

namespace {

// Room the text views keep free at the right edge.
constexpr int kRightMargin = 16;
// Sideways scrolling moves by this many average characters.
constexpr int kSidewaysStepChars = 8;
// The vertical scroll bar's width at 96 dots per inch.
constexpr int kScrollBarWidth = 13;
// Arrow keys move a picture by this many pixels.
constexpr int kPictureStep = 16;

// Longer lines are measured by this many characters and the rest estimated in proportion.
constexpr std::size_t kMeasuredChars = 4096;

constexpr ui::Color kWhite = ui::rgb(255, 255, 255);
constexpr ui::Color kBlack = ui::rgb(0, 0, 0);

// Keeps what follows the last backslash or slash, so \Docs\a.txt gives a.txt; a path with neither
// is kept whole.
WString fileNameOf(WStringView path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    return WString(slash == WStringView::npos ? path : path.substr(slash + 1));
}

// Lines up to kMeasuredChars are measured exactly. A longer line scales the width of its first
// 4096 characters by its length: 8192 characters with a 20000-pixel prefix give 40000. The product
// is taken in long long and capped at half of INT_MAX, so adding the right margin later cannot
// overflow int.
int lineWidth(ui::DeviceContext& dc, WStringView line) {
    if (line.size() <= kMeasuredChars)
        return dc.textExtent(line).cx;
    const auto prefix = static_cast<long long>(dc.textExtent(line.substr(0, kMeasuredChars)).cx);
    return static_cast<int>(std::min<long long>(
        prefix * static_cast<long long>(line.size()) / static_cast<long long>(kMeasuredChars),
        std::numeric_limits<int>::max() / 2));
}

}  // namespace

// Both fonts are built from m_settings, so m_settings must be declared before them in the class.
// The text font takes the stored face and height, the fixed font is Courier New at the same
// height, and the default height uses ui::scaled(1) as the border width.
ViewerWindow::ViewerWindow(ui::WindowHandle window, WString path)
    : m_window(window),
      m_path(std::move(path)),
      m_settings(loadViewerSettings(ui::Font::system().spec().face, ui::scaled(1))),
      m_textFont(ui::FontSpec{m_settings.fontName, m_settings.fontSize}),
      m_fixedFont(ui::FontSpec{u"Courier New", m_settings.fontSize}) {}

// Registers the window class on first use, with a white background brush, and makes a window over
// the work area titled with the file name. The path travels as the creation parameter. procedure
// copies it into the new ViewerWindow during Create, so ownPath only has to live through
// createWindow.
ui::WindowHandle ViewerWindow::create(WStringView path) {
    if (!ui::isClassRegistered(kViewerClass))
        ui::registerClass({WString(kViewerClass), &procedure, 0, 0, ui::Brush::solid(kWhite)});
    WString ownPath(path);
    const ui::WindowHandle window =
        ui::createWindow({.className = kViewerClass,
                          .text = fileNameOf(path),
                          .style = ui::style::Overlapped | ui::style::Visible,
                          .rect = ui::workArea(),
                          .param = &ownPath});
    // A null object means no window was made or no state was attached on Create; either way
    // creation fails.
    ViewerWindow* self = of(window);
    if (self == nullptr)
        return ui::kNoWindow;
    // The scroll bars start with an empty rectangle, and placeScrollBar positions them against the
    // client area.
    self->m_menuBar = createViewerMenuBar(window);
    self->m_scrollBar =
        ui::createWindow({.className = ui::scrollbar::kClassName,
                          .text = {},
                          .style = ui::style::Child | ui::scrollbar::style::Vertical,
                          .exStyle = 0,
                          .rect = {},
                          .parent = window});
    self->m_sidewaysBar =
        ui::createWindow({.className = ui::scrollbar::kClassName,
                          .text = {},
                          .style = ui::style::Child | ui::scrollbar::style::Horizontal,
                          .exStyle = 0,
                          .rect = {},
                          .parent = window});
    self->placeScrollBar();
    // A failed first open destroys the window here, so the caller gets kNoWindow and runs no loop.
    if (!self->open(ViewMode::Automatic)) {
        ui::destroyWindow(window);
        return ui::kNoWindow;
    }
    return window;
}

ViewerWindow* ViewerWindow::of(ui::WindowHandle window) noexcept {
    return ui::stateOf<ViewerWindow>(window);
}

bool ViewerWindow::open(ViewMode requested) {
    // m_opening blocks a nested open while one is running, and the nested call reports false.
    if (m_opening)
        return false;
    m_opening = true;
    const OpenFailure failure = m_buffer.load(m_path);
    // A load failure is shown to the user and ends the window by posting Close, which procedure
    // turns into destroyWindow.
    if (failure != OpenFailure::None) {
        m_opening = false;
        showFailure(failure);
        ui::postMessage(m_window, ui::msg::Close);
        return false;
    }
    const auto bytes = m_buffer.bytes();
    // Detection sees at most the first kDetectionBytes bytes; a shorter file gives a shorter head.
    const auto head = bytes.first(std::min(bytes.size(), kDetectionBytes));
    // The rich-ink control is emptied before the mode changes, so it does not keep the previous
    // file's content.
    m_richInk.clear();
    m_requested = requested;
    m_mode = resolveViewMode(requested, m_path, head, m_pictureFailed);
    // A picture that will not decode marks the window, and the mode is chosen again with pictures
    // excluded, even when Picture was asked for explicitly. The flag stays set for later opens.
    if (m_mode == ViewMode::Picture && !loadPicture()) {
        m_pictureFailed = true;
        m_mode = chooseViewMode(m_path, head, true);
    }
    const ui::Rect client = ui::clientRect(m_window);
    // An HTML or rich-ink control that fails falls back to ANSI text, and each control the final
    // mode does not use is closed or hidden.
    if (m_mode == ViewMode::Html && !m_html.show(m_window, client, bytes, m_path))
        m_mode = ViewMode::AnsiText;
    if (m_mode != ViewMode::Html)
        m_html.close();
    const bool rich = m_mode == ViewMode::RichText || m_mode == ViewMode::InkNote;
    if (rich &&
        !m_richInk.show(m_window, client,
                        {bytes, m_mode == ViewMode::InkNote, fileNameOf(m_path), m_settings.wrap},
                        m_textFont))
        m_mode = ViewMode::AnsiText;
    if (m_mode != ViewMode::RichText && m_mode != ViewMode::InkNote)
        m_richInk.hide();
    // Scroll position, measured width and any search match belong to the previous view and start
    // over.
    m_firstLine = 0;
    m_firstPixel = 0;
    m_widest = 0;
    m_match.reset();
    // The bar is shown first: the text views break their lines to the width it leaves.
    ui::showWindow(m_scrollBar, drawsLines() ? ui::sw::Show : ui::sw::Hide);
    ui::showWindow(m_sidewaysBar, ui::sw::Hide);
    if (drawsLines()) {
        buildLines();
        m_widest = widestLineEstimate();
    }
    // updateScrollBar also decides on the sideways bar hidden just above, so that bar reappears
    // only when the widest line needs it.
    updateScrollBar();
    updateViewerMenu(m_menuBar, m_requested, m_mode, m_settings.wrap);
    ui::invalidateRect(m_window, nullptr, true);
    m_opening = false;
    return true;
}

// Starts at the top-left corner. When the picture exceeds the window and the stored startup mode
// is to fit, it starts at the fitting scale: 1600×1200 in an 800×600 window opens at 0.5.
// m_pictureShown makes the Destroy handler save the settings, which carry the shrink mode.
bool ViewerWindow::loadPicture() {
    auto picture = image::decode(m_buffer.bytes());
    if (!picture.ok())
        return false;
    m_picture = image::toBitmap(*picture);
    m_pictureShown = true;
    m_origin = {};
    const PictureGeometry g = geometry();
    m_scale = largerThanWindow(g) && m_settings.startupShrinkMode == ShrinkMode::FitToWindow
                  ? fitScale(g)
                  : 1.0;
    return true;
}

// Only the ANSI and Unicode views get a line index; binary and hex lines are computed from
// bytesPerLine, and m_lines stays empty for them.
void ViewerWindow::buildLines() {
    m_lines.clear();
    const bool unicode = m_mode == ViewMode::UnicodeText;
    if (m_mode != ViewMode::AnsiText && !unicode)
        return;
    const auto bytes = m_buffer.bytes();
    // Without wrapping, the index follows the file's own line breaks. With wrapping, character
    // widths in the text font decide the breaks, limited to the text width less the right margin.
    if (!m_settings.wrap) {
        m_lines = unicode ? indexUnicodeLines(bytes) : indexAnsiLines(bytes);
        return;
    }
    // A 1×1 scratch bitmap gives a device context for measuring without drawing to the window.
    ui::Bitmap scratch = ui::Bitmap::create(1, 1);
    ui::DeviceContext dc(scratch);
    dc.selectFont(m_textFont);
    const int limit = textWidth() - kRightMargin;
    if (unicode) {
        // UTF-16 characters are measured once each, on first use, and cached in the map.
        std::unordered_map<char16_t, int> widths;
        m_lines = indexWrappedLines(bytes, true, limit, [&](char16_t c) {
            auto [entry, added] = widths.try_emplace(c, 0);
            if (added) {
                const char16_t unit[2] = {c, 0};
                entry->second =
                    dc.textExtent(unicodeLineText(std::as_bytes(std::span(unit, 1)))).cx;
            }
            return entry->second;
        });
    } else {
        // All 256 byte values are measured up front through ansiLineText, so each width lookup
        // indexes the table by the low byte.
        std::array<int, 256> widths{};
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::byte>(b);
            widths[static_cast<std::size_t>(b)] =
                dc.textExtent(ansiLineText(std::span(&byte, 1))).cx;
        }
        m_lines =
            indexWrappedLines(bytes, false, limit, [&](char16_t c) { return widths[c & 0xFF]; });
    }
}

// Hex uses a fixed count. Binary fills the text width with the fixed font's average character: 480
// pixels less the 16-pixel margin, over 8-pixel characters, give 58 bytes a line. Both divisions
// are kept at 1 or more.
std::size_t ViewerWindow::bytesPerLine() const noexcept {
    if (m_mode == ViewMode::Hex)
        return kHexBytesPerLine;
    const int charWidth = std::max(1, m_fixedFont.metrics().averageCharWidth);
    return static_cast<std::size_t>(std::max(1, (textWidth() - kRightMargin) / charWidth));
}

// Binary and hex round up and report at least one line, so an empty file still has one: 100 bytes
// at 16 a line give 7. Views not drawn here report 0.
std::size_t ViewerWindow::lineCount() const noexcept {
    if (m_mode == ViewMode::AnsiText || m_mode == ViewMode::UnicodeText)
        return m_lines.size();
    if (m_mode == ViewMode::Binary || m_mode == ViewMode::Hex) {
        const std::size_t perLine = bytesPerLine();
        return std::max<std::size_t>(1, (m_buffer.bytes().size() + perLine - 1) / perLine);
    }
    return 0;
}

bool ViewerWindow::drawsLines() const noexcept {
    switch (m_mode) {
        case ViewMode::AnsiText:
        case ViewMode::UnicodeText:
        case ViewMode::Binary:
        case ViewMode::Hex:
            return true;
        default:
            return false;
    }
}

const ui::Font& ViewerWindow::viewFont() const noexcept {
    return m_mode == ViewMode::Binary || m_mode == ViewMode::Hex ? m_fixedFont : m_textFont;
}

// Kept at 1 or more, since linesPerPage divides by it.
int ViewerWindow::lineHeight() const noexcept {
    return std::max(1, viewFont().metrics().height);
}

// The client height less a visible sideways bar, in whole lines and at least 1: 320 pixels at 16 a
// line give 20.
std::size_t ViewerWindow::linesPerPage() const noexcept {
    int height = ui::clientRect(m_window).height();
    if (ui::isVisible(m_sidewaysBar))
        height -= ui::windowRect(m_sidewaysBar).height();
    return static_cast<std::size_t>(std::max(1, height / lineHeight()));
}

// A text line number past the index maps to the end of the buffer.
std::size_t ViewerWindow::offsetOfLine(std::size_t line) const noexcept {
    if (m_mode == ViewMode::AnsiText || m_mode == ViewMode::UnicodeText)
        return line < m_lines.size() ? m_lines[line] : m_buffer.bytes().size();
    return line * bytesPerLine();
}

std::size_t ViewerWindow::lineOf(std::size_t offset) const noexcept {
    if (m_mode == ViewMode::AnsiText || m_mode == ViewMode::UnicodeText) {
        const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), offset);
        return after == m_lines.begin() ? 0 : static_cast<std::size_t>(after - m_lines.begin()) - 1;
    }
    return offset / bytesPerLine();
}

WString ViewerWindow::lineText(std::size_t line) const {
    const auto bytes = m_buffer.bytes();
    switch (m_mode) {
        case ViewMode::AnsiText:
            return ansiLineText(lineBytes(bytes, m_lines, line, false));
        case ViewMode::UnicodeText:
            return unicodeLineText(lineBytes(bytes, m_lines, line, true));
        case ViewMode::Binary: {
            // A binary line is cut at the buffer's end, so the last one may be shorter and a line
            // past the end is empty.
            const std::size_t start = offsetOfLine(line);
            if (start >= bytes.size())
                return {};
            return binaryLineText(
                bytes.subspan(start, std::min(bytesPerLine(), bytes.size() - start)));
        }
        case ViewMode::Hex:
            return hexLineText(bytes, line);
        default:
            return {};
    }
}

// Each paint clears the client area to white; the HTML and rich-ink views are drawn by their own
// controls, so nothing more is drawn for them.
void ViewerWindow::paint() {
    ui::PaintScope scope(m_window);
    ui::DeviceContext& dc = scope.dc();
    dc.fillSolidRect(ui::clientRect(m_window), kWhite);
    if (m_mode == ViewMode::Picture)
        paintPicture(dc);
    else if (drawsLines())
        paintText(dc);
}

// Draws the lines from m_firstLine, shifted left by m_firstPixel, then inverts the search match
// when it lies on a drawn line.
void ViewerWindow::paintText(ui::DeviceContext& dc) {
    dc.selectFont(viewFont());
    dc.setTextColor(kBlack);
    dc.setBackgroundMode(ui::BackgroundMode::Transparent);
    const int height = lineHeight();
    const std::size_t count = lineCount();
    // Only the lines in sight are made into text.
    const std::size_t last = std::min(count, m_firstLine + linesPerPage() + 1);
    for (std::size_t line = m_firstLine; line < last; ++line) {
        const int y = static_cast<int>(line - m_firstLine) * height;
        dc.textOut({-m_firstPixel, y}, lineText(line));
    }
    if (!m_match || m_mode == ViewMode::Hex)
        return;
    const std::size_t matchLine = lineOf(m_match->offset);
    if (matchLine < m_firstLine || matchLine >= last)
        return;
    // The match's place in the line as drawn (tabs widened, CR dropped).
    const auto bytes = m_buffer.bytes();
    const std::size_t start = offsetOfLine(matchLine);
    auto shown = [&](std::size_t from, std::size_t to) {
        const auto part = bytes.subspan(from, to - from);
        switch (m_mode) {
            case ViewMode::UnicodeText:
                return unicodeLineText(part);
            case ViewMode::Binary:
                return binaryLineText(part);
            default:
                return ansiLineText(part);
        }
    };
    // The match's left edge is the width of the line's text before it, less the sideways scroll.
    // Its width is that of the match text, with the end clamped to the buffer.
    const int left = dc.textExtent(shown(start, m_match->offset)).cx - m_firstPixel;
    const std::size_t end = std::min(bytes.size(), m_match->offset + m_match->length);
    const int width = dc.textExtent(shown(m_match->offset, end)).cx;
    const int y = static_cast<int>(matchLine - m_firstLine) * height;
    dc.invertRect({left, y, left + width, y + height});
}

// Stretches the whole bitmap to its scaled size and shifts it by m_origin: 400×300 at 1.5 with
// origin (100, 50) goes to (-100, -50, 500, 400).
void ViewerWindow::paintPicture(ui::DeviceContext& dc) {
    if (!m_picture)
        return;
    const int width = static_cast<int>(m_picture->width() * m_scale);
    const int height = static_cast<int>(m_picture->height() * m_scale);
    dc.drawBitmap(*m_picture, {-m_origin.x, -m_origin.y, width - m_origin.x, height - m_origin.y},
                  {0, 0, m_picture->width(), m_picture->height()});
}

PictureGeometry ViewerWindow::geometry() const noexcept {
    const ui::Rect client = ui::clientRect(m_window);
    return {m_picture ? m_picture->width() : 0, m_picture ? m_picture->height() : 0, client.width(),
            client.height()};
}

// A new scale resets panning to the top-left corner, since the old offsets may lie past the new
// picture's edges.
void ViewerWindow::applyScale(double scale) {
    m_scale = scale;
    m_origin = {};
    ui::invalidateRect(m_window, nullptr, true);
}

// Clamps so that the last page is full. With 100 lines and 20 a page, the first line can go up to
// 80, so scrollTo(lineCount()) lands on 80; when all lines fit, the first line is 0.
void ViewerWindow::scrollTo(std::size_t line) {
    const std::size_t count = lineCount();
    const std::size_t page = linesPerPage();
    const std::size_t lastFirst = count > page ? count - page : 0;
    m_firstLine = std::min(line, lastFirst);
    updateScrollBar();
    ui::invalidateRect(m_window, nullptr, true);
}

void ViewerWindow::onKey(std::uint32_t key) {
    // The controls' views scroll themselves, also when the window kept the focus (after a
    // dialog or a menu).
    const ui::WindowHandle pane = m_mode == ViewMode::Html ? m_html.control()
                                  : m_mode == ViewMode::RichText || m_mode == ViewMode::InkNote
                                      ? m_richInk.control()
                                      : ui::kNoWindow;
    if (pane != ui::kNoWindow) {
        ui::sendMessage(pane, ui::msg::KeyDown, key);
        return;
    }
    if (m_mode == ViewMode::Picture) {
        const PictureGeometry g = geometry();
        // Panning stops where the scaled picture's far edge meets the window's: 600 scaled pixels
        // in a 400-pixel window allow x up to 200, and a picture within the window cannot pan.
        const int maxX = std::max(0, static_cast<int>(g.pictureWidth * m_scale) - g.windowWidth);
        const int maxY = std::max(0, static_cast<int>(g.pictureHeight * m_scale) - g.windowHeight);
        if (key == ui::vk::Left || key == ui::vk::Right)
            m_origin.x = std::clamp(
                m_origin.x + (key == ui::vk::Left ? -kPictureStep : kPictureStep), 0, maxX);
        else if (key == ui::vk::Up || key == ui::vk::Down)
            m_origin.y = std::clamp(m_origin.y + (key == ui::vk::Up ? -kPictureStep : kPictureStep),
                                    0, maxY);
        ui::invalidateRect(m_window, nullptr, true);
        return;
    }
    // Line and page keys go through scrollTo, which clamps the far end; only Prior and Up need
    // guarding against going below 0.
    const std::size_t page = linesPerPage();
    switch (key) {
        case ui::vk::Prior:
            scrollTo(m_firstLine > page ? m_firstLine - page : 0);
            break;
        case ui::vk::Next:
            scrollTo(m_firstLine + page);
            break;
        case ui::vk::Home:
            scrollTo(0);
            break;
        case ui::vk::End:
            scrollTo(lineCount());
            break;
        case ui::vk::Up:
            scrollTo(m_firstLine > 0 ? m_firstLine - 1 : 0);
            break;
        case ui::vk::Down:
            scrollTo(m_firstLine + 1);
            break;
        case ui::vk::Left:
        case ui::vk::Right: {
            const int step =
                kSidewaysStepChars * std::max(1, viewFont().metrics().averageCharWidth);
            scrollSideways(m_firstPixel + (key == ui::vk::Left ? -step : step));
            break;
        }
        default:
            break;
    }
}

// The width left for text is the client width, less the vertical bar when it is visible.
int ViewerWindow::textWidth() const noexcept {
    const ui::Rect client = ui::clientRect(m_window);
    return ui::isVisible(m_scrollBar) ? client.width() - ui::windowRect(m_scrollBar).width()
                                      : client.width();
}

// The vertical bar takes the right edge at full height, and the sideways bar runs along the
// bottom, stopping where the vertical bar begins, so the two never overlap.
void ViewerWindow::placeScrollBar() {
    const ui::Rect client = ui::clientRect(m_window);
    const int bar = ui::scaled(kScrollBarWidth);
    ui::moveWindow(m_scrollBar, {client.right - bar, 0, client.right, client.bottom});
    ui::moveWindow(m_sidewaysBar, {0, client.bottom - bar, client.right - bar, client.bottom});
}

// The bars are placed before anything measures the width, and the scroll bars are updated after
// the lines, whose count they show.
void ViewerWindow::onSize() {
    placeScrollBar();
    m_html.place(ui::clientRect(m_window));
    m_richInk.place(ui::clientRect(m_window));
    // Wrapped lines and fixed-length lines follow the width.
    if (drawsLines())
        rebuildLines();
    updateScrollBar();
    ui::invalidateRect(m_window, nullptr, true);
}

// Keeps the same text at the top: the byte offset of the old first line is looked up in the new
// index, so a line starting at byte 500 stays in view after re-wrapping. The result is clamped to
// the last line.
void ViewerWindow::rebuildLines() {
    const std::size_t offset = offsetOfLine(m_firstLine);
    buildLines();
    m_firstLine = std::min(lineOf(offset), lineCount() > 0 ? lineCount() - 1 : 0);
    m_widest = widestLineEstimate();
}

int ViewerWindow::widestLineEstimate() {
    // The line of most bytes stands for the widest: measuring every line of a large file would
    // cost more than the file's index. Lines in sight are measured as they come into view.
    std::size_t longest = 0;
    if (m_mode == ViewMode::AnsiText || m_mode == ViewMode::UnicodeText) {
        std::size_t most = 0;
        for (std::size_t line = 0; line < m_lines.size(); ++line) {
            const std::size_t end =
                line + 1 < m_lines.size() ? m_lines[line + 1] : m_buffer.bytes().size();
            if (end - m_lines[line] > most) {
                most = end - m_lines[line];
                longest = line;
            }
        }
    }
    // With no lines, from an empty index or a view not drawn here, the width is 0.
    if (longest >= lineCount())
        return 0;
    ui::Bitmap scratch = ui::Bitmap::create(1, 1);
    ui::DeviceContext dc(scratch);
    dc.selectFont(viewFont());
    return lineWidth(dc, lineText(longest));
}

// Shows the sideways bar only when the widest line plus the margin exceeds the text width;
// wrapping and the views not drawn here hide it and scroll back to pixel 0.
void ViewerWindow::updateSidewaysBar() {
    const bool before = ui::isVisible(m_sidewaysBar);
    if (!drawsLines() || m_settings.wrap) {
        ui::showWindow(m_sidewaysBar, ui::sw::Hide);
        m_firstPixel = 0;
        return;
    }
    ui::Bitmap scratch = ui::Bitmap::create(1, 1);
    ui::DeviceContext dc(scratch);
    dc.selectFont(viewFont());
    // m_widest only grows. Each call measures the lines now in view, so the range widens as wider
    // lines come into sight, until the next rebuild.
    const std::size_t last = std::min(lineCount(), m_firstLine + linesPerPage() + 1);
    for (std::size_t line = m_firstLine; line < last; ++line)
        m_widest = std::max(m_widest, lineWidth(dc, lineText(line)));
    const int page = textWidth();
    const int total = m_widest + kRightMargin;
    const bool wanted = total > page;
    if (wanted != before)
        ui::showWindow(m_sidewaysBar, wanted ? ui::sw::Show : ui::sw::Hide);
    // The offset stays between 0 and the width that still leaves a full page of text: a total of
    // 900 with a page of 400 allows up to 500.
    m_firstPixel = std::clamp(m_firstPixel, 0, std::max(0, total - page));
    // Pixel totals over 65535 are divided by ScrollRange's factor: a total of 100000 gives factor
    // 3, a bar maximum of 33333 and a page a third of the text width.
    const ScrollRange range = ScrollRange::forRange(static_cast<std::size_t>(total));
    ui::scrollbar::ScrollInfo info;
    info.mask = ui::scrollbar::sif::Range | ui::scrollbar::sif::Page | ui::scrollbar::sif::Pos;
    info.max = range.toBar(static_cast<std::size_t>(total - 1));
    info.page = static_cast<unsigned>(
        std::max<std::size_t>(1, static_cast<std::size_t>(page) / range.factor));
    info.pos = range.toBar(static_cast<std::size_t>(m_firstPixel));
    ui::sendMessage(m_sidewaysBar, ui::scrollbar::msg::SetScrollInfo, 1,
                    reinterpret_cast<ui::LParam>(&info));
}

// Only the lower bound is applied here; updateSidewaysBar applies the upper one and updates the
// bar.
void ViewerWindow::scrollSideways(int firstPixel) {
    m_firstPixel = std::max(0, firstPixel);
    updateSidewaysBar();
    ui::invalidateRect(m_window, nullptr, true);
}

void ViewerWindow::onHorizontalScroll(std::uint16_t code) {
    const int step = std::max(1, viewFont().metrics().averageCharWidth);
    const int page = textWidth();
    switch (code) {
        case ui::scrollbar::sb::LineUp:
            return scrollSideways(m_firstPixel - step);
        case ui::scrollbar::sb::LineDown:
            return scrollSideways(m_firstPixel + step);
        case ui::scrollbar::sb::PageUp:
            return scrollSideways(m_firstPixel - page);
        case ui::scrollbar::sb::PageDown:
            return scrollSideways(m_firstPixel + page);
        case ui::scrollbar::sb::Top:
            return scrollSideways(0);
        case ui::scrollbar::sb::Bottom:
            // Bottom asks for m_widest, which updateSidewaysBar brings down to the last full page.
            return scrollSideways(m_widest);
        case ui::scrollbar::sb::ThumbTrack:
        case ui::scrollbar::sb::ThumbPosition: {
            ui::scrollbar::ScrollInfo info;
            info.mask = ui::scrollbar::sif::TrackPos;
            ui::sendMessage(m_sidewaysBar, ui::scrollbar::msg::GetScrollInfo, 0,
                            reinterpret_cast<ui::LParam>(&info));
            // The factor is computed again from the same total updateSidewaysBar used, so a track
            // position of 1000 with factor 3 returns to pixel 3000.
            const auto total = static_cast<std::size_t>(m_widest + kRightMargin);
            return scrollSideways(
                static_cast<int>(ScrollRange::forRange(total).fromBar(info.trackPos)));
        }
        default:
            return;
    }
}

void ViewerWindow::updateScrollBar() {
    // The sideways bar first: it takes a line or two from the page.
    updateSidewaysBar();
    if (!drawsLines())
        return;
    const std::size_t count = lineCount();
    // Long files are scaled into the 16-bit bar the same way: 200000 lines give factor 6, a
    // maximum of 33333 and, for a 20-line page, a bar page of 3.
    const ScrollRange range = ScrollRange::forRange(count);
    ui::scrollbar::ScrollInfo info;
    info.mask = ui::scrollbar::sif::Range | ui::scrollbar::sif::Page | ui::scrollbar::sif::Pos;
    info.max = range.toBar(count > 0 ? count - 1 : 0);
    info.page = static_cast<unsigned>(std::max<std::size_t>(1, linesPerPage() / range.factor));
    info.pos = range.toBar(m_firstLine);
    ui::sendMessage(m_scrollBar, ui::scrollbar::msg::SetScrollInfo, 1,
                    reinterpret_cast<ui::LParam>(&info));
}

void ViewerWindow::onVerticalScroll(std::uint16_t code) {
    const std::size_t page = linesPerPage();
    switch (code) {
        case ui::scrollbar::sb::LineUp:
            scrollTo(m_firstLine > 0 ? m_firstLine - 1 : 0);
            break;
        case ui::scrollbar::sb::LineDown:
            scrollTo(m_firstLine + 1);
            break;
        case ui::scrollbar::sb::PageUp:
            scrollTo(m_firstLine > page ? m_firstLine - page : 0);
            break;
        case ui::scrollbar::sb::PageDown:
            scrollTo(m_firstLine + page);
            break;
        case ui::scrollbar::sb::Top:
            scrollTo(0);
            break;
        case ui::scrollbar::sb::Bottom:
            scrollTo(lineCount());
            break;
        case ui::scrollbar::sb::ThumbTrack:
        case ui::scrollbar::sb::ThumbPosition: {
            ui::scrollbar::ScrollInfo info;
            info.mask = ui::scrollbar::sif::TrackPos;
            ui::sendMessage(m_scrollBar, ui::scrollbar::msg::GetScrollInfo, 0,
                            reinterpret_cast<ui::LParam>(&info));
            scrollTo(ScrollRange::forRange(lineCount()).fromBar(info.trackPos));
            break;
        }
        default:
            break;
    }
}

void ViewerWindow::find(const SearchRequest& request) {
    // The rich views show text that is not in the file as such: matches could not be shown.
    if (!drawsLines())
        return;
    const bool unicode = m_mode == ViewMode::UnicodeText;
    // Repeating the request while a match is shown continues one character past the match's start,
    // one byte in ANSI and two in UTF-16, so overlapping matches are found. A new request starts
    // at the top line shown.
    const std::size_t start = m_search == request && m_match ? m_match->offset + (unicode ? 2 : 1)
                                                             : offsetOfLine(m_firstLine);
    m_search = request;
    const auto hit = findText(m_buffer.bytes(), unicode, request, start);
    // A miss leaves the previous match in place, and so does declining to wrap; in both cases
    // m_search already holds the new request for Find Next.
    if (!hit) {
        ui::messageBox(m_window, request.text, u"Not found", ui::mb::Ok | ui::mb::IconAsterisk);
        return;
    }
    if (hit->wrapped &&
        ui::messageBox(m_window, u"End of file reached.\nStart from beginning?", u"Question",
                       ui::mb::YesNo | ui::mb::IconQuestion) != ui::id::Yes)
        return;
    m_match = hit;
    const std::size_t line = lineOf(hit->offset);
    // The view scrolls only when the hit's line is off the page, and then puts that line at the
    // top as far as the end allows.
    if (line < m_firstLine || line >= m_firstLine + linesPerPage())
        scrollTo(line);
    ui::invalidateRect(m_window, nullptr, true);
}

// Wrapping changes the line index, so the setting is stored and the file reopened; if open fails,
// the old value is put back and stored again.
void ViewerWindow::setWrap(bool wrap) {
    m_settings.wrap = wrap;
    saveSettings();
    if (!open(m_requested)) {
        m_settings.wrap = !wrap;
        saveSettings();
    }
}

void ViewerWindow::command(std::uint32_t id) {
    if (id >= command::FirstViewMode && id <= command::LastViewMode) {
        // View-mode items are numbered like ViewMode, so FirstViewMode + 5 opens the file as HTML.
        open(static_cast<ViewMode>(id - command::FirstViewMode));
        return;
    }
    // Zoom commands need the picture view and a decoded bitmap; the geometry is read before any
    // change.
    const bool picture = m_mode == ViewMode::Picture && m_picture;
    const PictureGeometry g = geometry();
    switch (id) {
        case command::WordWrap:
            setWrap(!m_settings.wrap);
            break;
        case command::SetFont:
            chooseFont();
            break;
        case command::Find:
            if (!drawsLines())
                break;
            if (const auto request = askSearchRequest(m_window, m_search))
                find(*request);
            break;
        case command::FindNext:
            if (m_search)
                find(*m_search);
            break;
        case command::ZoomIn:
            if (const auto next = picture ? zoomIn(g, m_scale) : std::nullopt)
                applyScale(*next);
            break;
        case command::ZoomOut:
            if (const auto next = picture ? zoomOut(g, m_scale) : std::nullopt)
                applyScale(*next);
            break;
        case command::FitToWindow:
        case command::OriginalSize:
            if (!picture)
                break;
            // Fit or original size becomes the startup mode only when the picture is larger than
            // the window. The new mode is written with the next saveSettings call, at the latest
            // on Destroy, since a picture was shown.
            if (largerThanWindow(g))
                m_settings.startupShrinkMode =
                    id == command::FitToWindow ? ShrinkMode::FitToWindow : ShrinkMode::OriginalSize;
            applyScale(id == command::FitToWindow ? fitScale(g) : 1.0);
            break;
        default:
            break;
    }
}

void ViewerWindow::chooseFont() {
    const auto choice = askFont(m_window, {m_settings.fontName, m_settings.fontSize});
    if (!choice)
        return;
    // The face is cut to kMaxFontName characters, the same limit loading applies.
    m_settings.fontName = choice->face.substr(0, kMaxFontName);
    m_settings.fontSize = choice->height;
    saveSettings();
    // The text font is rebuilt from the stored values and handed to the rich-ink control, which
    // ignores it while no control exists.
    m_textFont = ui::Font(ui::FontSpec{m_settings.fontName, m_settings.fontSize});
    m_richInk.setFont(m_textFont);
    // The fixed-length and hex views keep their own font.
    if (m_mode == ViewMode::AnsiText || m_mode == ViewMode::UnicodeText) {
        rebuildLines();
        updateScrollBar();
    }
    ui::invalidateRect(m_window, nullptr, true);
}

// A failed save is dropped; the viewer goes on with the settings it holds in memory.
void ViewerWindow::saveSettings() {
    (void)saveViewerSettings(m_settings);
}

// Unlisted failures get the generic text, and only the memory failure carries the hand icon.
void ViewerWindow::showFailure(OpenFailure failure) {
    WStringView text = u"Can't open the file.";
    std::uint32_t icon = 0;
    switch (failure) {
        case OpenFailure::RomModule:
            text = u"Can't open the file.\nIt is an operating system file stored in ROM.";
            break;
        case OpenFailure::NotFound:
            text = u"File not found.";
            break;
        case OpenFailure::NotEnoughMemory:
            text = u"Not enough memory.\nFile too long.";
            icon = ui::mb::IconHand;
            break;
        default:
            break;
    }
    ui::messageBox(m_window, text, u"Error", ui::mb::Ok | icon);
}

ui::LResult ViewerWindow::procedure(ui::WindowHandle window, std::uint32_t message,
                                    ui::WParam wParam, ui::LParam lParam) noexcept {
    // Create arrives during createWindow, and its record's param is the WString address that
    // create passed. The object made here keeps its own copy of the path and is attached to the
    // window.
    if (message == ui::msg::Create) {
        const auto* record = reinterpret_cast<const ui::CreateRecord*>(lParam);
        const auto* path = static_cast<const WString*>(record->param);
        ui::setWindowState(window, std::make_unique<ViewerWindow>(window, *path));
        return 0;
    }
    ViewerWindow* self = of(window);
    // Messages before Create, or for a window without attached state, go to default handling.
    if (self == nullptr)
        return ui::defWindowProc(window, message, wParam, lParam);
    switch (message) {
        case ui::msg::Paint:
            self->paint();
            return 0;
        case ui::msg::Size:
            self->onSize();
            return 0;
        case ui::msg::KeyDown:
            self->onKey(static_cast<std::uint32_t>(wParam));
            return 0;
        case ui::msg::VScroll:
            self->onVerticalScroll(static_cast<std::uint16_t>(wParam & 0xFFFF));
            return 0;
        case ui::msg::HScroll:
            self->onHorizontalScroll(static_cast<std::uint16_t>(wParam & 0xFFFF));
            return 0;
        case ui::msg::Notify:
            // Every notification is passed to the HTML pane as an htmlview notification.
            self->m_html.onNotify(*reinterpret_cast<const ui::htmlview::Notification*>(lParam));
            return 0;
        case ui::msg::GetDialogCode:
            // Asking for all keys lets arrow and page keys reach onKey instead of being used for
            // dialog navigation.
            return ui::dlgc::WantAllKeys;
        case ui::msg::Command:
            self->command(static_cast<std::uint32_t>(wParam & 0xFFFF));
            return 0;
        case ui::msg::Close:
            ui::destroyWindow(window);
            return 0;
        case ui::msg::Destroy:
            // Settings are written on Destroy only when a picture was shown, since the picture's
            // fit and original-size commands change the shrink mode without saving it.
            if (self->m_pictureShown)
                self->saveSettings();
            return 0;
        default:
            return ui::defWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace zavro::viewer
