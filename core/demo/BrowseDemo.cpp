// zavro-browse: the device through the core's folder bar, tree and list wired together, as the
// explorer will wire them. The tree's selection fills the list and names the bar; a folder tapped
// in the list, or picked from the bar, is selected in the tree.
//   zavro-browse [--device DIR] [--headless] [--screenshot FILE.png] [PATH]

#include <cstdio>

#include "core/CoreExports.h"
#include "core/FolderBar.h"
#include "core/ShellListView.h"
#include "core/ShellTreeView.h"
#include "platform/fs/HostPaths.h"
#include "platform/text/Utf.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ProgramOptions.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace {

using namespace zavro;
namespace lv = ui::listview;

// Control ids given to the children; the tree and the list pass theirs back to OnNotify, and the
// bar's arrives in the low word of Command.
constexpr int kBarId = 1;
constexpr int kTreeId = 2;
constexpr int kListId = 3;
constexpr int kBarHeight = 26;

// Kept global because browserProc has no other way to reach the windows and the core's objects.
struct Browser {
    ui::WindowHandle window{};
    ui::WindowHandle bar{};
    ZShellTreeView* tree = nullptr;
    ZShellListView* list = nullptr;
    ui::WindowHandle treeWindow{};
    ui::WindowHandle listWindow{};
};
Browser g_browser;

// Asks the item's own folder for its full path, at most 1024 characters; a null item, an item
// without a folder or a refused request gives an empty string.
WString fullPathOf(const Pidl* item) {
    char16_t buffer[1024] = {};
    const char16_t* text = item && item->folder ? item->folder->GetItemText(
                                                      item, shell::itemText::FullPath, buffer, 1024)
                                                : nullptr;
    return text ? WString(text) : WString();
}

// An empty path is never sent, so a failed path lookup leaves the tree's selection as it was.
void selectInTree(const WString& path) {
    if (!path.empty())
        ui::sendMessage(g_browser.treeWindow, core::shellTree::msg::SelectPath, 0,
                        reinterpret_cast<ui::LParam>(path.c_str()));
}

// The bar on top, the tree above, the list below.
void layOut() {
    const ui::Rect client = ui::clientRect(g_browser.window);
    // The tree takes two fifths of the height under the bar: a client area 626 high puts the
    // tree's bottom at 26 + 600 * 2 / 5 = 266.
    const int treeBottom = kBarHeight + (client.height() - kBarHeight) * 2 / 5;
    ui::moveWindow(g_browser.bar, {0, 0, client.right, kBarHeight});
    ui::moveWindow(g_browser.treeWindow, {0, kBarHeight, client.right, treeBottom});
    ui::moveWindow(g_browser.listWindow, {0, treeBottom, client.right, client.bottom});
}

// The new item's lParam holds its folder item; a node without one leaves the list and the bar as
// they were.
void onTreeSelection(const ui::treeview::TreeNotify& record) {
    auto* folder = reinterpret_cast<Pidl*>(record.itemNew.lParam);
    if (!folder)
        return;
    // The list is filled with folders, files and a parent entry, then the bar is told to name the
    // same folder.
    g_browser.list->Fill(
        folder, shell::enumerate::Folders | shell::enumerate::Files | shell::enumerate::ParentItem,
        shell::itemText::DisplayName, nullptr, nullptr);
    ui::sendMessage(g_browser.bar, core::folderBar::msg::SetItem, 0,
                    reinterpret_cast<ui::LParam>(folder));
}

ui::LResult onNotify(ui::NotifyHeader* header) {
    ui::LResult result = 0;
    // Notifications are routed by the window that sent them; the core's objects see each one
    // first, and only what they do not consume is handled here.
    if (header->from == g_browser.treeWindow) {
        if (g_browser.tree->OnNotify(kTreeId, header, &result))
            return result;
        if (header->code == core::shellTree::notify::SelChanged)
            onTreeSelection(*reinterpret_cast<const ui::treeview::TreeNotify*>(header));
        return 0;
    }
    if (header->from == g_browser.listWindow) {
        if (g_browser.list->OnNotify(kListId, header, &result))
            return result;
        // Only a tapped item with that attribute bit set is passed to the tree, so tapping the
        // other items does not change the selection.
        if (header->code == core::shelllist::notify::ItemTapped) {
            const auto* item = reinterpret_cast<const Pidl*>(
                reinterpret_cast<const lv::ListNotify*>(header)->lParam);
            if (item && (item->attributes & 0x10))
                selectInTree(fullPathOf(item));
        }
    }
    return 0;
}

ui::LResult browserProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                        ui::LParam lParam) {
    switch (message) {
        case ui::msg::Notify:
            return onNotify(reinterpret_cast<ui::NotifyHeader*>(lParam));
        case ui::msg::Command:
            // The low word of wParam is the control id and the high word the notification code;
            // only the bar's Changed is acted on.
            if ((wParam & 0xFFFF) == kBarId &&
                ((wParam >> 16) & 0xFFFF) == core::folderBar::notify::Changed) {
                Pidl* item = nullptr;
                // Both the send's result and the stored pointer must be nonzero before the path is
                // taken.
                if (ui::sendMessage(g_browser.bar, core::folderBar::msg::GetItem, 0,
                                    reinterpret_cast<ui::LParam>(&item)) &&
                    item) {
                    selectInTree(fullPathOf(item));
                }
            }
            return 0;
        case ui::msg::Size:
            // Size can arrive while the main window is still being created, before the bar exists;
            // main calls layOut itself once every child is made.
            if (g_browser.bar != ui::kNoWindow)
                layOut();
            return 0;
        case ui::msg::Destroy:
            // Posting quit is what makes runMessageLoop return, so the cleanup after it runs.
            ui::postQuitMessage(0);
            return 0;
        default:
            return ui::defWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto args = ui::initProgram(argc, argv);
    // initProgram takes the options it knows; at most one word may remain, the path, and anything
    // else is a usage error with status 2.
    if (!args || args->size() > 1) {
        std::fprintf(stderr,
                     "usage: zavro-browse [--device DIR] [--headless] [--screen WxH] "
                     "[--screenshot FILE.png] [PATH]\n");
        return 2;
    }
    ui::registerClass({u"ZavroBrowse", &browserProc, 0, 0, std::nullopt});
    g_browser.window = ui::createWindow({.className = u"ZavroBrowse",
                                         .text = u"Zavro",
                                         .style = ui::style::Overlapped | ui::style::Visible,
                                         .rect = ui::workArea()});
    g_browser.bar = ui::createWindow(
        {.className = core::folderBar::kClassName,
         .text = {},
         .style = ui::style::Child | ui::style::Visible | core::folderBar::style::ItemMode,
         .rect = {},
         .parent = g_browser.window,
         .id = kBarId});
    ZShellGetTreeView(&g_browser.tree);
    ZShellGetListView(&g_browser.list);
    // Without both objects nothing can be shown, so the program ends with status 1.
    if (!g_browser.tree || !g_browser.list)
        return 1;
    g_browser.treeWindow = g_browser.tree->Create(
        ui::style::Child | ui::style::Visible | ui::style::TabStop |
            ui::treeview::style::HasButtons | ui::treeview::style::HasLines |
            ui::treeview::style::LinesAtRoot | ui::treeview::style::EditLabels |
            ui::treeview::style::ShowSelAlways,
        nullptr, g_browser.window, kTreeId);
    g_browser.listWindow = g_browser.list->Create(lv::style::Report | ui::style::Visible, nullptr,
                                                  g_browser.window, kListId);
    g_browser.list->InsertColumn(0, shell::itemText::DisplayName, lv::lvcfmt::Left, 180, u"Имя");
    g_browser.list->InsertColumn(1, shell::itemText::Size, lv::lvcfmt::Right, 70, u"Размер");
    g_browser.list->InsertColumn(2, shell::itemText::Date, lv::lvcfmt::Right, 90, u"Время");
    g_browser.list->InsertColumn(3, shell::itemText::TypeName, lv::lvcfmt::Left, 120, u"Тип");
    ui::sendMessage(g_browser.listWindow, core::shelllist::msg::SetDeviceImages);
    // Done here because the Size messages that came earlier were ignored.
    layOut();
    Pidl* root = nullptr;
    // The root is inserted, selected and expanded only when its item could be made.
    if (ZShellGetSpecialFolderLocation(g_browser.window, core::special::DeviceRoot, &root) == 0)
        g_browser.tree->InsertRoot(root, core::shellTree::SelectRoot | core::shellTree::ExpandRoot);
    if (!args->empty()) {
        const std::string& path = args->front();
        // A path starting with a backslash is taken as a device path; any other is treated as a
        // host path and mapped through the mounts, which fails for paths outside the device's
        // folders.
        auto device = path.starts_with('\\') ? Result<WString>(text::fromUtf8(path))
                                             : fs::devicePathInMounts(path);
        if (!device) {
            std::fprintf(stderr, "zavro-browse: '%s' lies outside the device's folders\n",
                         path.c_str());
        } else {
            selectInTree(*device);
        }
    }
    // The tree tells its selection with a posted message: the list fills before the first paint.
    ui::pumpPendingMessages();
    const int status = ui::runMessageLoop();
    // The objects are destroyed only after the loop has ended.
    g_browser.list->Destroy();
    g_browser.tree->Destroy();
    return status;
}
