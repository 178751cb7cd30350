#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// The tab control class: a row of tabs with a text and an image, one of them selected, along the
// top or (style::Bottom, as handhelds show them) the bottom of a display area that the owner fills.
// A tap or an arrow key asks the parent (tcn::SelChanging, nonzero vetoes) and then tells it
// (tcn::SelChange) through msg::Notify; msg::SetCurSel changes quietly.
namespace zavro::ui::tabcontrol {

inline constexpr WStringView kClassName = u"SysTabControl32";

namespace msg {
inline constexpr std::uint32_t GetImageList = 0x1302;
inline constexpr std::uint32_t SetImageList = 0x1303;  // lParam ImageListHandle
inline constexpr std::uint32_t GetItemCount = 0x1304;
inline constexpr std::uint32_t DeleteItem = 0x1308;  // wParam index
inline constexpr std::uint32_t DeleteAllItems = 0x1309;
inline constexpr std::uint32_t GetItemRect = 0x130A;  // wParam index, lParam Rect*
inline constexpr std::uint32_t GetCurSel = 0x130B;
inline constexpr std::uint32_t SetCurSel = 0x130C;  // wParam index; answers the previous one
inline constexpr std::uint32_t HitTest = 0x130D;    // lParam HitTestInfo*; answers the index
// wParam false: the display area of a window rectangle; true: the window for a display area.
inline constexpr std::uint32_t AdjustRect = 0x1328;
inline constexpr std::uint32_t GetCurFocus = 0x132F;
inline constexpr std::uint32_t SetCurFocus = 0x1330;
inline constexpr std::uint32_t GetItem = 0x133C;     // wParam index, lParam Item*
inline constexpr std::uint32_t SetItem = 0x133D;     // wParam index, lParam Item*
inline constexpr std::uint32_t InsertItem = 0x133E;  // wParam index, lParam Item*
}  // namespace msg

namespace style {
inline constexpr std::uint32_t Bottom = 0x0002;
inline constexpr std::uint32_t FixedWidth = 0x0400;
inline constexpr std::uint32_t FocusNever = 0x8000;
}  // namespace style

namespace tcif {
inline constexpr std::uint32_t Text = 0x0001;
inline constexpr std::uint32_t Image = 0x0002;
inline constexpr std::uint32_t Param = 0x0008;
}  // namespace tcif

namespace tcht {
inline constexpr std::uint32_t Nowhere = 0x0001;
inline constexpr std::uint32_t OnItemIcon = 0x0002;
inline constexpr std::uint32_t OnItemLabel = 0x0004;
inline constexpr std::uint32_t OnItem = OnItemIcon | OnItemLabel;
}  // namespace tcht

namespace tcn {
inline constexpr std::uint32_t KeyDown = static_cast<std::uint32_t>(-550);
inline constexpr std::uint32_t SelChange = static_cast<std::uint32_t>(-551);
inline constexpr std::uint32_t SelChanging = static_cast<std::uint32_t>(-552);  // nonzero vetoes
}  // namespace tcn

struct Item {
    std::uint32_t mask = 0;
    std::uint32_t state = 0;
    std::uint32_t stateMask = 0;
    char16_t* text = nullptr;
    int textMax = 0;  // size of the buffer for msg::GetItem
    int image = -1;
    LParam lParam = 0;
};

struct HitTestInfo {
    Point point;  // client coordinates
    std::uint32_t flags = 0;
};

struct KeyDownNotify {
    NotifyHeader header;
    std::uint16_t key = 0;
    std::uint32_t flags = 0;
};

}  // namespace zavro::ui::tabcontrol
