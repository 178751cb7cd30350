/*
 * Wraps the platform's rich-ink control as a read-only child view. show loads the control's
 * library and makes the control on its first call; on every call it then moves the control,
 * applies font, wrap and title, and streams the file's bytes in. The other methods act on the
 * existing control and do nothing before show has made one.
 */
#include "RichInkPane.h"

#include "platform/ui/Edit.h"
#include "platform/ui/RichInk.h"
#include "platform/ui/Window.h"

namespace zavro::viewer {

namespace {

// The page the viewer asks of the control.
constexpr ui::richink::PageStyle kPageStyle{{15, 0, 100, 16, 0}};

// The message's parameter is the address of the span itself, so pointer and size reach the control
// together; the format selects ink-note or rich-text parsing.
void streamIn(ui::WindowHandle control, std::uint32_t format, std::span<const std::byte> bytes) {
    ui::sendMessage(control, ui::richink::msg::StreamIn, format,
                    reinterpret_cast<ui::LParam>(&bytes));
}

}  // namespace

bool RichInkPane::show(ui::WindowHandle parent, const ui::Rect& area, const RichInkContent& content,
                       const ui::Font& font) {
    if (!m_library.load())
        return false;
    // Page style, an emptied undo buffer and the typing view are set only here, when the control
    // is made; later calls reuse them.
    if (m_control == ui::kNoWindow) {
        m_control = ui::createWindow({.className = ui::richink::kClassName,
                                      .text = {},
                                      .style = ui::style::Child | ui::edit::style::ReadOnly,
                                      .exStyle = 0,
                                      .rect = area,
                                      .parent = parent});
        if (m_control == ui::kNoWindow)
            return false;
        ui::sendMessage(m_control, ui::richink::msg::SetPageStyle, 0,
                        reinterpret_cast<ui::LParam>(&kPageStyle));
        ui::sendMessage(m_control, ui::edit::msg::EmptyUndoBuffer);
        ui::sendMessage(m_control, ui::richink::msg::SetViewMode, ui::richink::view::Typing);
    }
    ui::moveWindow(m_control, area);
    setFont(font);
    ui::sendMessage(m_control, ui::richink::msg::SetWrapMode, content.wrap ? 1 : 0);
    ui::setWindowText(m_control, content.title);
    streamIn(m_control,
             content.inkNote ? ui::richink::format::InkNote : ui::richink::format::RichText,
             content.bytes);
    ui::showWindow(m_control, ui::sw::Show);
    ui::setFocus(m_control);
    return true;
}

// Streaming an empty span drops the previous file's content, which ViewerWindow::open does before
// it switches views.
void RichInkPane::clear() noexcept {
    if (m_control != ui::kNoWindow)
        streamIn(m_control, ui::richink::format::RichText, {});
}

void RichInkPane::hide() noexcept {
    if (m_control != ui::kNoWindow)
        ui::showWindow(m_control, ui::sw::Hide);
}

void RichInkPane::place(const ui::Rect& area) noexcept {
    if (m_control != ui::kNoWindow)
        ui::moveWindow(m_control, area);
}

void RichInkPane::setFont(const ui::Font& font) noexcept {
    if (m_control != ui::kNoWindow)
        ui::sendMessage(m_control, ui::msg::SetFont, static_cast<ui::WParam>(font.handle()), 1);
}

}  // namespace zavro::viewer
