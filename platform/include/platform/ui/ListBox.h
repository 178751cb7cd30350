/*
 * Names the list box window class and numbers its messages, style bits and parent notifications.
 * Callers send the msg values to a window of kClassName, combine style bits when creating it, and
 * compare replies against kError. There is no behaviour here, only the numbers both sides must
 * agree on.
 */
#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The list box class: single, multiple and extended selection, sorted lists, item data and
// fixed-height owner-drawn items. Notifications go to the parent only with style::Notify.
namespace zavro::ui::listbox {

inline constexpr WStringView kClassName = u"ListBox";
// The list's error reply, -1 as an LResult. Compare replies with this constant rather than with a
// bare literal.
inline constexpr LResult kError = -1;

namespace msg {
// The message numbers run from 0x0180 to 0x01A2 with gaps. A new message needs an unused number in
// that range.
inline constexpr std::uint32_t AddString = 0x0180;
inline constexpr std::uint32_t InsertString = 0x0181;
inline constexpr std::uint32_t DeleteString = 0x0182;
inline constexpr std::uint32_t ResetContent = 0x0184;
inline constexpr std::uint32_t SetSel = 0x0185;
inline constexpr std::uint32_t SetCurSel = 0x0186;
inline constexpr std::uint32_t GetSel = 0x0187;
inline constexpr std::uint32_t GetCurSel = 0x0188;
inline constexpr std::uint32_t GetText = 0x0189;
inline constexpr std::uint32_t GetTextLen = 0x018A;
inline constexpr std::uint32_t GetCount = 0x018B;
inline constexpr std::uint32_t SelectString = 0x018C;
inline constexpr std::uint32_t GetTopIndex = 0x018E;
inline constexpr std::uint32_t FindString = 0x018F;
inline constexpr std::uint32_t GetSelCount = 0x0190;
inline constexpr std::uint32_t GetSelItems = 0x0191;
inline constexpr std::uint32_t SetTopIndex = 0x0197;
inline constexpr std::uint32_t GetItemRect = 0x0198;
inline constexpr std::uint32_t GetItemData = 0x0199;
inline constexpr std::uint32_t SetItemData = 0x019A;
inline constexpr std::uint32_t SetCaretIndex = 0x019E;
inline constexpr std::uint32_t GetCaretIndex = 0x019F;
inline constexpr std::uint32_t SetItemHeight = 0x01A0;
inline constexpr std::uint32_t GetItemHeight = 0x01A1;
inline constexpr std::uint32_t FindStringExact = 0x01A2;
}  // namespace msg

namespace style {
// Each style is a separate single bit, so they can be ORed together. For example, Sort |
// MultipleSel gives 0x000A.
inline constexpr std::uint32_t Notify = 0x0001;
inline constexpr std::uint32_t Sort = 0x0002;
inline constexpr std::uint32_t MultipleSel = 0x0008;
inline constexpr std::uint32_t OwnerDrawFixed = 0x0010;
inline constexpr std::uint32_t HasStrings = 0x0040;
inline constexpr std::uint32_t NoIntegralHeight = 0x0100;
inline constexpr std::uint32_t ExtendedSel = 0x0800;
}  // namespace style

namespace notify {
// These codes are 16-bit, numbered 1 to 5, and are kept distinct from each other.
inline constexpr std::uint16_t SelChange = 1;
inline constexpr std::uint16_t DoubleClick = 2;
inline constexpr std::uint16_t SelCancel = 3;
inline constexpr std::uint16_t SetFocus = 4;
inline constexpr std::uint16_t KillFocus = 5;
}  // namespace notify

}  // namespace zavro::ui::listbox
