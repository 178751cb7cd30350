/*
 * Defines the numbers of the static control class: its class name, the messages that set and get
 * its icon or image, its styles and its two notification codes. The style word mixes a type value
 * in the low five bits with flags above them.
 */
#pragma once

#include <cstdint>

#include "platform/base/WString.h"

// The static class: text, icon, bitmap, frames and owner-drawn statics.
namespace zavro::ui::staticctl {

inline constexpr WStringView kClassName = u"Static";

namespace msg {
// The image messages are consecutive from 0x0170, with set before get in each pair.
inline constexpr std::uint32_t SetIcon = 0x0170;
inline constexpr std::uint32_t GetIcon = 0x0171;
inline constexpr std::uint32_t SetImage = 0x0172;  // wParam image::Bitmap/Icon, lParam handle
inline constexpr std::uint32_t GetImage = 0x0173;
}  // namespace msg

namespace style {
// The types are values, not bits: Bitmap 0x000E shares a bit with Right 0x0002. Compare (style &
// TypeMask) == Bitmap rather than testing single bits.
inline constexpr std::uint32_t Left = 0x0000;
inline constexpr std::uint32_t Center = 0x0001;
inline constexpr std::uint32_t Right = 0x0002;
inline constexpr std::uint32_t Icon = 0x0003;
inline constexpr std::uint32_t BlackRect = 0x0004;
inline constexpr std::uint32_t GrayRect = 0x0005;
inline constexpr std::uint32_t WhiteRect = 0x0006;
inline constexpr std::uint32_t BlackFrame = 0x0007;
inline constexpr std::uint32_t GrayFrame = 0x0008;
inline constexpr std::uint32_t WhiteFrame = 0x0009;
inline constexpr std::uint32_t Simple = 0x000B;
inline constexpr std::uint32_t LeftNoWordWrap = 0x000C;
inline constexpr std::uint32_t OwnerDraw = 0x000D;
inline constexpr std::uint32_t Bitmap = 0x000E;
inline constexpr std::uint32_t TypeMask = 0x001F;
// NoPrefix, Notify and CenterImage all lie above TypeMask, so they never change the type value
// they are or-ed onto.
inline constexpr std::uint32_t NoPrefix = 0x0080;
inline constexpr std::uint32_t Notify = 0x0100;
inline constexpr std::uint32_t CenterImage = 0x0200;
}  // namespace style

namespace notify {
inline constexpr std::uint16_t Clicked = 0;
inline constexpr std::uint16_t DoubleClicked = 1;
}  // namespace notify

}  // namespace zavro::ui::staticctl
