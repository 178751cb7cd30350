#pragma once

#include <cstdint>

#include "core/Pidl.h"
#include "core/ShellFolder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TreeView.h"

// The tree object: shows the root namespace as an expandable folder tree in a "SysTreeView32"
// control. Each node holds one item, which the tree owns from insertion until the node is deleted.
// The host forwards every notification of the control to OnNotify (node items are freed on the
// control's delete notification) and receives the tree's own notifications (below) from the tree
// window. Operations in this slot order.
class ZShellTreeView {
public:
    // Creates a "SysTreeView32" child with exactly this style (rect null: the parent's client
    // area) and attaches it; the result of Attach.
    virtual ZWindowHandle Create(std::uint32_t style, const zavro::ui::Rect* rect,
                                 ZWindowHandle parent, int id) noexcept = 0;
    // Subclasses the tree window and gives it the tree's image list; the window, or kNoWindow.
    virtual ZWindowHandle Attach(ZWindowHandle tree) noexcept = 0;
    // Shows archives as folders or not; hiding with `disable` also stops archive files from
    // being archive items for the rest of the process.
    virtual void ShowArchives(bool show, bool disable) noexcept = 0;
    // A notification of the control (from the host's msg::Notify): 1 when handled, with the
    // answer in *result.
    virtual int OnNotify(int id, zavro::ui::NotifyHeader* header,
                         zavro::ui::LResult* result) noexcept = 0;
    // Destroys the window when it still exists and frees the object.
    virtual void Destroy() noexcept = 0;
    // Inserts a root at the top level, last; the tree takes ownership of the item (also when it
    // fails). The node, or kNoItem.
    virtual zavro::ui::treeview::TreeItem InsertRoot(Pidl* root, std::uint32_t flags) noexcept = 0;
    // Sets the enumeration flags of children; when they change every expanded node is refreshed.
    virtual void SetEnumFlags(std::uint32_t flags) noexcept = 0;

protected:
    ~ZShellTreeView() = default;
};

extern "C" {
// Stores a new tree object in *out (null when it cannot be made); returns 0.
int ZShellGetTreeView(ZShellTreeView** out) noexcept;
}

namespace zavro::core::shellTree {

// InsertRoot flags.
inline constexpr std::uint32_t SelectRoot = 0x1;
inline constexpr std::uint32_t ExpandRoot = 0x2;

// The enumeration flags a new tree starts with: everything but files.
inline constexpr std::uint32_t kDefaultEnumFlags = 0xFFFD;

// Messages the host sends to the tree window.
namespace msg {
inline constexpr std::uint32_t SetExtensionTable = 32712;  // 0, const ExtensionRow*
inline constexpr std::uint32_t FindPath = 32713;           // type filter, path → node or 0
inline constexpr std::uint32_t InsertRoot = 32714;         // Pidl*, 0 → node or 0
inline constexpr std::uint32_t SelectPath = 32715;         // type filter, path → node or 0
inline constexpr std::uint32_t GetPath = 32716;            // node, 260-character buffer → 1 or 0
inline constexpr std::uint32_t Refresh = 32718;            // 0, node (0: every expanded node)
}  // namespace msg

// Notifications the tree window sends its parent (msg::Notify).
namespace notify {
// Posted after the control's selection change: a copy of its TreeNotify record.
inline constexpr std::uint32_t SelChanged = static_cast<std::uint32_t>(-502);
// A label edit ended with a new text: DispInfoNotify, the item in item.lParam; non-zero accepts.
inline constexpr std::uint32_t RenameItem = static_cast<std::uint32_t>(-503);
inline constexpr std::uint32_t GotFocus = static_cast<std::uint32_t>(-504);
inline constexpr std::uint32_t LostFocus = static_cast<std::uint32_t>(-505);
}  // namespace notify

// The tree style bit that makes every child show a button without testing it (to the control it
// is also the style without horizontal scrolling).
inline constexpr std::uint32_t kStyleNoChildTest = 0x8000;

// Nodes whose fill runs longer than this get a button without testing.
inline constexpr std::uint32_t kSlowFillMs = 8000;
// A has-children test slower than this is remembered in the item's kind.
inline constexpr std::uint32_t kSlowTestMs = 200;

}  // namespace zavro::core::shellTree
