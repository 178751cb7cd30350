#pragma once

#include <cstdint>

#include "LabelEdit.h"
#include "ScrollBarParts.h"
#include "TreeModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Window.h"

// The tree view's window state and the operations its messages, painting and input share. The
// messages are in TreeView.cpp, the items' own in TreeViewItems.cpp, layout and painting in
// TreeViewPaint.cpp, pen, keys and label editing in TreeViewInput.cpp.
namespace zavro::ui::detail {

struct TreeViewState final : WindowState {
    TreeModel model;
    Font font;
    ImageList normalImages;
    ImageList stateImages;
    TreeNode* caret = nullptr;
    TreeNode* dropTarget = nullptr;
    TreeNode* top = nullptr;  // the first row shown
    // The row number of `top`, while the model's generation is the one noted.
    int topRow = 0;
    std::uint64_t topRowGeneration = ~std::uint64_t{0};
    TreeNode* topRowNode = nullptr;
    int scrollX = 0;
    int contentWidth = 0;  // the widest row painted so far, in content coordinates
    int indent = 0;        // 0: from the images
    int itemHeight = 0;    // 0: from the font and images
    bool destroying = false;
    // Label editing.
    LabelEdit labelEdit;
    TreeNode* editing = nullptr;
    // Pen.
    TreeNode* tappedSelected = nullptr;  // a tap on the label of the item already selected
    TreeNode* pendingEdit = nullptr;     // edited once no second tap makes it a double tap
    TreeNode* dragFrom = nullptr;        // the item under the pen, until it moves or lifts
    Point dragStart;
    ThumbDrag thumb;
};

enum class ScrollBarKind { Vertical, Horizontal };

// One message's view of a tree view: its window, state and style.
class TreeViewControl {
public:
    TreeViewControl(WindowHandle window, TreeViewState& state);

    WindowHandle window;
    TreeViewState& s;
    std::uint32_t style;

    // Notifications.
    LResult notify(std::uint32_t code, void* record) const;
    LResult notifyCode(std::uint32_t code) const;
    [[nodiscard]] treeview::Item describe(const TreeNode* node) const;
    // Texts, images and children counts, asked of the parent when it keeps them.
    [[nodiscard]] WString textOf(TreeNode* node) const;
    [[nodiscard]] int imageOf(TreeNode* node, bool selected) const;
    [[nodiscard]] bool hasChildren(TreeNode* node) const;

    // The items' own messages (TreeViewItems.cpp): insertion, fields, relations, sorting.
    TreeNode* insertItem(const treeview::InsertStruct& insert);
    bool getItem(treeview::Item& item);
    bool setItem(const treeview::Item& item);
    TreeNode* relatedItem(std::uint32_t relation, TreeNode* node);
    void sortChildren(TreeNode* node, bool recurse);

    // Operations with their notifications; false when vetoed or impossible.
    bool expand(TreeNode* node, std::uint32_t action);
    bool select(TreeNode* node, std::uint32_t cause);
    bool ensureVisible(TreeNode* node);
    void deleteNode(TreeNode* node);
    void setDropTarget(TreeNode* node);
    void scrollToRow(int row);
    void scrollToX(int x);
    void changed() const;

    // Layout.
    [[nodiscard]] int rowHeight() const;
    [[nodiscard]] int indentWidth() const;
    [[nodiscard]] int rowsPerPage() const;  // whole rows that fit
    [[nodiscard]] Rect viewRect() const;    // the client area without the scroll bars
    [[nodiscard]] bool showsScrollBar(ScrollBarKind kind) const;
    [[nodiscard]] Rect scrollBarRect(ScrollBarKind kind) const;
    [[nodiscard]] ScrollModel scrollModel(ScrollBarKind kind) const;
    // The left edge of a node's button column and of its state image, in client coordinates.
    [[nodiscard]] int levelX(const TreeNode* node) const;
    [[nodiscard]] Rect labelRect(TreeNode* node, int rowTop) const;
    [[nodiscard]] Rect labelRect(const TreeNode* node, int rowTop, int textWidth) const;
    // The row number of the first row shown, and the node at a row (found from the top).
    [[nodiscard]] int topRow() const;
    [[nodiscard]] TreeNode* nodeAtRow(int row) const;
    // The client y of a shown node's row (may lie outside the client area).
    [[nodiscard]] int rowTop(TreeNode* node) const;
    [[nodiscard]] treeview::HitTestInfo hitTest(Point point) const;
    void paint();

    // Input.
    void penDown(Point point);
    void penMove(Point point, bool penIsDown);
    void penUp(Point point);
    void doubleTap(Point point);
    void editTimerFired();
    void keyDown(std::uint32_t key);
    void scroll(ScrollBarKind kind, std::uint16_t code, int thumbPos);

    // Label editing.
    WindowHandle editLabel(TreeNode* node);
    void endLabelEdit(bool keep);

private:
    [[nodiscard]] bool hasLinesAtRoot() const;
};

}  // namespace zavro::ui::detail
