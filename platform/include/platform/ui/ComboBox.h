#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The combo box class: a drop-down (an edit field with a list) or a drop-down list (a field that
// only picks from the list).
namespace zavro::ui::combobox {

inline constexpr WStringView kClassName = u"ComboBox";
inline constexpr LResult kError = -1;

namespace msg {
inline constexpr std::uint32_t GetEditSel = 0x0140;
inline constexpr std::uint32_t LimitText = 0x0141;
inline constexpr std::uint32_t SetEditSel = 0x0142;
inline constexpr std::uint32_t AddString = 0x0143;
inline constexpr std::uint32_t DeleteString = 0x0144;
inline constexpr std::uint32_t GetCount = 0x0146;
inline constexpr std::uint32_t GetCurSel = 0x0147;
inline constexpr std::uint32_t GetLbText = 0x0148;
inline constexpr std::uint32_t GetLbTextLen = 0x0149;
inline constexpr std::uint32_t InsertString = 0x014A;
inline constexpr std::uint32_t ResetContent = 0x014B;
inline constexpr std::uint32_t FindString = 0x014C;
inline constexpr std::uint32_t SelectString = 0x014D;
inline constexpr std::uint32_t SetCurSel = 0x014E;
inline constexpr std::uint32_t ShowDropDown = 0x014F;
inline constexpr std::uint32_t GetItemData = 0x0150;
inline constexpr std::uint32_t SetItemData = 0x0151;
inline constexpr std::uint32_t GetDroppedState = 0x0157;
inline constexpr std::uint32_t FindStringExact = 0x0158;
}  // namespace msg

namespace style {
inline constexpr std::uint32_t Simple = 0x0001;
inline constexpr std::uint32_t DropDown = 0x0002;
inline constexpr std::uint32_t DropDownList = 0x0003;
inline constexpr std::uint32_t TypeMask = 0x0003;
inline constexpr std::uint32_t AutoHScroll = 0x0040;
inline constexpr std::uint32_t Sort = 0x0100;
}  // namespace style

namespace notify {
inline constexpr std::uint16_t SelChange = 1;
inline constexpr std::uint16_t DoubleClick = 2;
inline constexpr std::uint16_t SetFocus = 3;
inline constexpr std::uint16_t KillFocus = 4;
inline constexpr std::uint16_t EditChange = 5;
inline constexpr std::uint16_t EditUpdate = 6;
inline constexpr std::uint16_t DropDown = 7;
inline constexpr std::uint16_t CloseUp = 8;
inline constexpr std::uint16_t SelEndOk = 9;
inline constexpr std::uint16_t SelEndCancel = 10;
}  // namespace notify

// The ids of a drop-down combo box's edit field and list.
inline constexpr int kEditId = 1001;
inline constexpr int kListId = 1000;

}  // namespace zavro::ui::combobox
