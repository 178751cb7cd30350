/*
 * Constants for the edit control: its class name, the message numbers sent to it, the style bits
 * it is created with and the notification codes it reports. Each group sits in its own namespace
 * because the values overlap across groups; 0x0001 is style::Center but is no edit message, so
 * each number must be used only where its kind is expected.
 */
#pragma once

#include <cstdint>

#include "platform/base/WString.h"

// The edit class: single- and multi-line text with caret, selection, clipboard keys, scrolling,
// a text limit, password, number-only and read-only modes. Line breaks are "\r\n".
namespace zavro::ui::edit {

// A view of a string literal, so it stays valid for the whole program.
inline constexpr WStringView kClassName = u"Edit";

namespace msg {
inline constexpr std::uint32_t GetSel = 0x00B0;
inline constexpr std::uint32_t SetSel = 0x00B1;
inline constexpr std::uint32_t GetRect = 0x00B2;
inline constexpr std::uint32_t Scroll = 0x00B5;
inline constexpr std::uint32_t LineScroll = 0x00B6;
inline constexpr std::uint32_t ScrollCaret = 0x00B7;
inline constexpr std::uint32_t GetModify = 0x00B8;
inline constexpr std::uint32_t SetModify = 0x00B9;
inline constexpr std::uint32_t GetLineCount = 0x00BA;
inline constexpr std::uint32_t LineIndex = 0x00BB;
inline constexpr std::uint32_t LineLength = 0x00C1;
inline constexpr std::uint32_t ReplaceSel = 0x00C2;
inline constexpr std::uint32_t GetLine = 0x00C4;
inline constexpr std::uint32_t LimitText = 0x00C5;
inline constexpr std::uint32_t CanUndo = 0x00C6;
inline constexpr std::uint32_t Undo = 0x00C7;
inline constexpr std::uint32_t LineFromChar = 0x00C9;
inline constexpr std::uint32_t SetPasswordChar = 0x00CC;
inline constexpr std::uint32_t EmptyUndoBuffer = 0x00CD;
inline constexpr std::uint32_t GetFirstVisibleLine = 0x00CE;
inline constexpr std::uint32_t SetReadOnly = 0x00CF;
inline constexpr std::uint32_t GetLimitText = 0x00D5;
}  // namespace msg

namespace style {
// Alignment takes the two low bits: Left is 0, so it applies whenever neither Center (1) nor Right
// (2) is set.
inline constexpr std::uint32_t Left = 0x0000;
inline constexpr std::uint32_t Center = 0x0001;
inline constexpr std::uint32_t Right = 0x0002;
// Every style from here on is a single bit, so styles combine with OR; for example, MultiLine |
// AutoVScroll gives 0x0044.
inline constexpr std::uint32_t MultiLine = 0x0004;
inline constexpr std::uint32_t UpperCase = 0x0008;
inline constexpr std::uint32_t LowerCase = 0x0010;
inline constexpr std::uint32_t Password = 0x0020;
inline constexpr std::uint32_t AutoVScroll = 0x0040;
inline constexpr std::uint32_t AutoHScroll = 0x0080;
inline constexpr std::uint32_t NoHideSel = 0x0100;
inline constexpr std::uint32_t ReadOnly = 0x0800;
inline constexpr std::uint32_t WantReturn = 0x1000;
inline constexpr std::uint32_t Number = 0x2000;
}  // namespace style

namespace notify {
// These are 16-bit values, the same width as the notify codes of the other controls.
inline constexpr std::uint16_t SetFocus = 0x0100;
inline constexpr std::uint16_t KillFocus = 0x0200;
inline constexpr std::uint16_t Change = 0x0300;
inline constexpr std::uint16_t Update = 0x0400;
inline constexpr std::uint16_t ErrSpace = 0x0500;
inline constexpr std::uint16_t MaxText = 0x0501;
inline constexpr std::uint16_t HScroll = 0x0601;
inline constexpr std::uint16_t VScroll = 0x0602;
}  // namespace notify

// It is a std::size_t, so it can be compared with sizes and lengths without a cast.
inline constexpr std::size_t kDefaultLimit = 30000;

}  // namespace zavro::ui::edit
