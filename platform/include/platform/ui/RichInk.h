#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/WString.h"
#include "platform/text/Rtf.h"
#include "platform/ui/Types.h"

// The rich-ink control, window class "richink": shows a rich-text document read-only, as
// formatted text (faces, sizes, bold, italic, underline, colours, tabs, paragraphs) with word
// wrap, scrolling up and down, and sideways when lines are not wrapped (the arrow keys too). The
// document arrives whole through msg::StreamIn. msg::SetFont gives the face and size of text the
// document leaves unformatted; edit::msg::EmptyUndoBuffer is answered (there is nothing to undo).
// The platform library "richink.dll" exports InitRichInkDLL, which registers the class.
//
// Ink notes: this platform has no ink. A note that carries rich text shows that text; any other
// note shows an empty page headed by the control's window text (its title).
namespace zavro::ui::richink {

inline constexpr WStringView kClassName = u"richink";

namespace msg {
// wParam unused, lParam a const PageStyle*: kept and answered by GetPageStyle; every page is
// drawn alike, white and unruled.
inline constexpr std::uint32_t SetPageStyle = 0x0400 + 285;
// lParam a PageStyle* to fill.
inline constexpr std::uint32_t GetPageStyle = 0x0400 + 286;
// wParam the view mode (view::Typing); kept and answered by GetViewMode.
inline constexpr std::uint32_t SetViewMode = 0x0400 + 287;
inline constexpr std::uint32_t GetViewMode = 0x0400 + 288;
// wParam non-zero: lines break at the window's width; zero: only at line and paragraph ends.
inline constexpr std::uint32_t SetWrapMode = 0x0400 + 289;
// wParam a format (format::RichText or format::InkNote), lParam a const
// std::span<const std::byte>*: replaces the document. Answers the number of bytes taken.
inline constexpr std::uint32_t StreamIn = 0x0400 + 290;
// Answers the laid-out document's height in pixels.
inline constexpr std::uint32_t GetDocumentHeight = 0x0400 + 291;
}  // namespace msg

namespace format {
inline constexpr std::uint32_t RichText = 2;
inline constexpr std::uint32_t InkNote = 67586;
}  // namespace format

namespace view {
inline constexpr std::uint32_t Typing = 1;
}  // namespace view

struct PageStyle {
    std::array<std::int32_t, 5> values{};
};

// Registers the class; true also when it was registered before.
bool registerRichInkControl() noexcept;

// The document the control shows, for tests and tools; nullptr when the window is no richink.
[[nodiscard]] const text::rtf::Document* documentOf(WindowHandle control) noexcept;

}  // namespace zavro::ui::richink
