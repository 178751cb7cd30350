/*
 * Keeps the tree view's items without any window. A hidden root with handle kRoot starts expanded,
 * the nodes are owned by a handle-keyed map, and each parent holds a vector of raw child pointers.
 * Sibling lookups go through indexOf, which trusts a node's cached position until that stops
 * matching. Rows are the nodes whose ancestors are all expanded, walked in pre-order by nextRow
 * and previousRow. Changes that may alter the rows bump a generation counter, which rowCount
 * compares against before recounting.
 */
#include "TreeModel.h"

namespace zavro::ui::detail {

using treeview::TreeItem;

TreeModel::TreeModel() {
    m_root.handle = treeview::kRoot;
    m_root.state = treeview::tvis::Expanded;
}

TreeNode* TreeModel::find(TreeItem handle) noexcept {
    const auto it = m_nodes.find(static_cast<std::intptr_t>(handle));
    return it == m_nodes.end() ? nullptr : it->second.get();
}

TreeNode* TreeModel::findParent(TreeItem handle) noexcept {
    if (handle == treeview::kRoot || handle == treeview::kNoItem)
        return &m_root;
    return find(handle);
}

// Handles count up from 1 and are never reused here, so a deleted node's handle stays unfound.
// Only the new node's position is exact; positions of the later siblings go stale until indexOf
// repairs them.
TreeNode* TreeModel::insert(TreeNode* parent, std::size_t index) {
    auto node = std::make_unique<TreeNode>();
    node->handle = static_cast<TreeItem>(m_nextHandle++);
    node->parent = parent;
    auto& siblings = parent->children;
    index = std::min(index, siblings.size());
    node->position = index;
    TreeNode* raw = node.get();
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), raw);
    m_nodes.emplace(static_cast<std::intptr_t>(raw->handle), std::move(node));
    ++m_generation;
    return raw;
}

void TreeModel::setExpanded(TreeNode* node, bool expanded) noexcept {
    if (expanded)
        node->state |= treeview::tvis::Expanded;
    else
        node->state &= ~treeview::tvis::Expanded;
    ++m_generation;
}

void TreeModel::renumber(TreeNode* parent) noexcept {
    for (std::size_t i = 0; i < parent->children.size(); ++i)
        parent->children[i]->position = i;
}

// A cached position is accepted only if it is in range and its slot holds this node; otherwise all
// the siblings are renumbered in one pass. The node must have a parent, so the root is excluded.
std::size_t TreeModel::indexOf(TreeNode* node) noexcept {
    auto& siblings = node->parent->children;
    if (node->position >= siblings.size() || siblings[node->position] != node)
        renumber(node->parent);
    return node->position;
}

TreeNode* TreeModel::nextSibling(TreeNode* node) noexcept {
    if (!node->parent)
        return nullptr;
    const std::size_t next = indexOf(node) + 1;
    return next < node->parent->children.size() ? node->parent->children[next] : nullptr;
}

TreeNode* TreeModel::previousSibling(TreeNode* node) noexcept {
    if (!node->parent)
        return nullptr;
    const std::size_t index = indexOf(node);
    return index > 0 ? node->parent->children[index - 1] : nullptr;
}

// Top-level items have depth 0, because the hidden root isn't counted.
int TreeModel::depthOf(const TreeNode* node) const noexcept {
    int depth = 0;
    for (const TreeNode* p = node->parent; p && p != &m_root; p = p->parent)
        ++depth;
    return depth;
}

// The hidden root has no row, even though its Expanded flag is set at construction.
bool TreeModel::isShown(const TreeNode* node) const noexcept {
    for (const TreeNode* p = node->parent; p; p = p->parent) {
        if (!p->expanded())
            return false;
    }
    return node != &m_root;
}

TreeNode* TreeModel::firstRow() noexcept {
    return m_root.children.empty() ? nullptr : m_root.children.front();
}

// Follows the last child down while the node is expanded, ending at the last shown node; gives
// null when the root has no children.
TreeNode* TreeModel::lastRow() noexcept {
    TreeNode* node = &m_root;
    while (node->expanded() && !node->children.empty())
        node = node->children.back();
    return node == &m_root ? nullptr : node;
}

// A pre-order step: into the first child if the node is expanded, otherwise to the next sibling of
// the node or of the nearest ancestor below the root that has one.
TreeNode* TreeModel::nextRow(TreeNode* node) noexcept {
    if (node->expanded() && !node->children.empty())
        return node->children.front();
    for (TreeNode* n = node; n && n != &m_root; n = n->parent) {
        if (TreeNode* next = nextSibling(n))
            return next;
    }
    return nullptr;
}

// The previous sibling's deepest last shown descendant, or the parent when there is no previous
// sibling; the first top-level item gives null.
TreeNode* TreeModel::previousRow(TreeNode* node) noexcept {
    TreeNode* previous = previousSibling(node);
    if (!previous)
        return node->parent == &m_root ? nullptr : node->parent;
    while (previous->expanded() && !previous->children.empty())
        previous = previous->children.back();
    return previous;
}

// A linear walk; for a node that isn't shown, the walk runs out and returns the row count.
int TreeModel::rowOf(TreeNode* node) noexcept {
    int row = 0;
    for (TreeNode* r = firstRow(); r && r != node; r = nextRow(r))
        ++row;
    return row;
}

int TreeModel::rowCount() noexcept {
    if (m_rowCountGeneration != m_generation) {
        m_rowCount = 0;
        for (TreeNode* r = firstRow(); r; r = nextRow(r))
            ++m_rowCount;
        m_rowCountGeneration = m_generation;
    }
    return m_rowCount;
}

// Rows past the end give the last row, and negative rows give the first.
TreeNode* TreeModel::nodeAtRow(int row) noexcept {
    TreeNode* node = firstRow();
    for (int i = 0; node && i < row; ++i) {
        TreeNode* next = nextRow(node);
        if (!next)
            break;
        node = next;
    }
    return node;
}

}  // namespace zavro::ui::detail
