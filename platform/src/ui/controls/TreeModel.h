#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/TreeView.h"

// The items of a tree view and how they hang together, without any window: insertion (sorted
// insertion by binary search), removal, siblings and the rows that expanded items show.
// Children are kept in a vector per parent; each item remembers its position there and the
// position is checked before use and renumbered once when stale, so inserting many children
// costs a move of pointers per item and no walk.
namespace zavro::ui::detail {

// An item's children count as the caller set it.
inline constexpr int kChildrenFromItems = -2;  // not set: whether it has child items

struct TreeNode {
    treeview::TreeItem handle = treeview::kNoItem;
    TreeNode* parent = nullptr;
    std::vector<TreeNode*> children;
    std::size_t position = 0;  // in parent->children, when not stale
    WString text;
    bool textCallback = false;
    int image = 0;
    int selectedImage = 0;
    int childrenCount = kChildrenFromItems;
    std::uint32_t state = 0;
    LParam lParam = 0;

    [[nodiscard]] bool expanded() const noexcept { return (state & treeview::tvis::Expanded) != 0; }
};

class TreeModel {
public:
    TreeModel();

    [[nodiscard]] TreeNode* root() noexcept { return &m_root; }
    [[nodiscard]] TreeNode* find(treeview::TreeItem handle) noexcept;
    // kRoot and kNoItem name the invisible root.
    [[nodiscard]] TreeNode* findParent(treeview::TreeItem handle) noexcept;
    [[nodiscard]] std::size_t count() const noexcept { return m_nodes.size(); }

    // Inserts at an index of the parent's children (clamped to the end).
    TreeNode* insert(TreeNode* parent, std::size_t index);
    // Where a new child goes among children kept in order: before the first child for which
    // `less(child)` (the new one sorts before it) holds.
    template <class Less>
    [[nodiscard]] std::size_t sortedIndex(TreeNode* parent, Less less) const;
    // Unlinks the node and frees it with its subtree; `each` sees every node before it goes,
    // children first.
    template <class Each>
    void remove(TreeNode* node, Each each);

    [[nodiscard]] std::size_t indexOf(TreeNode* node) noexcept;
    [[nodiscard]] TreeNode* nextSibling(TreeNode* node) noexcept;
    [[nodiscard]] TreeNode* previousSibling(TreeNode* node) noexcept;
    [[nodiscard]] int depthOf(const TreeNode* node) const noexcept;
    // Whether every ancestor is expanded (the node has a row).
    [[nodiscard]] bool isShown(const TreeNode* node) const noexcept;

    // Expands or collapses a node (its rows come or go).
    void setExpanded(TreeNode* node, bool expanded) noexcept;
    // Says that the order of some children changed.
    void touch() noexcept { ++m_generation; }
    // Changes whenever the rows may have changed: caches of row numbers compare it.
    [[nodiscard]] std::uint64_t generation() const noexcept { return m_generation; }

    // Rows: the shown items in display order.
    [[nodiscard]] TreeNode* firstRow() noexcept;
    [[nodiscard]] TreeNode* lastRow() noexcept;
    [[nodiscard]] TreeNode* nextRow(TreeNode* node) noexcept;
    [[nodiscard]] TreeNode* previousRow(TreeNode* node) noexcept;
    // The row number of a shown node (a walk of the rows), and the number of rows (a walk when
    // the rows changed since it was last counted).
    [[nodiscard]] int rowOf(TreeNode* node) noexcept;
    [[nodiscard]] int rowCount() noexcept;
    // The node at a row number (clamped), or null when there are no rows.
    [[nodiscard]] TreeNode* nodeAtRow(int row) noexcept;

private:
    void renumber(TreeNode* parent) noexcept;

    TreeNode m_root;
    std::unordered_map<std::intptr_t, std::unique_ptr<TreeNode>> m_nodes;
    std::intptr_t m_nextHandle = 1;
    std::uint64_t m_generation = 0;
    int m_rowCount = 0;
    std::uint64_t m_rowCountGeneration = ~std::uint64_t{0};
};

template <class Less>
std::size_t TreeModel::sortedIndex(TreeNode* parent, Less less) const {
    const auto& c = parent->children;
    std::size_t low = 0;
    std::size_t high = c.size();
    // Appending children that arrive in order is the common case: check the end first.
    if (high > 0 && !less(c[high - 1]))
        return high;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (less(c[mid]))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

template <class Each>
void TreeModel::remove(TreeNode* node, Each each) {
    // Children first, from the last, so no vector moves its tail.
    while (!node->children.empty())
        remove(node->children.back(), each);
    each(node);
    ++m_generation;
    if (node == &m_root)
        return;
    TreeNode* parent = node->parent;
    parent->children.erase(parent->children.begin() + static_cast<std::ptrdiff_t>(indexOf(node)));
    m_nodes.erase(static_cast<std::intptr_t>(node->handle));
}

}  // namespace zavro::ui::detail
