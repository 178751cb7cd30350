/*
 * fill gathers a node's children through collectItems and matches them to the nodes already
 * present by lowercased stored name. Nodes with no match are deleted, matched nodes are refilled
 * or get a fresh button state, and the remaining children are inserted sorted. New nodes leave
 * their button to the GetDispInfo callback unless the fill ran slow or the style turns the test
 * off. childrenOf caches slow test results in the item's kind bits. testChildren keeps one
 * full-path copy of a parent and writes each child's name after the parent's path.
 */
#include <cstring>
#include <unordered_map>

#include "ShellTree.h"
#include "core/CollectItems.h"
#include "platform/text/Case.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"

// Filling and refreshing the children of nodes, and the has-children test behind the buttons of
// nodes that were never expanded.
namespace zavro::core {

namespace tv = ui::treeview;

namespace {

// Whether a node's children are on show and a refresh must bring them up to date: it is expanded,
// or it is the selected node and was expanded before (its children are still there).
bool showsChildren(std::uint32_t state) noexcept {
    // Selected together with ExpandedOnce counts even when collapsed. ExpandedOnce alone does not
    // count.
    return (state & tv::tvis::Expanded) ||
           (state & (tv::tvis::Selected | tv::tvis::ExpandedOnce)) ==
               (tv::tvis::Selected | tv::tvis::ExpandedOnce);
}

// The stored name of an item, as the refresh matches children by it.
WString storedName(const Pidl& item) {
    char16_t buffer[260] = {};
    const char16_t* name =
        item.folder->GetItemText(&item, shell::itemText::StoredName, buffer, 260);
    return name ? WString(name) : WString();
}

}  // namespace

std::uint32_t ShellTree::childFlags() const noexcept {
    // The extension filter is requested only when a table has been set.
    return m_extensions ? m_enumFlags | shell::enumerate::ExtensionTable : m_enumFlags;
}

void ShellTree::expanding(TreeItem node) noexcept {
    const ui::WaitCursor wait;
    fill(node, true);
}

void ShellTree::fill(TreeItem node, bool firstFill) noexcept {
    Pidl* item = itemOf(node);
    if (!item || !item->folder)
        return;
    const std::uint32_t start = ui::tickCount();
    std::vector<ItemPtr> collected = collectItems(*item, childFlags(), m_extensions);
    // The style bit turns off the has-children test for every new node. Otherwise, once more than
    // kSlowFillMs have passed since the fill began, later nodes get a fixed button instead of the
    // callback. Earlier nodes keep the callback.
    const bool noChildTest =
        static_cast<std::uint32_t>(ui::getWindowLong(m_window, ui::wl::Style)) &
        shellTree::kStyleNoChildTest;
    const auto childrenOfNew = [&] {
        return noChildTest || ui::tickCount() - start > shellTree::kSlowFillMs
                   ? 1
                   : tv::kChildrenCallback;
    };

    std::unordered_map<WString, std::size_t> byName;
    byName.reserve(collected.size());
    // emplace keeps the first index for a name. Later children with the same lowercased name are
    // never matched and are inserted as new nodes.
    for (std::size_t i = 0; i < collected.size(); ++i)
        byName.emplace(text::toLower(storedName(*collected[i])), i);

    // The nodes are listed before any are deleted, so the deletes cannot break the sibling walk.
    std::vector<TreeItem> existing;
    for (TreeItem c = next(tv::tvgn::Child, node); c != tv::kNoItem; c = next(tv::tvgn::Next, c))
        existing.push_back(c);
    for (const TreeItem c : existing) {
        const Pidl* childItem = itemOf(c);
        const auto found =
            childItem ? byName.find(text::toLower(storedName(*childItem))) : byName.end();
        // An entry already reset was claimed by an earlier node, so a second node with the same
        // name is deleted.
        if (found == byName.end() || !collected[found->second]) {
            deleteNode(c);
            continue;
        }
        // The matched node keeps its own item, and the collected duplicate is freed.
        collected[found->second].reset();
        if (showsChildren(stateOf(c)))
            fill(c, false);
        else
            setChildren(c, childrenOfNew());
    }

    // This is computed before any insertion and counts every collected child, matched ones
    // included.
    const bool any = !collected.empty();
    // A refresh of a collapsed node only deletes and updates. Its new children wait for the next
    // expand, but its button still reflects them.
    if (firstFill || (stateOf(node) & tv::tvis::Expanded)) {
        for (ItemPtr& left : collected) {
            if (left)
                insertNode(node, tv::kSort, left.release(), childrenOfNew());
        }
    }
    setChildren(node, any ? 1 : 0);
}

// Only one level is walked, either the roots or the children of under. fill recurses deeper
// itself.
void ShellTree::refreshExpanded(TreeItem under) noexcept {
    std::vector<TreeItem> nodes;
    for (TreeItem c = next(under == tv::kNoItem ? tv::tvgn::Root : tv::tvgn::Child, under);
         c != tv::kNoItem; c = next(tv::tvgn::Next, c)) {
        nodes.push_back(c);
    }
    for (const TreeItem c : nodes) {
        if (showsChildren(stateOf(c)))
            fill(c, false);
    }
}

bool ShellTree::childrenOf(Pidl& item) noexcept {
    if (item.kind & pidl::KnownSubfolders)
        return true;
    if (item.kind & pidl::KnownNoSubfolders)
        return false;
    const std::uint32_t start = ui::tickCount();
    const bool has = testChildren(item);
    // The answer is cached only when the test was slow. Fast tests run again each time, and
    // insertNode and setChildren clear the cache.
    if (ui::tickCount() - start > shellTree::kSlowTestMs)
        item.kind |= has ? pidl::KnownSubfolders : pidl::KnownNoSubfolders;
    return has;
}

bool ShellTree::testChildren(Pidl& item) noexcept {
    const Pidl* parent = item.parent;
    if (!parent || !parent->folder)
        return true;
    // The quick test below writes the child's name into a file-system item; the items of other
    // namespaces have layouts of their own, so their folder makes the child's full-path item.
    if (!pidl::isFileSystem(item)) {
        Pidl* full = nullptr;
        if (!item.folder || item.folder->MakeFullPathItem(&item, &full) != 0 || !full)
            return true;
        const ItemPtr owned(full);
        std::uint32_t mask = shell::can::HasSubfolders;
        const Pidl* items[] = {full};
        full->folder->GetCapabilities(1, items, &mask);
        return mask & shell::can::HasSubfolders;
    }
    const std::uint16_t type = item.kind & pidl::NamespaceMask;
    // The copy is rebuilt only when the parent or the namespace type changes, so siblings tested
    // in a row share it.
    if (!m_testCopy || m_testParent != parent || m_testType != type) {
        m_testCopy.reset();
        m_testParent = nullptr;
        ZShellFolder* folder =
            (parent->kind & pidl::NamespaceMask) == type ? parent->folder : item.folder;
        Pidl* copy = nullptr;
        if (folder->MakeFullPathItem(parent, &copy) != 0 || !copy)
            return true;
        m_testCopy.reset(copy);
        m_testParent = parent;
        m_testType = type;
        const auto* file = static_cast<const FilePidl*>(copy);
        // The capacity counts UTF-16 units after the header. For example, a block 520 bytes past
        // the header gives 260.
        const std::size_t capacity = (copy->size - pidl::kFileHeaderSize) / 2;
        m_testPathLength = std::char_traits<char16_t>::length(file->name());
        // If the parent's path leaves no room for a child, no cache is kept and the child is
        // assumed to have children.
        if (m_testPathLength >= capacity) {
            m_testCopy.reset();
            m_testParent = nullptr;
            return true;
        }
    }
    auto* copy = static_cast<FilePidl*>(m_testCopy.get());
    const std::size_t capacity = (copy->size - pidl::kFileHeaderSize) / 2;
    char16_t* path = copy->name();
    std::size_t end = m_testPathLength;
    // Each call writes at the same offset and overwrites the previous child's name. For example,
    // with C:\Data (7 units), the backslash goes at 7, Docs at 8 to 11 and the terminator at 12,
    // which needs a capacity of at least 13.
    if (end > 0 && path[end - 1] != u'\\')
        path[end++] = u'\\';
    const WString name = storedName(item);
    if (end + name.size() + 1 > capacity)
        return true;
    std::memcpy(path + end, name.data(), name.size() * sizeof(char16_t));
    path[end + name.size()] = u'\0';
    copy->attributes = item.attributes;
    // The attributes and kind are taken from the child, marked as a full path.
    copy->kind = item.kind | pidl::FullPath;

    if (!m_extensions) {
        std::uint32_t mask = shell::can::HasSubfolders;
        const Pidl* items[] = {copy};
        copy->folder->GetCapabilities(1, items, &mask);
        return mask & shell::can::HasSubfolders;
    }
    // With a table, the children are enumerated with the same flags a fill uses, so the button
    // matches what an expand would show.
    return hasAnyItem(*copy, childFlags(), m_extensions);
}

}  // namespace zavro::core
