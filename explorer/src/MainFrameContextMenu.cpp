// The main frame's context menus: built for the items under the pen (or right button) from the
// menus of the resources, the serving folder's own entries and the items' capabilities, tracked
// where the pen is, and run through the dispatcher on those items.

#include "ExplorerIds.h"
#include "ItemText.h"
#include "MainFrame.h"
#include "OpenHandlers.h"
#include "core/FileOperationObject.h"
#include "core/ObjectPtr.h"
#include "platform/fs/Attributes.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace lv = ui::listview;
namespace tv = ui::treeview;

namespace {

// Builds and shows the main frame's context menu for what lies under the pen. onContextRequest
// hit-tests the tree or the list, sets selection and focus as needed, and calls showContextMenu
// with the items, or with none for blank list space. showContextMenu starts from a resource pop-up
// or an empty one. It adds View and an Open sub-menu for a single file, lets the serving folder's
// file-operation object add its entries, and then adds edit and clipboard commands that depend on
// the items' capabilities. After the separators are tidied, the menu is tracked and the chosen
// command goes to runCommand, with m_contextItems holding the subjects until it returns.
constexpr std::uint32_t kCanLink = 0x4;
// Passed to capabilitiesOf for selected items; the bits that come back through GetCapabilities'
// in-out argument are tested one by one below, together with kCanLink, which decides Paste
// Shortcut.
constexpr std::uint32_t kContextCapabilities = 0x1000177;
// Kind bits that make showContextMenu start from an empty menu instead of the file tree pop-up.
constexpr std::uint16_t kRootKinds = pidl::Root | pidl::Share | pidl::Network;
// Positions of the sub-menus in the resources.
constexpr int kFileTreePopup = 3;   // "Дерево файлов" of menus::Context
constexpr int kListEmptyPopup = 1;  // "ListEmpty" of the list menus

// Owns a loaded menu and hands out one of its pop-ups (or a menu of its own).
class ContextMenu {
public:
    // When the resource has no pop-up at that index, the loaded menu is destroyed and a fresh
    // empty pop-up becomes both owner and menu, so exactly one handle is ever destroyed.
    ContextMenu(std::uint32_t resource, int popup) {
        m_owner = ui::loadMenu(support::textModule(), resource);
        m_menu = ui::subMenu(m_owner, popup);
        if (m_menu == ui::kNoMenu)
            m_menu = ui::createPopupMenu();
        else
            return;
        ui::destroyMenu(m_owner);
        m_owner = m_menu;
    }
    ContextMenu() : m_owner(ui::createPopupMenu()), m_menu(m_owner) {}
    ~ContextMenu() { ui::destroyMenu(m_owner); }
    // A copy would destroy the same owner handle a second time.
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

    [[nodiscard]] ui::MenuHandle handle() const noexcept { return m_menu; }
    [[nodiscard]] int count() const noexcept { return ui::menuItemCount(m_menu); }

    // Inserts at position and then advances it, so successive calls stack up in call order. For
    // example, with at == 2, Cut goes to 2, at becomes 3, and Copy goes to 3. The label is the
    // text resource whose id is the command id.
    void insert(int& position, int command) {
        ui::insertMenu(m_menu, static_cast<std::uint32_t>(position++),
                       ui::mf::ByPosition | ui::mf::String, static_cast<std::uintptr_t>(command),
                       support::loadText(static_cast<std::uint32_t>(command)));
    }
    void insertSeparator(int& position) {
        ui::insertMenu(m_menu, static_cast<std::uint32_t>(position++),
                       ui::mf::ByPosition | ui::mf::Separator, 0);
    }
    void insertPopup(int& position, ui::MenuHandle popup, WStringView text) {
        ui::insertMenu(m_menu, static_cast<std::uint32_t>(position++),
                       ui::mf::ByPosition | ui::mf::Popup, static_cast<std::uintptr_t>(popup),
                       text);
    }
    // Callers treat a negative result as "not in the menu".
    [[nodiscard]] int positionOf(int command) const {
        return ui::menuItemPosition(m_menu, static_cast<std::uint32_t>(command));
    }
    // No separator first, last, or twice in a row.
    void tidySeparators() {
        // Starting as true makes a separator at position 0 count as following another, so it is
        // deleted. Trace of [sep, A, sep, sep, B, sep]: the first sep goes, the second sep is
        // kept, the third follows a separator and goes, and the last is at count()-1 and goes,
        // leaving [A, sep, B].
        bool previousSeparator = true;
        for (int position = 0; position < count();) {
            const bool separator =
                ui::menuState(m_menu, static_cast<std::uint32_t>(position), ui::mf::ByPosition) &
                ui::mf::Separator;
            if (separator && (previousSeparator || position == count() - 1)) {
                ui::deleteMenu(m_menu, static_cast<std::uint32_t>(position), ui::mf::ByPosition);
                // The position is not advanced, because the next item has slid into it; count() is
                // re-read on every pass.
                continue;
            }
            previousSeparator = separator;
            ++position;
        }
    }

private:
    ui::MenuHandle m_owner = ui::kNoMenu;
    ui::MenuHandle m_menu = ui::kNoMenu;
};

// Asks only the first item's folder, for all the items at once. With no items or no folder object
// it gives 0, which offers no commands at all. The copy into a vector of const pointers only
// adapts the element type to GetCapabilities.
std::uint32_t capabilitiesOf(std::span<Pidl* const> items, std::uint32_t mask) {
    if (items.empty() || !items.front()->folder)
        return 0;
    std::vector<const Pidl*> constItems(items.begin(), items.end());
    items.front()->folder->GetCapabilities(static_cast<std::uint32_t>(constItems.size()),
                                           constItems.data(), &mask);
    return mask;
}

}  // namespace

void MainFrame::showContextMenu(ui::Point screenPoint, std::vector<Pidl*> items, bool fromTree) {
    // A busy frame shows no menu.
    if (isBusy())
        return;
    const bool emptySpace = items.empty();
    // The item kind and attributes are judged from the first item alone, even when several items
    // are selected.
    const bool fileSystem = !emptySpace && pidl::isFileSystem(*items.front());
    // Roots and network nodes start from an empty menu; only roots go without the commands
    // their capabilities allow (an archive's entries carry the share bit, and are files).
    const bool rootsOrNetwork = !emptySpace && (items.front()->kind & kRootKinds);
    const bool roots = !emptySpace && (items.front()->kind & pidl::Root);
    std::unique_ptr<ContextMenu> menu;
    // Blank list space takes the ListEmpty pop-up of the list menu for the current mode.
    // File-system items that are neither roots, shares nor network nodes, and not recycle-bin
    // entries, take the file tree pop-up. Everything else, including a tree request with no items,
    // starts empty.
    if (emptySpace && !fromTree)
        menu = std::make_unique<ContextMenu>(
            m_app.mode == Mode::Explorer ? menus::ExplorerList : menus::RegistryList,
            kListEmptyPopup);
    else if (fileSystem && !rootsOrNetwork && !(items.front()->attributes & pidl::RecycleItem))
        menu = std::make_unique<ContextMenu>(menus::Context, kFileTreePopup);
    else
        menu = std::make_unique<ContextMenu>();

    // Insertion point for the commands added below; resource entries already in the menu stay
    // after it.
    int at = 0;
    // A single file that is neither a directory nor a bin entry gets View and an Open sub-menu.
    // The sub-menu holds Open, the recommended handlers for its extension, and Open With.
    if (items.size() == 1 && fileSystem &&
        !(items.front()->attributes & (fs::attr::Directory | pidl::RecycleItem))) {
        menu->insert(at, command::View);
        const ui::MenuHandle open = ui::createPopupMenu();
        ui::appendMenu(open, ui::mf::String, command::Open, support::loadText(command::Open));
        const WString path = itemText(items.front(), shell::itemText::FullPath);
        // Handlers take consecutive ids from FirstOpenWith; those that would pass LastOpenWith are
        // left out.
        int entry = command::FirstOpenWith;
        for (const ProgramEntry& handler : recommendedHandlers(fileExtension(path))) {
            if (entry > command::LastOpenWith)
                break;
            ui::appendMenu(open, ui::mf::String, entry++, handler.name);
        }
        ui::appendMenu(open, ui::mf::String, command::OpenWith,
                       support::loadText(command::OpenWith));
        menu->insertPopup(at, open, support::loadText(command::Open));
        menu->insertSeparator(at);
    }

    // Blank space acts on the current folder, which is also what m_contextItems holds later.
    std::vector<Pidl*> subjects = emptySpace ? std::vector<Pidl*>{m_currentFolder} : items;
    bool duplicate = false;
    // The frame stays busy while the file-operation object is created and asked for its entries.
    if (ZShellFolder* folder = servingFolder(core::command::Copy, subjects)) {
        const BusyScope busy(*this);
        auto operation = core::createItemObject<ZShellFileOperation>(*folder, m_window, subjects,
                                                                     shell::object::FileOperation);
        if (operation) {
            // The count difference tells how many entries AddMenuItems inserted at the insertion
            // point, so the point moves past them. For example, 5 items before and 8 after gives
            // at += 3.
            const int before = menu->count();
            operation->AddMenuItems(menu->handle(), static_cast<std::uint32_t>(at),
                                    emptySpace ? core::fileop::BackgroundMenu : 0);
            at += menu->count() - before;
            // Duplicate is offered only when QueryCommand returns 0 for it, and never for blank
            // space.
            duplicate = !emptySpace && operation->QueryCommand(core::command::Duplicate) == 0;
        }
    }

    const bool clipboard = m_clipboard.holdsItemsOf(m_window);
    // Roots get no capability commands, but network nodes and shares do.
    if (!emptySpace && !roots) {
        const std::uint32_t can = capabilitiesOf(items, kContextCapabilities);
        const bool recycled = (can & shell::can::Recycled) != 0;
        // For bin entries, everything above Restore, or above Empty Bin when Restore is absent, is
        // removed. Deleting position 0 'own' times does this: with Restore at 3, three deletions
        // bring it to 0.
        if (recycled) {
            // A recycled item offers the bin's own commands, and Move To for Cut.
            int own = menu->positionOf(command::Restore);
            if (own < 0)
                own = menu->positionOf(command::EmptyBin);
            for (; own > 0; --own)
                ui::deleteMenu(menu->handle(), 0, ui::mf::ByPosition);
            // Bin commands follow Restore. When Restore is absent, positionOf yields -1, at
            // becomes 0, and insertion moves to the end of the menu.
            at = menu->positionOf(command::Restore) + 1;
            if (at == 0)
                at = menu->count();
            menu->insertSeparator(at);
        }
        // Move To takes the place of Cut for recycled items.
        if (recycled && (can & shell::can::Move))
            menu->insert(at, command::MoveTo);
        else if (can & shell::can::Move)
            menu->insert(at, command::Cut);
        if (can & shell::can::Copy) {
            menu->insert(at, command::Copy);
            if (duplicate)
                menu->insert(at, command::Duplicate);
        }
        // Paste needs a drop-target item, clipboard items that this window holds, and no search
        // folder. Paste Shortcut additionally needs the kCanLink bit.
        if ((can & shell::can::DropTarget) && clipboard && !m_searchFolder) {
            menu->insert(at, command::Paste);
            if (can & kCanLink)
                menu->insert(at, command::PasteShortcut);
        }
        // Separators are inserted without checks; tidySeparators removes any that end up leading,
        // trailing or doubled.
        menu->insertSeparator(at);
        if (can & shell::can::Delete)
            menu->insert(at, command::Delete);
        if (can & shell::can::Rename)
            menu->insert(at, command::Rename);
        menu->insertSeparator(at);
        if (can & shell::can::Properties)
            menu->insert(at, command::Properties);
        menu->insertSeparator(at);
    } else if (emptySpace && clipboard && m_currentFolder && !m_searchFolder) {
        // Blank space asks the current folder itself whether it accepts a drop, and Paste then
        // goes to the top of the menu.
        Pidl* folder[] = {m_currentFolder};
        const std::uint32_t can = capabilitiesOf(folder, shell::can::DropTarget | kCanLink);
        if (can & shell::can::DropTarget) {
            at = 0;
            menu->insert(at, command::Paste);
            if (can & kCanLink)
                menu->insert(at, command::PasteShortcut);
            menu->insertSeparator(at);
        }
    }
    // Whatever is left after tidying decides whether anything is shown at all.
    menu->tidySeparators();
    if (menu->count() == 0)
        return;

    // The menu is greyed and checked as any other, for these items.
    m_contextItems = std::move(subjects);
    // Returns the chosen command id, or 0 when the menu is dismissed.
    const int chosen =
        ui::trackPopupMenu(menu->handle(), ui::tpm::ReturnCmd, screenPoint, m_window);
    if (chosen != 0)
        runCommand(chosen);
    // Cleared only after runCommand has returned, so the command sees the menu's subjects
    // throughout.
    m_contextItems.reset();
}

// The tree shows the menu for the current folder after making the node under the pen the caret.
// The list first adjusts the selection to the clicked row, then shows the menu for the selection
// or for blank space.
void MainFrame::onContextRequest(ui::WindowHandle window, ui::Point screenPoint) {
    if (isBusy())
        return;
    // A tree request is shown with fromTree set and always with m_currentFolder as its only item,
    // not the hit node's own item.
    if (window == m_treeWindow) {
        tv::HitTestInfo hit;
        hit.point = ui::screenToClient(m_treeWindow, screenPoint);
        const auto node = static_cast<tv::TreeItem>(
            ui::sendMessage(m_treeWindow, tv::msg::HitTest, 0, reinterpret_cast<ui::LParam>(&hit)));
        // A click off any node shows nothing.
        if (node == tv::kNoItem)
            return;
        ui::setFocus(m_treeWindow);
        ui::sendMessage(m_treeWindow, tv::msg::SelectItem, tv::tvgn::Caret,
                        static_cast<ui::LParam>(node));
        if (m_currentFolder)
            showContextMenu(screenPoint, {m_currentFolder}, true);
        return;
    }
    // Only the list or one of its child windows is handled; other windows are ignored.
    if (window != m_listWindow && ui::getParent(window) != m_listWindow)
        return;
    lv::HitTestInfo hit;
    hit.point = ui::screenToClient(m_listWindow, screenPoint);
    const auto index = static_cast<int>(
        ui::sendMessage(m_listWindow, lv::msg::HitTest, 0, reinterpret_cast<ui::LParam>(&hit)));
    // Both a non-negative index and the OnItem flag are needed; otherwise the request counts as
    // blank space.
    const bool onItem = index >= 0 && (hit.flags & lv::lvht::OnItem);
    const bool selected =
        onItem && (ui::sendMessage(m_listWindow, lv::msg::GetItemState,
                                   static_cast<ui::WParam>(index), lv::lvis::Selected) &
                   lv::lvis::Selected);
    // As a held pen does: the item under it becomes the selection unless it is part of it.
    if (!selected) {
        // A zero state under the Selected mask, sent to row -1, clears the selection on every row.
        lv::Item none;
        none.stateMask = lv::lvis::Selected;
        ui::sendMessage(m_listWindow, lv::msg::SetItemState, static_cast<ui::WParam>(-1),
                        reinterpret_cast<ui::LParam>(&none));
    }
    // The clicked row becomes selected and focused, so selectedItems below includes it.
    if (onItem) {
        lv::Item state;
        state.stateMask = lv::lvis::Selected | lv::lvis::Focused;
        state.state = state.stateMask;
        ui::sendMessage(m_listWindow, lv::msg::SetItemState, static_cast<ui::WParam>(index),
                        reinterpret_cast<ui::LParam>(&state));
    }
    ui::setFocus(m_listWindow);
    // The list now has focus, so the tree is no longer marked as having had it.
    m_treeHadFocus = false;
    // Clicks on blank space pass no items, which selects the background menu.
    showContextMenu(screenPoint, onItem ? selectedItems() : std::vector<Pidl*>{}, false);
}

}  // namespace zavro::explorer
