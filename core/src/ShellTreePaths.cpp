/*
 * findPath tries each root that passes the filter and whose stored name starts the path, ignoring
 * case. It then descends one backslash-separated component at a time by comparing child labels.
 * selectPath finds with expansion along the way, then scrolls to the node and selects it. getPath
 * asks the node's folder for its full path.
 */
#include "ShellTree.h"
#include "platform/text/Case.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Window.h"

// Finding the node of a path, selecting it, and the path of a node.
namespace zavro::core {

namespace tv = ui::treeview;

namespace {

// The filter value for archives.
constexpr std::uint16_t kArchiveType = 0x40;
// Size, in characters, of the root-name buffer and of getPath's output.
constexpr std::uint32_t kPathCharacters = 260;

bool rootMatches(std::uint32_t filter, const Pidl& root) noexcept {
    // The low 16 bits of the filter name a namespace type. Zero accepts every root.
    const std::uint16_t wanted = filter & 0xFFFF;
    const std::uint16_t type = root.kind & pidl::NamespaceMask;
    // Archives live inside the file system, so the archive filter also takes its roots.
    return wanted == 0 || type == wanted || (wanted == kArchiveType && type == pidl::FileSystem);
}

}  // namespace

tv::TreeItem ShellTree::findPath(std::uint32_t filter, WStringView path, bool expand) noexcept {
    for (TreeItem root = next(tv::tvgn::Root, tv::kNoItem); root != tv::kNoItem;
         root = next(tv::tvgn::Next, root)) {
        const Pidl* rootItem = itemOf(root);
        if (!rootItem || !rootMatches(filter, *rootItem))
            continue;
        char16_t buffer[kPathCharacters] = {};
        const char16_t* rootName = rootItem->folder->GetItemText(
            rootItem, shell::itemText::StoredName, buffer, kPathCharacters);
        if (!rootName || !text::startsWithNoCase(path, rootName))
            continue;
        TreeItem node = root;
        // For example, with root C: and path C:\Data\Docs, the rest is \Data\Docs. Its empty first
        // component is skipped, then Data and Docs are looked up in turn.
        WStringView rest = path.substr(WStringView(rootName).size());
        // A missing component leaves node at kNoItem, and the search moves on to the next root.
        while (node != tv::kNoItem && !rest.empty()) {
            const std::size_t slash = rest.find(u'\\');
            const WStringView component = rest.substr(0, slash);
            rest = slash == WStringView::npos ? WStringView() : rest.substr(slash + 1);
            if (component.empty())
                continue;
            // Expanding first makes the fill insert children of nodes that were never opened.
            // Without it, only nodes already filled can be found.
            if (expand)
                ui::sendMessage(m_window, tv::msg::Expand, tv::tve::Expand,
                                static_cast<ui::LParam>(node));
            TreeItem child = next(tv::tvgn::Child, node);
            // Children are matched by their displayed label, not by stored name.
            while (child != tv::kNoItem && !text::equalsNoCase(textOf(child), component))
                child = next(tv::tvgn::Next, child);
            node = child;
        }
        if (node != tv::kNoItem)
            return node;
    }
    return tv::kNoItem;
}

tv::TreeItem ShellTree::selectPath(std::uint32_t filter, WStringView path) noexcept {
    const TreeItem node = findPath(filter, path, true);
    if (node == tv::kNoItem)
        return node;
    ui::sendMessage(m_window, tv::msg::EnsureVisible, 0, static_cast<ui::LParam>(node));
    // The tree is scrolled back to its left edge after the node is brought into view.
    ui::sendMessage(m_window, ui::msg::HScroll, ui::scrollbar::sb::Top, 0);
    ui::sendMessage(m_window, tv::msg::SelectItem, tv::tvgn::Caret, static_cast<ui::LParam>(node));
    return node;
}

bool ShellTree::getPath(TreeItem node, char16_t* buffer) const noexcept {
    const Pidl* item = itemOf(node);
    if (!item || !buffer)
        return false;
    buffer[0] = u'\0';
    // The buffer must hold kPathCharacters characters. The call's result is not checked, so true
    // may come with an empty path.
    item->folder->GetItemText(item, shell::itemText::FullPath, buffer, kPathCharacters);
    return true;
}

}  // namespace zavro::core
