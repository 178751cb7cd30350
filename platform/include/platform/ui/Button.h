#pragma once

#include <cstdint>

#include "platform/base/WString.h"

// The button class: push, default, check, auto-check, three-state, radio, auto-radio, group box
// and owner-drawn buttons. Clicks reach the parent as msg::Command with notify::Clicked.
namespace zavro::ui::button {

inline constexpr WStringView kClassName = u"Button";

namespace msg {
inline constexpr std::uint32_t GetCheck = 0x00F0;
inline constexpr std::uint32_t SetCheck = 0x00F1;
inline constexpr std::uint32_t GetState = 0x00F2;
inline constexpr std::uint32_t SetState = 0x00F3;
inline constexpr std::uint32_t SetStyle = 0x00F4;
inline constexpr std::uint32_t Click = 0x00F5;
inline constexpr std::uint32_t GetImage = 0x00F6;
inline constexpr std::uint32_t SetImage = 0x00F7;
}  // namespace msg

namespace style {
inline constexpr std::uint32_t PushButton = 0x0000;
inline constexpr std::uint32_t DefPushButton = 0x0001;
inline constexpr std::uint32_t CheckBox = 0x0002;
inline constexpr std::uint32_t AutoCheckBox = 0x0003;
inline constexpr std::uint32_t RadioButton = 0x0004;
inline constexpr std::uint32_t ThreeState = 0x0005;
inline constexpr std::uint32_t AutoThreeState = 0x0006;
inline constexpr std::uint32_t GroupBox = 0x0007;
inline constexpr std::uint32_t AutoRadioButton = 0x0009;
inline constexpr std::uint32_t OwnerDraw = 0x000B;
inline constexpr std::uint32_t TypeMask = 0x000F;
inline constexpr std::uint32_t LeftText = 0x0020;
inline constexpr std::uint32_t Bitmap = 0x0080;
// The text of a check box or radio button wraps at word breaks onto the lines its height holds.
inline constexpr std::uint32_t MultiLine = 0x2000;
inline constexpr std::uint32_t Notify = 0x4000;
}  // namespace style

namespace notify {
inline constexpr std::uint16_t Clicked = 0;
inline constexpr std::uint16_t SetFocus = 6;
inline constexpr std::uint16_t KillFocus = 7;
}  // namespace notify

inline constexpr unsigned kUnchecked = 0;
inline constexpr unsigned kChecked = 1;
inline constexpr unsigned kIndeterminate = 2;
inline constexpr unsigned kPushed = 4;
inline constexpr unsigned kFocus = 8;

}  // namespace zavro::ui::button
