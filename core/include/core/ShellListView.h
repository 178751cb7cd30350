#pragma once

#include <cstdint>

#include "core/Pidl.h"
#include "core/ShellFolder.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// The list object: the items of one folder of any namespace in an owner-data list view. It keeps
// the items, answers the control's requests for texts and icons through the items' folders,
// sorts with their CompareItems, resolves icons only for the rows coming into view, runs pen
// gestures of its own and tells the host window what the user did.
class ZShellListView {
public:
    // The item of a row, or null outside the rows.
    virtual Pidl* GetItem(int index) noexcept = 0;
    // Makes an owner-data list child (the rectangle, or the parent's client area) and attaches it.
    virtual ZWindowHandle Create(std::uint32_t style, const zavro::ui::Rect* rect,
                                 ZWindowHandle parent, int id) noexcept = 0;
    // Takes over a list window; null when it is not a window.
    virtual ZWindowHandle Attach(ZWindowHandle list) noexcept = 0;
    // A column showing a text type of the items; the control's index of it.
    virtual int InsertColumn(int position, std::uint32_t textType, int alignment, int width,
                             const char16_t* title) noexcept = 0;
    // Shows a folder's items (fill flags below, with the EnumItems flags); the number of items.
    virtual int Fill(Pidl* folder, std::uint32_t flags, std::uint32_t sortType, void* filter,
                     void* filterData) noexcept = 0;
    // The host passes every msg::Notify of the list here; 1 when handled, with *result set.
    virtual int OnNotify(int id, zavro::ui::NotifyHeader* header,
                         zavro::ui::LResult* result) noexcept = 0;
    // 1, or 0 without a window.
    virtual int SetImageLists(zavro::ui::ImageListHandle small, zavro::ui::ImageListHandle large,
                              bool shared) noexcept = 0;
    // Destroys the window when it still exists, frees the items and the object.
    virtual void Destroy() noexcept = 0;

protected:
    ~ZShellListView() = default;
};

extern "C" {
// A new list object in *out (null on failure); 0.
int ZShellGetListView(ZShellListView** out) noexcept;
}

namespace zavro::core::shelllist {

// Messages the host sends to the list window.
namespace msg {
inline constexpr std::uint32_t SortBy = static_cast<std::uint32_t>(-203);         // type, toggle
inline constexpr std::uint32_t GetSortColumn = static_cast<std::uint32_t>(-204);  // the sort type
inline constexpr std::uint32_t SetDeviceImages = static_cast<std::uint32_t>(-205);
inline constexpr std::uint32_t AddItem = static_cast<std::uint32_t>(-206);  // 1, Pidl* (owned)
}  // namespace msg

// Notifications to the parent: ListNotify records whose lParam is the item's Pidl*; Rename
// carries a DispInfo (item.lParam the Pidl*, item.text the new name; non-zero accepts).
namespace notify {
inline constexpr std::uint32_t ItemTapped = static_cast<std::uint32_t>(-190);
inline constexpr std::uint32_t ContextMenu = static_cast<std::uint32_t>(-191);
inline constexpr std::uint32_t ItemActivated = static_cast<std::uint32_t>(-192);
inline constexpr std::uint32_t ItemChanged = static_cast<std::uint32_t>(-201);
inline constexpr std::uint32_t RenameItem = static_cast<std::uint32_t>(-202);
inline constexpr std::uint32_t GotFocus = static_cast<std::uint32_t>(-207);
inline constexpr std::uint32_t LostFocus = static_cast<std::uint32_t>(-208);
}  // namespace notify

// Mode bits at the top of the extended style (kept by the object, not given to the control).
namespace mode {
inline constexpr std::uint32_t DragReports = 0x80000000;   // a drag reports begin-drag
inline constexpr std::uint32_t TapToggles = 0x40000000;    // multi-select by tapping
inline constexpr std::uint32_t TapActivates = 0x20000000;  // tap -192, double tap -190
inline constexpr std::uint32_t Spare = 0x10000000;
inline constexpr std::uint32_t All = 0xF0000000;
}  // namespace mode

// Fill flags added to the EnumItems flags.
namespace fill {
inline constexpr std::uint32_t Append = 0x80000000;
inline constexpr std::uint32_t KeepDirection = 0x2000000;
inline constexpr std::uint32_t NoRepaint = 0x4000000;
inline constexpr std::uint32_t NoSort = 0x8000000;
inline constexpr std::uint32_t ListBits = Append | KeepDirection | NoRepaint | NoSort;
}  // namespace fill

// How far the pen may move before a tap becomes a drag.
inline constexpr int kDragThreshold = 3;

}  // namespace zavro::core::shelllist
