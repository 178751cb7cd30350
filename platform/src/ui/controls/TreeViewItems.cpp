/*
 * Implements the item messages over TreeModel: inserting items, reading and writing their fields
 * as an Item's mask selects, finding related items, and sorting children by text. Texts marked
 * with kTextCallback are left empty on the node and read through textOf. The Selected, DropHilited
 * and Expanded state bits are never written straight from an Item; setItem routes expansion
 * through expand. Changes that may alter shown rows end with changed().
 */
#include <algorithm>

#include "ControlSupport.h"
#include "TreeViewControl.h"
#include "platform/text/Case.h"

namespace zavro::ui::detail {

namespace tv = treeview;

TreeNode* TreeViewControl::insertItem(const tv::InsertStruct& insert) {
    TreeModel& model = s.model;
    TreeNode* parent = model.findParent(insert.parent);
    // An unknown parent inserts nothing and returns null.
    if (!parent)
        return nullptr;
    const tv::Item& item = insert.item;
    const bool callback = (item.mask & tv::tvif::Text) && item.text == tv::kTextCallback;
    const WString text =
        (item.mask & tv::tvif::Text) && item.text && !callback ? WString(item.text) : WString();
    // The end of the list is used for kLast and for an insertAfter that is unknown or under
    // another parent.
    std::size_t index = parent->children.size();
    if (insert.insertAfter == tv::kFirst) {
        index = 0;
    } else if (insert.insertAfter == tv::kSort) {
        // The predicate compares without case and is true when the new text sorts before a child's
        // text.
        index = model.sortedIndex(parent, [&](TreeNode* child) {
            return text::compareNoCase(text, textOf(child)) < 0;
        });
    } else if (insert.insertAfter != tv::kLast) {
        TreeNode* after = model.find(insert.insertAfter);
        if (after && after->parent == parent)
            index = model.indexOf(after) + 1;
    }
    // A view scrolled to the very top stays there, whatever comes in above its first row.
    const bool atTop = !s.top || s.top == model.firstRow();
    TreeNode* node = model.insert(parent, index);
    node->text = text;
    node->textCallback = callback;
    if (item.mask & tv::tvif::Image)
        node->image = item.image;
    if (item.mask & tv::tvif::SelectedImage)
        node->selectedImage = item.selectedImage;
    if (item.mask & tv::tvif::Children)
        node->childrenCount =
            item.children == tv::kChildrenCallback ? tv::kChildrenCallback : (item.children != 0);
    if (item.mask & tv::tvif::Param)
        node->lParam = item.lParam;
    if (item.mask & tv::tvif::State)
        node->state = item.state & item.stateMask &
                      ~(tv::tvis::Selected | tv::tvis::DropHilited | tv::tvis::Expanded);
    if (atTop)
        s.top = model.firstRow();
    if (model.isShown(node))
        changed();
    else if (model.isShown(parent) && parent->childrenCount == kChildrenFromItems &&
             parent->children.size() == 1)
        changed();  // its parent gains a button
    return node;
}

bool TreeViewControl::getItem(tv::Item& item) {
    TreeNode* node = s.model.find(item.item);
    if (!node)
        return false;
    if (item.mask & tv::tvif::Text)
        copyTextTo(textOf(node), item.text, static_cast<std::size_t>(std::max(0, item.textMax)));
    if (item.mask & tv::tvif::Image)
        item.image = node->image;
    if (item.mask & tv::tvif::SelectedImage)
        item.selectedImage = node->selectedImage;
    if (item.mask & tv::tvif::Children)
        item.children = node->childrenCount == kChildrenFromItems ? (node->children.empty() ? 0 : 1)
                                                                  : node->childrenCount;
    if (item.mask & tv::tvif::Param)
        item.lParam = node->lParam;
    if (item.mask & tv::tvif::State)
        item.state = node->state & (item.stateMask ? item.stateMask : 0xFFFFu);
    return true;
}

bool TreeViewControl::setItem(const tv::Item& item) {
    TreeNode* node = s.model.find(item.item);
    if (!node)
        return false;
    if (item.mask & tv::tvif::Text) {
        // The callback marker clears the stored text; a null text stores an empty one.
        node->textCallback = item.text == tv::kTextCallback;
        node->text = item.text && !node->textCallback ? WString(item.text) : WString();
    }
    if (item.mask & tv::tvif::Image)
        node->image = item.image;
    if (item.mask & tv::tvif::SelectedImage)
        node->selectedImage = item.selectedImage;
    if (item.mask & tv::tvif::Children)
        node->childrenCount =
            item.children == tv::kChildrenCallback ? tv::kChildrenCallback : (item.children != 0);
    if (item.mask & tv::tvif::Param)
        node->lParam = item.lParam;
    if (item.mask & tv::tvif::State) {
        // Selection, drop highlight and expansion go through their own operations.
        const std::uint32_t own = tv::tvis::Selected | tv::tvis::DropHilited | tv::tvis::Expanded;
        const std::uint32_t mask = item.stateMask & ~own;
        node->state = (node->state & ~mask) | (item.state & mask);
        // Expansion goes through expand, so its notifications and vetoes apply.
        if (item.stateMask & tv::tvis::Expanded)
            expand(node, (item.state & tv::tvis::Expanded) ? tv::tve::Expand : tv::tve::Collapse);
    }
    changed();
    return true;
}

TreeNode* TreeViewControl::relatedItem(std::uint32_t relation, TreeNode* node) {
    TreeModel& model = s.model;
    switch (relation) {
        // These relations need no node; Root gives the first top-level row.
        case tv::tvgn::Root:
            return model.firstRow();
        case tv::tvgn::Caret:
            return s.caret;
        case tv::tvgn::DropHilite:
            return s.dropTarget;
        case tv::tvgn::FirstVisible:
            return s.top;
        case tv::tvgn::LastVisible:
            return model.lastRow();
        default:
            break;
    }
    if (!node)
        return nullptr;
    switch (relation) {
        case tv::tvgn::Next:
            return model.nextSibling(node);
        case tv::tvgn::Previous:
            return model.previousSibling(node);
        case tv::tvgn::Parent:
            // Top-level items report no parent instead of the model root.
            return node->parent == model.root() ? nullptr : node->parent;
        case tv::tvgn::Child:
            return node->children.empty() ? nullptr : node->children.front();
        case tv::tvgn::NextVisible:
            // Visible neighbours exist only for shown nodes.
            return model.isShown(node) ? model.nextRow(node) : nullptr;
        case tv::tvgn::PreviousVisible:
            return model.isShown(node) ? model.previousRow(node) : nullptr;
        default:
            return nullptr;
    }
}

void TreeViewControl::sortChildren(TreeNode* node, bool recurse) {
    std::vector<std::pair<WString, TreeNode*>> keyed;
    keyed.reserve(node->children.size());
    // Each key is fetched once per child, since textOf may ask the parent; the stable sort keeps
    // items with equal texts in their current order.
    for (TreeNode* child : node->children)
        keyed.emplace_back(textOf(child), child);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return text::compareNoCase(a.first, b.first) < 0;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        node->children[i] = keyed[i].second;
        // Children and their positions are written directly, so the model is touched afterwards.
        keyed[i].second->position = i;
    }
    s.model.touch();
    if (recurse) {
        // With recurse, each descendant's children are sorted in turn, and changed() runs once per
        // node visited.
        for (TreeNode* child : node->children)
            sortChildren(child, true);
    }
    changed();
}

}  // namespace zavro::ui::detail
