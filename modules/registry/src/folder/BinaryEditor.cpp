/*
 * Runs the binary editor window. A state object, made on the create message, holds a BinaryBuffer,
 * the font, a child scroll bar and the first row shown. editorProc sends size, scroll, pen, key
 * and character messages to that state. Each input handler changes the buffer and calls
 * showCursor, which scrolls the cursor's row into view and asks for a repaint. paint then draws
 * the visible rows with the selection and the cursor.
 */
#include "BinaryEditor.h"

#include <algorithm>
#include <memory>

#include "BinaryBuffer.h"
#include "platform/ui/Beep.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::registryfolders {

namespace {

// Width before ui::scaled; the scroll bar takes this strip at the right of the client area.
constexpr int kScrollBarWidth = 13;
// Pixels left of the text, also taken off pen positions.
constexpr int kMargin = 2;

class EditorState final : public ui::WindowState {
public:
    explicit EditorState(ui::WindowHandle window)
        : m_window(window),
          m_font(ui::FontSpec{u"Courier New", -ui::scaled(12)}),
          m_scrollBar(ui::createWindow({.className = ui::scrollbar::kClassName,
                                        .text = {},
                                        .style = ui::style::Child | ui::style::Visible |
                                                 ui::scrollbar::style::Vertical,
                                        .exStyle = 0,
                                        .rect = {},
                                        .parent = window})) {
        // Measures one "0" on a 1x1 bitmap to get the cell size, and one width serves every column
        // of the fixed-pitch font. Both sides are held to at least 1 because pen positions and row
        // counts are divided by them.
        const ui::Bitmap probe = ui::Bitmap::create(1, 1);
        ui::DeviceContext dc(probe);
        dc.selectFont(m_font);
        const ui::Size cell = dc.textExtent(u"0");
        m_cell = {std::max(cell.cx, 1), std::max(cell.cy, 1)};
    }

    void setData(std::span<const std::byte> data) {
        m_buffer = BinaryBuffer(data);
        m_top = 0;
        layOut();
    }

    [[nodiscard]] const std::vector<std::byte>& data() const noexcept { return m_buffer.data(); }

    void layOut() {
        const ui::Rect client = ui::clientRect(m_window);
        const int bar = ui::scaled(kScrollBarWidth);
        ui::moveWindow(m_scrollBar, {client.right - bar, 0, client.right, client.bottom});
        // Re-clamps the top row and refreshes the scroll range for the new height.
        scrollTo(m_top);
    }

    void onScroll(std::uint16_t code, int thumb) {
        namespace sb = ui::scrollbar::sb;
        // A page keeps one row of the previous view on screen.
        const int page = std::max(visibleRows() - 1, 1);
        switch (code) {
            case sb::LineUp: return scrollTo(m_top - 1);
            case sb::LineDown: return scrollTo(m_top + 1);
            case sb::PageUp: return scrollTo(m_top - page);
            case sb::PageDown: return scrollTo(m_top + page);
            case sb::ThumbTrack:
            case sb::ThumbPosition: return scrollTo(thumb);
            case sb::Top: return scrollTo(0);
            // scrollTo clamps this to the last top that still fills the window.
            case sb::Bottom: return scrollTo(rows());
            default: return;
        }
    }

    void onPen(ui::Point point, bool extend) {
        // A drag above the window lands on the top row, and rows below the data are held to the
        // last one.
        if (point.y < 0)
            point.y = 0;
        const auto row = static_cast<std::size_t>(m_top + point.y / m_cell.cy);
        const auto character = static_cast<std::size_t>(std::max(point.x - kMargin, 0) / m_cell.cx);
        const auto hit = m_buffer.hitAt(std::min(row, rows() - 1), character);
        // A drag keeps to the column it started in.
        m_buffer.setCursor(hit.position, extend ? m_buffer.column() : hit.column, extend);
        showCursor();
    }

    void onKey(std::uint32_t key) {
        const bool shift = ui::isKeyDown(ui::vk::Shift);
        const auto perRow = static_cast<std::ptrdiff_t>(BinaryBuffer::kBytesPerRow);
        // Only Delete can fail, since moves are clamped and never beep. Other keys return without
        // a repaint.
        bool done = true;
        switch (key) {
            case ui::vk::Left: m_buffer.moveBy(-1, shift); break;
            case ui::vk::Right: m_buffer.moveBy(1, shift); break;
            case ui::vk::Up: m_buffer.moveBy(-perRow, shift); break;
            case ui::vk::Down: m_buffer.moveBy(perRow, shift); break;
            case ui::vk::Delete: done = m_buffer.deleteForward(); break;
            default: return;
        }
        if (!done)
            ui::beep();
        showCursor();
    }

    void onCharacter(char16_t character) {
        if (character == u'\b') {
            if (!m_buffer.deleteBackward())
                ui::beep();
        } else if (character < 32) {
            return;
        } else if (!(m_buffer.column() == BinaryColumn::Hex ? m_buffer.typeHexDigit(character)
                                                             : m_buffer.typeCharacter(character))) {
            ui::beep();
        }
        showCursor();
    }

    void onFocus(bool focused) {
        m_focused = focused;
        // The cursor is drawn only while the window has focus, so a focus change repaints.
        ui::invalidateRect(m_window, nullptr, false);
    }

    void paint() {
        ui::PaintScope scope(m_window);
        ui::DeviceContext& dc = scope.dc();
        const ui::Rect client = ui::clientRect(m_window);
        dc.fillSolidRect(client, ui::sysColor(ui::color::Window));
        dc.selectFont(m_font);
        dc.setBackgroundMode(ui::BackgroundMode::Transparent);
        // One row past the whole visible rows is drawn, for a partly shown row at the bottom.
        const std::size_t last = std::min(rows(), static_cast<std::size_t>(m_top + visibleRows() + 1));
        for (std::size_t row = static_cast<std::size_t>(m_top); row < last; ++row) {
            const int y = static_cast<int>(row - static_cast<std::size_t>(m_top)) * m_cell.cy;
            // The highlight goes down first, so the text drawn with a transparent background sits
            // on top of it.
            paintSelection(dc, row, y);
            dc.setTextColor(ui::sysColor(ui::color::WindowText));
            dc.textOut({kMargin, y}, m_buffer.rowText(row));
        }
        if (m_focused)
            paintCursor(dc);
    }

private:
    [[nodiscard]] std::size_t rows() const noexcept { return m_buffer.rowCount(); }

    [[nodiscard]] int visibleRows() const noexcept {
        // Only whole rows count, with at least one, so the page and scroll limits never reach
        // zero.
        return std::max(ui::clientRect(m_window).height() / m_cell.cy, 1);
    }

    void scrollTo(int top) {
        // The last top puts the last row at the bottom, so 10 rows with 4 visible allow tops 0 to
        // 6. The bar gets a range of 0 to rows - 1 and a page of the visible rows.
        const int lastTop = std::max(static_cast<int>(rows()) - visibleRows(), 0);
        m_top = std::clamp(top, 0, lastTop);
        ui::scrollbar::ScrollInfo info;
        info.mask = ui::scrollbar::sif::Range | ui::scrollbar::sif::Page | ui::scrollbar::sif::Pos;
        info.max = static_cast<int>(rows()) - 1;
        info.page = static_cast<unsigned>(visibleRows());
        info.pos = m_top;
        ui::sendMessage(m_scrollBar, ui::scrollbar::msg::SetScrollInfo, 1,
                        reinterpret_cast<ui::LParam>(&info));
        ui::invalidateRect(m_window, nullptr, false);
    }

    // Scrolls so the cursor's row shows, and paints it.
    void showCursor() {
        const int row = static_cast<int>(m_buffer.cursor() / BinaryBuffer::kBytesPerRow);
        // Scrolls only as far as needed. A cursor row of 12 with top 5 and 4 rows visible sets the
        // top to 9.
        if (row < m_top)
            scrollTo(row);
        else if (row >= m_top + visibleRows())
            scrollTo(row - visibleRows() + 1);
        else
            ui::invalidateRect(m_window, nullptr, false);
    }

    // Left edge of a byte's cell in a column, in pixels.
    [[nodiscard]] int cellLeft(std::size_t position, BinaryColumn column) const noexcept {
        const std::size_t inRow = position % BinaryBuffer::kBytesPerRow;
        // With four offset digits, byte 2 of a row starts at character 13 in the hex column and 22
        // in the character column.
        const std::size_t character = column == BinaryColumn::Hex
                                          ? m_buffer.hexStart() + 3 * inRow
                                          : m_buffer.characterStart() + inRow;
        return kMargin + static_cast<int>(character) * m_cell.cx;
    }

    void paintSelection(ui::DeviceContext& dc, std::size_t row, int y) {
        const std::size_t first = row * BinaryBuffer::kBytesPerRow;
        // The selection is clipped to this row's bytes, so an empty selection or one outside the
        // row paints nothing.
        const std::size_t from = std::max(m_buffer.selectionStart(), first);
        const std::size_t to =
            std::min(m_buffer.selectionEnd(), first + BinaryBuffer::kBytesPerRow);
        for (std::size_t at = from; at < to; ++at) {
            const int hex = cellLeft(at, BinaryColumn::Hex);
            const int character = cellLeft(at, BinaryColumn::Characters);
            const ui::Color shade = ui::sysColor(ui::color::Highlight);
            // The hex pair is shaded over two cells and the character over one.
            dc.fillSolidRect({hex, y, hex + 2 * m_cell.cx, y + m_cell.cy}, shade);
            dc.fillSolidRect({character, y, character + m_cell.cx, y + m_cell.cy}, shade);
        }
    }

    void paintCursor(ui::DeviceContext& dc) {
        const std::size_t position = m_buffer.cursor();
        const int row = static_cast<int>(position / BinaryBuffer::kBytesPerRow) - m_top;
        int x = cellLeft(position, m_buffer.column());
        // After a first hex digit the bar moves onto the low digit.
        if (m_buffer.halfTyped())
            x += m_cell.cx;
        const int y = row * m_cell.cy;
        // A bar one scaled pixel wide, and at least one, sits at the left of the cursor's cell.
        // Past the last byte it stands in the final row.
        dc.fillSolidRect({x, y, x + std::max(ui::scaled(1), 1), y + m_cell.cy},
                         ui::sysColor(ui::color::WindowText));
    }

    ui::WindowHandle m_window;
    ui::Font m_font;
    ui::WindowHandle m_scrollBar;
    ui::Size m_cell;
    BinaryBuffer m_buffer;
    // The first row shown, held by scrollTo between 0 and the last top.
    int m_top = 0;
    bool m_focused = false;
};

ui::LResult editorProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                       ui::LParam lParam) noexcept {
    if (message == ui::msg::Create) {
        // The window owns the state from here. Messages that come before it, or to a window
        // without it, go to the default procedure.
        ui::setWindowState(window, std::make_unique<EditorState>(window));
        return 0;
    }
    auto* state = ui::stateOf<EditorState>(window);
    if (!state)
        return ui::defWindowProc(window, message, wParam, lParam);
    switch (message) {
        case ui::msg::Size:
            state->layOut();
            return 0;
        case ui::msg::VScroll:
            // The low word is the scroll code and the high word is the thumb position used for
            // thumb tracking.
            state->onScroll(static_cast<std::uint16_t>(wParam & 0xFFFF),
                            static_cast<int>((wParam >> 16) & 0xFFFF));
            return 0;
        case ui::msg::LButtonDown:
            ui::setFocus(window);
            // Capture keeps mouse moves coming while a drag leaves the window. A shift-click
            // extends the selection.
            ui::setCapture(window);
            state->onPen(ui::pointFromLParam(lParam), ui::isKeyDown(ui::vk::Shift));
            return 0;
        case ui::msg::MouseMove:
            // Moves count only while the left button is held, and they always extend.
            if (wParam & ui::mk::LButton)
                state->onPen(ui::pointFromLParam(lParam), true);
            return 0;
        case ui::msg::LButtonUp:
            ui::releaseCapture();
            return 0;
        case ui::msg::KeyDown:
            state->onKey(static_cast<std::uint32_t>(wParam));
            return 0;
        case ui::msg::Char:
            state->onCharacter(static_cast<char16_t>(wParam));
            return 0;
        case ui::msg::GetDialogCode:
            // Asks a dialog to pass arrow keys and characters to the control instead of using them
            // itself.
            return ui::dlgc::WantArrows | ui::dlgc::WantChars;
        case ui::msg::SetFocus:
        case ui::msg::KillFocus:
            state->onFocus(message == ui::msg::SetFocus);
            return 0;
        case ui::msg::EraseBackground:
            // paint fills the whole client area itself, so the default erase is skipped.
            return 1;
        case ui::msg::Paint:
            state->paint();
            return 0;
        default:
            return ui::defWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

bool registerBinaryEditor() noexcept {
    // Repeated calls return true without registering again.
    if (ui::isClassRegistered(kBinaryEditorClass))
        return true;
    return ui::registerClass({WString(kBinaryEditorClass), &editorProc, 0, 0, std::nullopt});
}

void setBinaryEditorData(ui::WindowHandle editor, std::span<const std::byte> data) noexcept {
    // Exceptions from setData are swallowed to keep the noexcept promise. A window without editor
    // state is left alone.
    try {
        if (auto* state = ui::stateOf<EditorState>(editor))
            state->setData(data);
    } catch (...) {
    }
}

std::vector<std::byte> binaryEditorData(ui::WindowHandle editor) {
    // Returns a copy of the bytes. A window without editor state gives none.
    if (const auto* state = ui::stateOf<EditorState>(editor))
        return state->data();
    return {};
}

}  // namespace zavro::registryfolders
