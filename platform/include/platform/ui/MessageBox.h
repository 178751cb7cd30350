#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// Message boxes: a modal dialog with a text, an icon and a row of buttons.
namespace zavro::ui {

namespace mb {
inline constexpr std::uint32_t Ok = 0x0000;
inline constexpr std::uint32_t OkCancel = 0x0001;
inline constexpr std::uint32_t AbortRetryIgnore = 0x0002;
inline constexpr std::uint32_t YesNoCancel = 0x0003;
inline constexpr std::uint32_t YesNo = 0x0004;
inline constexpr std::uint32_t RetryCancel = 0x0005;
inline constexpr std::uint32_t TypeMask = 0x000F;
inline constexpr std::uint32_t IconHand = 0x0010;
inline constexpr std::uint32_t IconQuestion = 0x0020;
inline constexpr std::uint32_t IconExclamation = 0x0030;
inline constexpr std::uint32_t IconAsterisk = 0x0040;
inline constexpr std::uint32_t IconMask = 0x00F0;
inline constexpr std::uint32_t DefButton1 = 0x0000;
inline constexpr std::uint32_t DefButton2 = 0x0100;
inline constexpr std::uint32_t DefButton3 = 0x0200;
inline constexpr std::uint32_t DefMask = 0x0F00;
inline constexpr std::uint32_t ApplicationModal = 0x0000;
inline constexpr std::uint32_t SetForeground = 0x00010000;
inline constexpr std::uint32_t Topmost = 0x00040000;
}  // namespace mb

// Shows the box and returns the id of the button chosen (id::Ok, id::Cancel, id::Yes, ...).
// Escape answers id::Cancel when there is a Cancel button, id::Ok when OK is the only button,
// and nothing otherwise.
int messageBox(WindowHandle owner, WStringView text, WStringView caption,
               std::uint32_t flags) noexcept;

}  // namespace zavro::ui
