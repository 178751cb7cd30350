#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// The list view class: items with a label, an image and sub-item texts, shown as large icons,
// small icons, a list or a report with a header control (header.h) above its columns.
//
// With style::OwnerData the control stores no items: the parent says how many there are
// (msg::SetItemCount) and is asked for texts, images and further states of the rows being painted
// only (lvn::GetDispInfo), told which rows are about to be painted (lvn::OdCacheHint) and asked to
// find items (lvn::OdFindItem). The control itself keeps only the selection, the focus and the
// drop highlight, as ranges, so a list of millions of rows costs what its visible rows cost.
//
// Notifications reach the parent as msg::Notify with the records below; a tap on a selected item
// of a focused control with style::EditLabels edits its label after the double-tap time.
namespace zavro::ui::listview {

inline constexpr WStringView kClassName = u"SysListView32";

namespace msg {
inline constexpr std::uint32_t GetBkColor = 0x1000;
inline constexpr std::uint32_t SetBkColor = 0x1001;
inline constexpr std::uint32_t GetImageList = 0x1002;  // wParam lvsil::
inline constexpr std::uint32_t SetImageList = 0x1003;  // wParam lvsil::, lParam ImageListHandle
inline constexpr std::uint32_t GetItemCount = 0x1004;
inline constexpr std::uint32_t DeleteItem = 0x1008;
inline constexpr std::uint32_t DeleteAllItems = 0x1009;
inline constexpr std::uint32_t GetCallbackMask = 0x100A;
inline constexpr std::uint32_t SetCallbackMask = 0x100B;
inline constexpr std::uint32_t GetNextItem = 0x100C;    // wParam start (-1), lParam lvni::
inline constexpr std::uint32_t GetItemRect = 0x100E;    // lParam Rect* whose left holds lvir::
inline constexpr std::uint32_t HitTest = 0x1012;        // lParam HitTestInfo*
inline constexpr std::uint32_t EnsureVisible = 0x1013;  // wParam index, lParam partial is enough
inline constexpr std::uint32_t Scroll = 0x1014;         // wParam dx, lParam dy in pixels
inline constexpr std::uint32_t RedrawItems = 0x1015;
inline constexpr std::uint32_t GetEditControl = 0x1018;
inline constexpr std::uint32_t DeleteColumn = 0x101C;
inline constexpr std::uint32_t GetColumnWidth = 0x101D;
inline constexpr std::uint32_t SetColumnWidth = 0x101E;  // lParam width or lvscw::
inline constexpr std::uint32_t GetHeader = 0x101F;
inline constexpr std::uint32_t GetTextColor = 0x1023;
inline constexpr std::uint32_t SetTextColor = 0x1024;
inline constexpr std::uint32_t GetTopIndex = 0x1027;
inline constexpr std::uint32_t GetCountPerPage = 0x1028;
inline constexpr std::uint32_t Update = 0x102A;
inline constexpr std::uint32_t SetItemState = 0x102B;  // wParam index (-1 all), lParam Item*
inline constexpr std::uint32_t GetItemState = 0x102C;  // wParam index, lParam mask
inline constexpr std::uint32_t SetItemCount = 0x102F;  // wParam count, lParam lvsicf::
inline constexpr std::uint32_t SortItems = 0x1030;     // wParam sort data, lParam CompareFunction
inline constexpr std::uint32_t GetSelectedCount = 0x1032;
inline constexpr std::uint32_t SetExtendedStyle = 0x1036;  // wParam mask (0 all), lParam lvsex::
inline constexpr std::uint32_t GetExtendedStyle = 0x1037;
inline constexpr std::uint32_t GetSubItemRect = 0x1038;  // lParam Rect*: top sub-item, left lvir::
inline constexpr std::uint32_t SubItemHitTest = 0x1039;
inline constexpr std::uint32_t SetColumnOrderArray = 0x103A;  // wParam count, lParam int*
inline constexpr std::uint32_t GetColumnOrderArray = 0x103B;
inline constexpr std::uint32_t GetSelectionMark = 0x1042;
inline constexpr std::uint32_t SetSelectionMark = 0x1043;
inline constexpr std::uint32_t GetItem = 0x104B;
inline constexpr std::uint32_t SetItem = 0x104C;
inline constexpr std::uint32_t InsertItem = 0x104D;
inline constexpr std::uint32_t FindItem = 0x1053;  // wParam start (-1), lParam FindInfo*
inline constexpr std::uint32_t GetStringWidth = 0x1057;
inline constexpr std::uint32_t GetColumn = 0x105F;
inline constexpr std::uint32_t SetColumn = 0x1060;
inline constexpr std::uint32_t InsertColumn = 0x1061;
inline constexpr std::uint32_t GetItemText = 0x1073;  // wParam index, lParam Item*
inline constexpr std::uint32_t SetItemText = 0x1074;
inline constexpr std::uint32_t EditLabel = 0x1076;  // wParam index (-1 ends editing)
}  // namespace msg

namespace style {
inline constexpr std::uint32_t Icon = 0x0000;
inline constexpr std::uint32_t Report = 0x0001;
inline constexpr std::uint32_t SmallIcon = 0x0002;
inline constexpr std::uint32_t List = 0x0003;
inline constexpr std::uint32_t TypeMask = 0x0003;
inline constexpr std::uint32_t SingleSel = 0x0004;
inline constexpr std::uint32_t ShowSelAlways = 0x0008;
// The image lists belong to the caller: the control only names them and draws nothing once the
// caller has let them go. Without it the control keeps the lists it is given.
inline constexpr std::uint32_t ShareImageLists = 0x0040;
inline constexpr std::uint32_t EditLabels = 0x0200;
inline constexpr std::uint32_t OwnerData = 0x1000;
inline constexpr std::uint32_t NoScroll = 0x2000;
inline constexpr std::uint32_t NoColumnHeader = 0x4000;
inline constexpr std::uint32_t NoSortHeader = 0x8000;
}  // namespace style

// Extended list styles (msg::SetExtendedStyle), not window extended styles.
namespace lvsex {
inline constexpr std::uint32_t GridLines = 0x0001;
inline constexpr std::uint32_t HeaderDragDrop = 0x0010;
inline constexpr std::uint32_t FullRowSelect = 0x0020;
inline constexpr std::uint32_t OneClickActivate = 0x0040;
}  // namespace lvsex

// Item::mask.
namespace lvif {
inline constexpr std::uint32_t Text = 0x0001;
inline constexpr std::uint32_t Image = 0x0002;
inline constexpr std::uint32_t Param = 0x0004;
inline constexpr std::uint32_t State = 0x0008;
inline constexpr std::uint32_t Indent = 0x0010;
}  // namespace lvif

// Item states.
namespace lvis {
inline constexpr std::uint32_t Focused = 0x0001;
inline constexpr std::uint32_t Selected = 0x0002;
inline constexpr std::uint32_t Cut = 0x0004;
inline constexpr std::uint32_t DropHilited = 0x0008;
inline constexpr std::uint32_t OverlayMask = 0x0F00;
inline constexpr std::uint32_t StateImageMask = 0xF000;
[[nodiscard]] constexpr std::uint32_t overlay(int index) noexcept {
    return static_cast<std::uint32_t>(index & 0xF) << 8;
}
[[nodiscard]] constexpr int overlayOf(std::uint32_t state) noexcept {
    return static_cast<int>((state & OverlayMask) >> 8);
}
}  // namespace lvis

// msg::GetNextItem flags.
namespace lvni {
inline constexpr std::uint32_t All = 0x0000;
inline constexpr std::uint32_t Focused = 0x0001;
inline constexpr std::uint32_t Selected = 0x0002;
inline constexpr std::uint32_t Cut = 0x0004;
inline constexpr std::uint32_t DropHilited = 0x0008;
inline constexpr std::uint32_t Above = 0x0100;
inline constexpr std::uint32_t Below = 0x0200;
inline constexpr std::uint32_t ToLeft = 0x0400;
inline constexpr std::uint32_t ToRight = 0x0800;
}  // namespace lvni

// FindInfo::flags.
namespace lvfi {
inline constexpr std::uint32_t Param = 0x0001;
inline constexpr std::uint32_t String = 0x0002;
inline constexpr std::uint32_t Partial = 0x0008;
inline constexpr std::uint32_t Wrap = 0x0020;
}  // namespace lvfi

// Parts of msg::GetItemRect.
namespace lvir {
inline constexpr int Bounds = 0;
inline constexpr int Icon = 1;
inline constexpr int Label = 2;
inline constexpr int SelectBounds = 3;
}  // namespace lvir

// HitTestInfo::flags.
namespace lvht {
inline constexpr std::uint32_t Nowhere = 0x0001;
inline constexpr std::uint32_t OnItemIcon = 0x0002;
inline constexpr std::uint32_t OnItemLabel = 0x0004;
inline constexpr std::uint32_t OnItemStateIcon = 0x0008;
inline constexpr std::uint32_t OnItem = OnItemIcon | OnItemLabel | OnItemStateIcon;
inline constexpr std::uint32_t Above = 0x0008;
inline constexpr std::uint32_t Below = 0x0010;
inline constexpr std::uint32_t ToRight = 0x0020;
inline constexpr std::uint32_t ToLeft = 0x0040;
}  // namespace lvht

// msg::SetItemCount flags (owner data).
namespace lvsicf {
inline constexpr std::uint32_t NoInvalidateAll = 0x0001;
inline constexpr std::uint32_t NoScroll = 0x0002;
}  // namespace lvsicf

// Column::mask.
namespace lvcf {
inline constexpr std::uint32_t Format = 0x0001;
inline constexpr std::uint32_t Width = 0x0002;
inline constexpr std::uint32_t Text = 0x0004;
inline constexpr std::uint32_t SubItem = 0x0008;
inline constexpr std::uint32_t Order = 0x0020;
}  // namespace lvcf

namespace lvcfmt {
inline constexpr int Left = 0x0000;
inline constexpr int Right = 0x0001;
inline constexpr int Center = 0x0002;
inline constexpr int JustifyMask = 0x0003;
}  // namespace lvcfmt

// Image lists of msg::SetImageList.
namespace lvsil {
inline constexpr WParam Normal = 0;
inline constexpr WParam Small = 1;
inline constexpr WParam State = 2;
}  // namespace lvsil

// Special widths of msg::SetColumnWidth.
namespace lvscw {
inline constexpr LParam AutoSize = -1;
inline constexpr LParam AutoSizeUseHeader = -2;
}  // namespace lvscw

// Notification codes (msg::Notify).
namespace lvn {
inline constexpr std::uint32_t ItemChanging = static_cast<std::uint32_t>(-100);
inline constexpr std::uint32_t ItemChanged = static_cast<std::uint32_t>(-101);
inline constexpr std::uint32_t InsertItem = static_cast<std::uint32_t>(-102);
inline constexpr std::uint32_t DeleteItem = static_cast<std::uint32_t>(-103);
inline constexpr std::uint32_t DeleteAllItems = static_cast<std::uint32_t>(-104);
inline constexpr std::uint32_t ColumnClick = static_cast<std::uint32_t>(-108);
inline constexpr std::uint32_t BeginDrag = static_cast<std::uint32_t>(-109);
inline constexpr std::uint32_t OdCacheHint = static_cast<std::uint32_t>(-113);
inline constexpr std::uint32_t ItemActivate = static_cast<std::uint32_t>(-114);
inline constexpr std::uint32_t OdStateChanged = static_cast<std::uint32_t>(-115);
inline constexpr std::uint32_t KeyDown = static_cast<std::uint32_t>(-155);
inline constexpr std::uint32_t BeginLabelEdit = static_cast<std::uint32_t>(-175);
inline constexpr std::uint32_t EndLabelEdit = static_cast<std::uint32_t>(-176);
inline constexpr std::uint32_t GetDispInfo = static_cast<std::uint32_t>(-177);
inline constexpr std::uint32_t SetDispInfo = static_cast<std::uint32_t>(-178);
inline constexpr std::uint32_t OdFindItem = static_cast<std::uint32_t>(-179);
}  // namespace lvn

// Item::text of a label the parent gives through lvn::GetDispInfo.
inline char16_t* const kTextCallback = reinterpret_cast<char16_t*>(static_cast<std::intptr_t>(-1));
// Item::image of an image the parent gives through lvn::GetDispInfo.
inline constexpr int kImageCallback = -1;
// Longest text the control asks the parent for.
inline constexpr int kMaxText = 260;

struct Item {
    std::uint32_t mask = 0;
    int item = 0;
    int subItem = 0;
    std::uint32_t state = 0;
    std::uint32_t stateMask = 0;
    char16_t* text = nullptr;  // msg::Get*: the caller's buffer of textMax units
    int textMax = 0;
    int image = 0;
    LParam lParam = 0;
    int indent = 0;
};

struct Column {
    std::uint32_t mask = 0;
    int format = lvcfmt::Left;
    int width = 0;
    char16_t* text = nullptr;
    int textMax = 0;
    int subItem = 0;
    int image = 0;
    int order = 0;
};

// lvn::ItemChanging/ItemChanged/InsertItem/DeleteItem/ColumnClick/BeginDrag. item -1 in
// lvn::ItemChanged: the change concerns every item (owner data).
struct ListNotify {
    NotifyHeader header;
    int item = -1;
    int subItem = 0;
    std::uint32_t newState = 0;
    std::uint32_t oldState = 0;
    std::uint32_t changed = 0;  // lvif::
    Point action;
    LParam lParam = 0;
};

// nm::Click, nm::DoubleClick, lvn::ItemActivate.
struct ActivateNotify {
    ListNotify list;
    std::uint32_t keyFlags = 0;
};

// lvn::GetDispInfo (fill what item.mask asks for: text into item.text, which may also be pointed
// at the parent's own string), lvn::BeginLabelEdit (a non-zero reply refuses) and
// lvn::EndLabelEdit (item.text is null when editing was cancelled; a non-zero reply accepts).
struct DispInfo {
    NotifyHeader header;
    Item item;
};

// lvn::OdCacheHint: the rows from..to are about to be asked for.
struct CacheHint {
    NotifyHeader header;
    int from = 0;
    int to = 0;
};

struct FindInfo {
    std::uint32_t flags = 0;
    const char16_t* text = nullptr;
    LParam lParam = 0;
    Point point;
    std::uint32_t direction = 0;
};

// lvn::OdFindItem: the reply is the item found, or -1.
struct FindItemNotify {
    NotifyHeader header;
    int start = 0;
    FindInfo find;
};

// lvn::OdStateChanged: the items from..to changed state together (owner data).
struct StateChangeNotify {
    NotifyHeader header;
    int from = 0;
    int to = 0;
    std::uint32_t newState = 0;
    std::uint32_t oldState = 0;
};

struct KeyDownNotify {
    NotifyHeader header;
    std::uint16_t key = 0;
    std::uint32_t flags = 0;
};

struct HitTestInfo {
    Point point;
    std::uint32_t flags = 0;
    int item = -1;
    int subItem = 0;
};

// msg::SortItems: negative, zero or positive, as for the items' lParams a and b.
using CompareFunction = int (*)(LParam a, LParam b, LParam sortData);

}  // namespace zavro::ui::listview
