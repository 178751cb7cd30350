#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// The tree view class: items with a text, images, a children count and a parameter, nested under
// one another; expanding, selecting, editing labels, hit testing and scrolling. Notifications
// reach the parent as msg::Notify with the records below; texts, images and children counts may
// be left to the parent, which then answers tvn::GetDispInfo.
namespace zavro::ui::treeview {

inline constexpr WStringView kClassName = u"SysTreeView32";

// An item's handle: a number that names the item while it exists (never reused).
enum class TreeItem : std::intptr_t {};
inline constexpr TreeItem kNoItem{};
// Places of msg::InsertItem (hInsertAfter) and the parent of top-level items.
inline constexpr TreeItem kRoot{-0x10000};
inline constexpr TreeItem kFirst{-0x0FFFF};
inline constexpr TreeItem kLast{-0x0FFFE};
inline constexpr TreeItem kSort{-0x0FFFD};

// The text of an item whose parent gives it through tvn::GetDispInfo.
inline char16_t* const kTextCallback = reinterpret_cast<char16_t*>(-1);
// Image and children count given through tvn::GetDispInfo.
inline constexpr int kImageCallback = -1;
inline constexpr int kChildrenCallback = -1;

namespace msg {
inline constexpr std::uint32_t DeleteItem = 0x1101;   // lParam item (kRoot: all)
inline constexpr std::uint32_t Expand = 0x1102;       // wParam tve::, lParam item
inline constexpr std::uint32_t GetItemRect = 0x1104;  // wParam text only, lParam itemRectQuery
inline constexpr std::uint32_t GetCount = 0x1105;
inline constexpr std::uint32_t GetIndent = 0x1106;
inline constexpr std::uint32_t SetIndent = 0x1107;
inline constexpr std::uint32_t GetImageList = 0x1108;  // wParam tvsil::
inline constexpr std::uint32_t SetImageList = 0x1109;  // wParam tvsil::, lParam ImageListHandle
inline constexpr std::uint32_t GetNextItem = 0x110A;   // wParam tvgn::, lParam item
inline constexpr std::uint32_t SelectItem = 0x110B;    // wParam tvgn::, lParam item
inline constexpr std::uint32_t GetEditControl = 0x110F;
inline constexpr std::uint32_t GetVisibleCount = 0x1110;
inline constexpr std::uint32_t HitTest = 0x1111;          // lParam HitTestInfo*
inline constexpr std::uint32_t SortChildren = 0x1113;     // lParam item
inline constexpr std::uint32_t EnsureVisible = 0x1114;    // lParam item
inline constexpr std::uint32_t EndEditLabelNow = 0x1116;  // wParam cancel
inline constexpr std::uint32_t SetItemHeight = 0x111B;
inline constexpr std::uint32_t GetItemHeight = 0x111C;
inline constexpr std::uint32_t GetItemState = 0x1127;  // wParam item, lParam mask
inline constexpr std::uint32_t InsertItem = 0x1132;    // lParam InsertStruct*
inline constexpr std::uint32_t GetItem = 0x113E;       // lParam Item*
inline constexpr std::uint32_t SetItem = 0x113F;       // lParam Item*
inline constexpr std::uint32_t EditLabel = 0x1141;     // lParam item
}  // namespace msg

namespace style {
inline constexpr std::uint32_t HasButtons = 0x0001;
inline constexpr std::uint32_t HasLines = 0x0002;
inline constexpr std::uint32_t LinesAtRoot = 0x0004;
inline constexpr std::uint32_t EditLabels = 0x0008;
inline constexpr std::uint32_t DisableDragDrop = 0x0010;
inline constexpr std::uint32_t ShowSelAlways = 0x0020;
inline constexpr std::uint32_t NoScroll = 0x2000;
inline constexpr std::uint32_t NoHScroll = 0x8000;
}  // namespace style

// Item fields named by Item::mask.
namespace tvif {
inline constexpr std::uint32_t Text = 0x0001;
inline constexpr std::uint32_t Image = 0x0002;
inline constexpr std::uint32_t Param = 0x0004;
inline constexpr std::uint32_t State = 0x0008;
inline constexpr std::uint32_t Handle = 0x0010;
inline constexpr std::uint32_t SelectedImage = 0x0020;
inline constexpr std::uint32_t Children = 0x0040;
// In a tvn::GetDispInfo answer: keep what was given instead of asking again.
inline constexpr std::uint32_t DiSetItem = 0x1000;
}  // namespace tvif

namespace tvis {
inline constexpr std::uint32_t Selected = 0x0002;
inline constexpr std::uint32_t Cut = 0x0004;
inline constexpr std::uint32_t DropHilited = 0x0008;
inline constexpr std::uint32_t Bold = 0x0010;
inline constexpr std::uint32_t Expanded = 0x0020;
inline constexpr std::uint32_t ExpandedOnce = 0x0040;
inline constexpr std::uint32_t OverlayMask = 0x0F00;
inline constexpr std::uint32_t StateImageMask = 0xF000;
}  // namespace tvis
[[nodiscard]] constexpr std::uint32_t indexToStateImageMask(int index) noexcept {
    return static_cast<std::uint32_t>(index & 0xF) << 12;
}

// What msg::Expand does.
namespace tve {
inline constexpr std::uint32_t Collapse = 0x0001;
inline constexpr std::uint32_t Expand = 0x0002;
inline constexpr std::uint32_t Toggle = 0x0003;
inline constexpr std::uint32_t CollapseReset = 0x8000;  // with Collapse: deletes the children
}  // namespace tve

// Relations of msg::GetNextItem and msg::SelectItem.
namespace tvgn {
inline constexpr std::uint32_t Root = 0x0000;
inline constexpr std::uint32_t Next = 0x0001;
inline constexpr std::uint32_t Previous = 0x0002;
inline constexpr std::uint32_t Parent = 0x0003;
inline constexpr std::uint32_t Child = 0x0004;
inline constexpr std::uint32_t FirstVisible = 0x0005;
inline constexpr std::uint32_t NextVisible = 0x0006;
inline constexpr std::uint32_t PreviousVisible = 0x0007;
inline constexpr std::uint32_t DropHilite = 0x0008;
inline constexpr std::uint32_t Caret = 0x0009;
inline constexpr std::uint32_t LastVisible = 0x000A;
}  // namespace tvgn

// How a selection change came about (TreeNotify::action).
namespace tvc {
inline constexpr std::uint32_t Unknown = 0x0000;
inline constexpr std::uint32_t ByMouse = 0x0001;
inline constexpr std::uint32_t ByKeyboard = 0x0002;
}  // namespace tvc

namespace tvsil {
inline constexpr WParam Normal = 0;
inline constexpr WParam State = 2;
}  // namespace tvsil

namespace tvht {
inline constexpr std::uint32_t Nowhere = 0x0001;
inline constexpr std::uint32_t OnItemIcon = 0x0002;
inline constexpr std::uint32_t OnItemLabel = 0x0004;
inline constexpr std::uint32_t OnItemIndent = 0x0008;
inline constexpr std::uint32_t OnItemButton = 0x0010;
inline constexpr std::uint32_t OnItemRight = 0x0020;
inline constexpr std::uint32_t OnItemStateIcon = 0x0040;
inline constexpr std::uint32_t OnItem = OnItemIcon | OnItemLabel | OnItemStateIcon;
inline constexpr std::uint32_t Above = 0x0100;
inline constexpr std::uint32_t Below = 0x0200;
inline constexpr std::uint32_t ToRight = 0x0400;
inline constexpr std::uint32_t ToLeft = 0x0800;
}  // namespace tvht

// Notification codes (msg::Notify).
namespace tvn {
inline constexpr std::uint32_t KeyDown = static_cast<std::uint32_t>(-412);      // KeyDownNotify
inline constexpr std::uint32_t SelChanging = static_cast<std::uint32_t>(-450);  // nonzero vetoes
inline constexpr std::uint32_t SelChanged = static_cast<std::uint32_t>(-451);
inline constexpr std::uint32_t GetDispInfo = static_cast<std::uint32_t>(-452);  // DispInfoNotify
inline constexpr std::uint32_t SetDispInfo = static_cast<std::uint32_t>(-453);
inline constexpr std::uint32_t ItemExpanding = static_cast<std::uint32_t>(-454);  // nonzero vetoes
inline constexpr std::uint32_t ItemExpanded = static_cast<std::uint32_t>(-455);
inline constexpr std::uint32_t BeginDrag = static_cast<std::uint32_t>(-456);
inline constexpr std::uint32_t DeleteItem = static_cast<std::uint32_t>(-458);  // itemOld
inline constexpr std::uint32_t BeginLabelEdit =
    static_cast<std::uint32_t>(-459);                                            // nonzero refuses
inline constexpr std::uint32_t EndLabelEdit = static_cast<std::uint32_t>(-460);  // nonzero accepts
}  // namespace tvn

struct Item {
    std::uint32_t mask = 0;
    TreeItem item = kNoItem;
    std::uint32_t state = 0;
    std::uint32_t stateMask = 0;
    char16_t* text = nullptr;  // or kTextCallback
    int textMax = 0;           // size of the buffer for msg::GetItem and tvn::GetDispInfo
    int image = 0;
    int selectedImage = 0;
    int children = 0;  // 0, 1, or kChildrenCallback
    LParam lParam = 0;
};

struct InsertStruct {
    TreeItem parent = kRoot;
    TreeItem insertAfter = kLast;
    Item item;
};

// tvn::SelChanging/SelChanged, ItemExpanding/ItemExpanded, DeleteItem, BeginDrag.
struct TreeNotify {
    NotifyHeader header;
    std::uint32_t action = 0;  // tvc:: for selection, tve:: for expansion
    Item itemOld;
    Item itemNew;
    Point dragPoint;
};

// tvn::GetDispInfo, SetDispInfo, BeginLabelEdit, EndLabelEdit (item.text null: cancelled).
struct DispInfoNotify {
    NotifyHeader header;
    Item item;
};

struct KeyDownNotify {
    NotifyHeader header;
    std::uint16_t key = 0;
    std::uint32_t flags = 0;
};

// The Rect that msg::GetItemRect takes: it carries the item in, the rectangle out.
// (its low and high 32 bits in left and top).
[[nodiscard]] constexpr Rect itemRectQuery(TreeItem item) noexcept {
    const auto value = static_cast<std::uint64_t>(item);
    return {static_cast<int>(value & 0xFFFFFFFF), static_cast<int>(value >> 32), 0, 0};
}
[[nodiscard]] constexpr TreeItem itemOfRectQuery(const Rect& rect) noexcept {
    return static_cast<TreeItem>(
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(rect.left)) |
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(rect.top)) << 32));
}

struct HitTestInfo {
    Point point;  // client coordinates
    std::uint32_t flags = 0;
    TreeItem item = kNoItem;
};

}  // namespace zavro::ui::treeview
