#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// The HTML control, window class "DISPLAYCLASS": shows an HTML text (text, links, tables,
// images) with vertical scrolling. The text arrives in pieces (htmlview::msg::AddText or
// AddTextW) and is laid out at EndOfSource. Images are asked of the parent: it gets an
// InlineImage notification per image and answers with SetImage or ImageFail, then or later.
// The platform library "htmlview.dll" exports InitHTMLControl, which registers the class.
namespace zavro::ui::htmlview {

inline constexpr WStringView kClassName = u"DISPLAYCLASS";

namespace msg {
// wParam unused, lParam a NUL-terminated 8-bit text (UTF-8, or Latin-1 when not valid UTF-8).
inline constexpr std::uint32_t AddText = 0x0400 + 101;
// wParam unused, lParam a NUL-terminated UTF-16 text.
inline constexpr std::uint32_t AddTextW = 0x0400 + 102;
// The text is complete: lay it out and show it.
inline constexpr std::uint32_t EndOfSource = 0x0400 + 104;
// wParam the image's cookie, lParam a const Bitmap* (copied).
inline constexpr std::uint32_t SetImage = 0x0400 + 105;
// wParam the image's cookie: it cannot be had.
inline constexpr std::uint32_t ImageFail = 0x0400 + 106;
// Forgets the text and the images.
inline constexpr std::uint32_t Clear = 0x0400 + 113;
// Answers the laid-out document's height in pixels.
inline constexpr std::uint32_t GetDocumentHeight = 0x0400 + 120;
}  // namespace msg

namespace notify {
inline constexpr std::uint32_t Hotspot = 0x0400 + 101;      // a link was tapped
inline constexpr std::uint32_t InlineImage = 0x0400 + 102;  // an image is wanted
}  // namespace notify

// The record of both notifications (msg::Notify to the parent).
struct Notification {
    NotifyHeader header;
    const char16_t* target = nullptr;  // the link's address or the image's source, as written
    std::uint32_t cookie = 0;          // for InlineImage: what SetImage and ImageFail name
};

// Registers the class; true also when it was registered before.
bool registerHtmlControl() noexcept;

}  // namespace zavro::ui::htmlview
