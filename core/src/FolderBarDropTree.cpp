/*
 * runDropTree creates a bordered pop-up host below the bar and points its user data at a
 * DropSession on its own stack. It fills a shell tree view child with the root namespace and
 * selects the start path. It then holds the capture and pumps messages until the session is done.
 * Meanwhile dropProc hands notifications to the tree object, and pen and key input reach take,
 * which records the chosen folder. Afterwards the tree, the host and the roots whose modules were
 * first loaded for it are torn down, and the choice is returned.
 */
#include <array>

#include "FolderBarState.h"
#include "core/RootNamespace.h"
#include "core/ShellTreeView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowClass.h"

// The folder tree that drops down under the bar: the root namespace in a tree object, in a
// pop-up window of its own that takes the pen until a folder is tapped or the pen goes outside.
namespace zavro::core {

namespace {

namespace tv = ui::treeview;

constexpr WStringView kDropClass = u"ZShellFolderBarDrop";
constexpr int kTreeId = 1;
constexpr std::uint32_t kTreeStyle = ui::style::Child | ui::style::Visible | tv::style::HasButtons |
                                     tv::style::HasLines | tv::style::LinesAtRoot |
                                     tv::style::ShowSelAlways;

// tree is null before the tree object exists and after it is destroyed, and dropProc then treats
// the window as having no session. choice stays empty when the drop-down is dismissed.
struct DropSession {
    ZShellTreeView* tree = nullptr;
    ui::WindowHandle treeWindow{};
    bool done = false;
    std::optional<FolderChoice> choice;
};

void take(DropSession& session, tv::TreeItem node);
tv::TreeItem caretOf(const DropSession& session) noexcept;

// The drop-down holds the pen: taps inside go on to the tree, a tap outside dismisses it.
ui::LResult penMessage(ui::WindowHandle host, DropSession& session, std::uint32_t message,
                       ui::WParam wParam, ui::LParam lParam) {
    // Pen coordinates arrive relative to the capturing host; they go to screen space and then into
    // the tree's client space.
    const ui::Point screen = ui::clientToScreen(host, ui::pointFromLParam(lParam));
    // Only a press outside the host's window rectangle dismisses; moves and releases outside are
    // still forwarded.
    if (message == ui::msg::LButtonDown && !ui::windowRect(host).contains(screen)) {
        session.done = true;
        return 0;
    }
    const ui::Point point = ui::screenToClient(session.treeWindow, screen);
    ui::sendMessage(session.treeWindow, message, wParam, ui::lParamFromPoint(point));
    // After the tree has handled the release, a hit it reports as on an item chooses that item;
    // other releases leave the drop-down open.
    if (message == ui::msg::LButtonUp && !session.done) {
        tv::HitTestInfo hit;
        hit.point = point;
        ui::sendMessage(session.treeWindow, tv::msg::HitTest, 0, ui::toLParam(&hit));
        if (hit.flags & tv::tvht::OnItem)
            take(session, hit.item);
    }
    return 0;
}

ui::LResult dropProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) noexcept {
    // The session pointer is set only after the host exists, so messages during its creation go to
    // the default procedure.
    auto* session = reinterpret_cast<DropSession*>(ui::getWindowLong(window, ui::wl::UserData));
    if (!session || !session->tree)
        return ui::defWindowProc(window, message, wParam, lParam);
    switch (message) {
        case ui::msg::Notify: {
            ui::LResult result = 0;
            session->tree->OnNotify(static_cast<int>(wParam),
                                    ui::fromLParam<ui::NotifyHeader>(lParam), &result);
            return result;
        }
        case ui::msg::LButtonDown:
        case ui::msg::MouseMove:
        case ui::msg::LButtonUp:
            return penMessage(window, *session, message, wParam, lParam);
        case ui::msg::KeyDown:
            // The tree passes its keys on to its parent.
            if (wParam == ui::vk::Escape)
                session->done = true;
            else if (wParam == ui::vk::Return)
                take(*session, caretOf(*session));
            return 0;
        default:
            return ui::defWindowProc(window, message, wParam, lParam);
    }
}

// Runs from the bar's bottom to the work area's bottom. With a bar bottom of 50, a work-area
// bottom of 300 and a drop height of 120, the bottom becomes min(300, 170) = 170.
ui::Rect dropRect(ui::WindowHandle bar, const FolderBarState& state) noexcept {
    const auto style = static_cast<std::uint32_t>(ui::getWindowLong(bar, ui::wl::Style));
    const ui::Rect barRect = ui::windowRect(bar);
    ui::Rect rect{barRect.left, barRect.bottom, barRect.right, ui::workArea().bottom};
    if (style & folderBar::style::FullWidthDrop) {
        rect.left = 0;
        rect.right = ui::screenSize().cx;
    } else if (style & folderBar::style::LeftEdgeDrop) {
        rect.left = 0;
    }
    if (state.dropHeight > 0)
        rect.bottom = std::min(rect.bottom, rect.top + state.dropHeight);
    return rect;
}

// The tree item's parameter holds its shell item. A missing node, failed query, null item or item
// without a folder leaves the session running. Otherwise it records the full path, the namespace
// type and the standard icon (1 if that query fails), then ends the session.
void take(DropSession& session, tv::TreeItem node) {
    tv::Item query;
    query.mask = tv::tvif::Param;
    query.item = node;
    if (node == tv::kNoItem ||
        !ui::sendMessage(session.treeWindow, tv::msg::GetItem, 0, ui::toLParam(&query))) {
        return;
    }
    const auto* item = reinterpret_cast<const Pidl*>(query.lParam);
    if (!item || !item->folder)
        return;
    std::array<char16_t, 260> path{};
    const char16_t* text =
        item->folder->GetItemText(item, shell::itemText::FullPath, path.data(), 260);
    int icon = 0;
    if (item->folder->GetIconIndex(item, shell::which::Standard, &icon) != 0)
        icon = 1;
    session.choice =
        FolderChoice{text ? WString(text) : WString(),
                     static_cast<std::uint16_t>(item->kind & pidl::NamespaceMask), icon};
    session.done = true;
}

// Returns kNoItem when nothing is selected, which take ignores.
tv::TreeItem caretOf(const DropSession& session) noexcept {
    return static_cast<tv::TreeItem>(
        ui::sendMessage(session.treeWindow, tv::msg::GetNextItem, tv::tvgn::Caret, 0));
}

}  // namespace

bool registerDropTreeClass() noexcept {
    return ui::registerClass({WString(kDropClass), &dropProc, 0, 0, {}});
}

void unregisterDropTreeClass() noexcept {
    ui::unregisterClass(kDropClass);
}

std::optional<FolderChoice> runDropTree(ui::WindowHandle bar, const FolderBarState& state,
                                        WStringView start) {
    DropSession session;
    const ui::WindowHandle host = ui::createWindow(
        {kDropClass, u"", ui::style::Popup | ui::style::Border | ui::style::Visible, 0,
         dropRect(bar, state), bar});
    // Returns nothing without a host window, and destroys the host again if the tree object cannot
    // be obtained.
    if (host == ui::kNoWindow)
        return std::nullopt;
    ui::setWindowLong(host, ui::wl::UserData, reinterpret_cast<std::intptr_t>(&session));
    if (ZShellGetTreeView(&session.tree) != 0 || !session.tree) {
        ui::destroyWindow(host);
        return std::nullopt;
    }
    session.treeWindow = session.tree->Create(kTreeStyle, nullptr, host, kTreeId);
    const bool archives = ui::getWindowLong(bar, ui::wl::Style) & folderBar::style::ShowArchives;
    session.tree->ShowArchives(archives, false);
    // The roots' libraries stay loaded while the tree holds their items.
    std::vector<RootRecord> roots = buildRootNamespace(RootMode::Normal);
    for (RootRecord& root : roots)
        session.tree->InsertRoot(root.item.release(), 0);
    const WString startPath(start);
    // kNoNamespace is sent as 0, and other types as they are, in the select-path message's wParam.
    const auto filter =
        static_cast<ui::WParam>(state.type == folderBar::kNoNamespace ? 0 : state.type);
    ui::sendMessage(session.treeWindow, shellTree::msg::SelectPath, filter,
                    ui::toLParam(startPath.c_str()));
    ui::setFocus(session.treeWindow);

    ui::setCapture(host);
    const auto finished = [&] {
        // The tree takes the pen while its scroll box is dragged; it comes back afterwards.
        if (!session.done && ui::getCapture() == ui::kNoWindow)
            ui::setCapture(host);
        return session.done;
    };
    ui::Message message;
    // The loop ends once the session is done or getMessageUntil returns false; a quit message
    // taken here is posted again so the program's own loop still sees it.
    while (!session.done && ui::getMessageUntil(message, finished))
        ui::dispatchMessage(message);
    if (message.message == ui::msg::Quit)
        ui::postQuitMessage(static_cast<int>(message.wParam));
    if (ui::getCapture() == host)
        ui::releaseCapture();
    // The tree is destroyed before its host window, and tree is set to null so that messages
    // during destroyWindow go to the default procedure.
    session.tree->Destroy();
    session.tree = nullptr;
    ui::destroyWindow(host);
    // A module that this tree alone loaded ends its state before it goes; one that the program
    // holds too keeps it (the device root's record is the program's core, never torn down here).
    for (RootRecord& root : roots) {
        if (root.library && root.library->firstLoad())
            tearDownRoot(root, ui::kNoWindow);
    }
    return session.choice;
}

}  // namespace zavro::core
