#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// The header control: a row of column buttons above a report list. A tap on a button reports
// hdn::ItemClick; dragging a divider resizes the column on its left (hdn::BeginTrack, hdn::Track,
// hdn::EndTrack, then hdn::ItemChanged); with style::DragDrop a button dragged sideways moves the
// column (hdn::BeginDrag and hdn::EndDrag, either of which a non-zero reply refuses). Columns are
// kept by index (the order of insertion) and shown in their order (msg::SetOrderArray).
namespace zavro::ui::header {

inline constexpr WStringView kClassName = u"SysHeader32";

namespace msg {
inline constexpr std::uint32_t GetItemCount = 0x1200;
inline constexpr std::uint32_t DeleteItem = 0x1202;
inline constexpr std::uint32_t Layout = 0x1205;
inline constexpr std::uint32_t HitTest = 0x1206;
inline constexpr std::uint32_t GetItemRect = 0x1207;
inline constexpr std::uint32_t SetImageList = 0x1208;
inline constexpr std::uint32_t GetImageList = 0x1209;
inline constexpr std::uint32_t InsertItem = 0x120A;
inline constexpr std::uint32_t GetItem = 0x120B;
inline constexpr std::uint32_t SetItem = 0x120C;
inline constexpr std::uint32_t OrderToIndex = 0x120F;
inline constexpr std::uint32_t GetOrderArray = 0x1211;
inline constexpr std::uint32_t SetOrderArray = 0x1212;
}  // namespace msg

namespace style {
inline constexpr std::uint32_t Horizontal = 0x0000;
inline constexpr std::uint32_t Buttons = 0x0002;
inline constexpr std::uint32_t Hidden = 0x0008;
inline constexpr std::uint32_t DragDrop = 0x0040;
inline constexpr std::uint32_t FullDrag = 0x0080;
}  // namespace style

// HeaderItem::mask.
namespace hdi {
inline constexpr std::uint32_t Width = 0x0001;
inline constexpr std::uint32_t Text = 0x0002;
inline constexpr std::uint32_t Format = 0x0004;
inline constexpr std::uint32_t Param = 0x0008;
inline constexpr std::uint32_t Image = 0x0020;
inline constexpr std::uint32_t Order = 0x0080;
}  // namespace hdi

// HeaderItem::format.
namespace hdf {
inline constexpr int Left = 0x0000;
inline constexpr int Right = 0x0001;
inline constexpr int Center = 0x0002;
inline constexpr int JustifyMask = 0x0003;
inline constexpr int Image = 0x0800;
inline constexpr int String = 0x4000;
}  // namespace hdf

// HitTestInfo::flags.
namespace hht {
inline constexpr std::uint32_t Nowhere = 0x0001;
inline constexpr std::uint32_t OnHeader = 0x0002;
inline constexpr std::uint32_t OnDivider = 0x0004;
inline constexpr std::uint32_t Above = 0x0100;
inline constexpr std::uint32_t Below = 0x0200;
inline constexpr std::uint32_t ToRight = 0x0400;
inline constexpr std::uint32_t ToLeft = 0x0800;
}  // namespace hht

// Notification codes (msg::Notify with a HeaderNotify).
namespace hdn {
inline constexpr std::uint32_t ItemChanging = static_cast<std::uint32_t>(-320);
inline constexpr std::uint32_t ItemChanged = static_cast<std::uint32_t>(-321);
inline constexpr std::uint32_t ItemClick = static_cast<std::uint32_t>(-322);
inline constexpr std::uint32_t BeginTrack = static_cast<std::uint32_t>(-326);
inline constexpr std::uint32_t EndTrack = static_cast<std::uint32_t>(-327);
inline constexpr std::uint32_t Track = static_cast<std::uint32_t>(-328);
inline constexpr std::uint32_t BeginDrag = static_cast<std::uint32_t>(-310);
inline constexpr std::uint32_t EndDrag = static_cast<std::uint32_t>(-311);
}  // namespace hdn

// One column. msg::GetItem fills what the mask asks for; the text goes into the caller's buffer
// of textMax units (cut, always terminated).
struct HeaderItem {
    std::uint32_t mask = 0;
    int width = 0;
    char16_t* text = nullptr;
    int textMax = 0;
    int format = hdf::Left | hdf::String;
    LParam lParam = 0;
    int image = 0;
    int order = 0;
};

struct HeaderNotify {
    NotifyHeader header;
    int item = -1;
    int button = 0;  // 0, the pen
    HeaderItem* data = nullptr;
};

struct HitTestInfo {
    Point point;
    std::uint32_t flags = 0;
    int item = -1;
};

// msg::Layout: given the rectangle to place the header in, answers the header's place and
// shrinks the rectangle by it.
struct LayoutInfo {
    Rect* rect = nullptr;
    Rect* headerRect = nullptr;
};

}  // namespace zavro::ui::header
