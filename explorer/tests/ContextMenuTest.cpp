/*
 * These tests open context menus on list rows, empty space, tree nodes and the menu bar, then
 * check what each menu held. Subclassing the frame window with recordingFrameProc lets the frame
 * prepare each dropped menu first, then copies its non-separator items with their enabled state
 * into g_dropped, and the ids inside its pop-ups into g_insidePopups. chooseAt queues a whenIdle
 * callback before the click, because the menu runs its own loop; the callback steps down to a
 * command by keys. offers then reads the record after the menu closes.
 */
#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "core/FileOperationObject.h"
#include "core/InstalledModules.h"
#include "core/ShellTreeView.h"
#include "platform/fs/Attributes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TreeView.h"
#include "testing/RunProgram.h"

// The context menus of files, of empty space and of the recycle bin, opened with the right
// button or a held pen, and the commands chosen from them.
namespace zavro::explorer {
namespace {

namespace lv = ui::listview;

// What the last menu that dropped held, as the frame prepared it.
struct DroppedItem {
    // Command id of the recorded item, as menuItemId reports it.
    int id;
    // True when the item was not Grayed after the frame's InitMenuPopup handling.
    bool enabled;
    // Defaulted equality, so EXPECT_EQ can compare whole items, such as the first entry of a bar
    // menu.
    bool operator==(const DroppedItem&) const = default;
};
// Cleared on every InitMenuPopup, so it holds only the most recently dropped menu.
std::vector<DroppedItem> g_dropped;
std::vector<int> g_insidePopups;  // the commands of the dropped menu's pop-ups
// The frame's own window procedure, returned by subclassWindow in startWatched. Every message is
// forwarded to it.
ui::WindowProc g_frameProc = nullptr;

ui::LResult recordingFrameProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                               ui::LParam lParam) {
    // Calls the frame first, so the frame has set the states of the items by the time they are
    // recorded.
    const ui::LResult result = ui::callWindowProc(g_frameProc, window, message, wParam, lParam);
    if (message == ui::msg::InitMenuPopup) {
        const auto menu = static_cast<ui::MenuHandle>(wParam);
        g_dropped.clear();
        g_insidePopups.clear();
        for (int position = 0; position < ui::menuItemCount(menu); ++position) {
            const int state =
                ui::menuState(menu, static_cast<std::uint32_t>(position), ui::mf::ByPosition);
            // Separators are left out, so g_dropped lines up with the items that keyboard steps
            // can land on.
            if (!(state & ui::mf::Separator))
                g_dropped.push_back({ui::menuItemId(menu, position), !(state & ui::mf::Grayed)});
            const ui::MenuHandle popup = ui::subMenu(menu, position);
            // Stays empty for positions that are not pop-ups. Pop-ups' ids go to g_insidePopups,
            // which is reset per drop.
            for (int inside = 0; popup != ui::kNoMenu && inside < ui::menuItemCount(popup);
                 ++inside)
                g_insidePopups.push_back(ui::menuItemId(popup, inside));
        }
    }
    return result;
}

class ContextMenuTest : public FrameFixture {
protected:
    void SetUp() override {
        TestDevice::writeHostFile(temp() / "notes.txt", "notes");
        std::filesystem::create_directories(temp() / "Sub");
    }
    std::filesystem::path temp() const { return device.store() / "Temp"; }

    // Frames must be started through here for g_dropped to fill. Each call replaces g_frameProc
    // with the new frame's procedure.
    MainFrame& startWatched(WString path) {
        MainFrame& frame = start(Mode::Explorer, std::move(path));
        g_frameProc = ui::subclassWindow(frame.window(), &recordingFrameProc);
        return frame;
    }

    // Opens the menu with the right button at a point and chooses `command` from it by keys
    // (0 closes it); what it held stays in g_dropped. `inCommand` runs once the chosen command
    // waits for the user (its dialog is up).
    void chooseAt(ui::Point screenPoint, int command, const std::string& screenshot = {},
                  std::function<void()> inCommand = {}) {
        // Queued before secondaryClick, so it runs once the menu is up and idle. It presses Down
        // once per enabled, non-zero item up to and including the target. For example, with {View,
        // Cut, Copy, greyed Paste}, choosing Copy takes three Downs and then Return.
        ui::whenIdle([this, command, screenshot, inCommand] {
            if (!screenshot.empty())
                keepScreenshot(screenshot);
            // Command 0 only records the menu: Escape closes it without choosing.
            if (command == 0) {
                driver.key(ui::vk::Escape);
                return;
            }
            for (const DroppedItem& item : g_dropped) {
                if (item.id == 0 || !item.enabled)
                    continue;
                driver.key(ui::vk::Down);
                if (item.id == command)
                    break;
            }
            if (!inCommand) {
                driver.key(ui::vk::Return);
                return;
            }
            // Return is queued and inCommand is set for the next idle. It then runs while the
            // chosen command's dialog is waiting, as the comment above says.
            ui::whenIdle(inCommand);
            driver.queueKey(ui::vk::Return);
        });
        driver.secondaryClick(screenPoint);
        driver.waitForIdle();
    }

    // Returns the enabled state of the first item with that id, and false when the id is absent. A
    // false result therefore does not tell greyed from missing.
    static bool offers(int command) {
        for (const DroppedItem& item : g_dropped) {
            if (item.id == command)
                return item.enabled;
        }
        return false;
    }

    // A point at mid-width, 10 pixels above the list's bottom edge. With \Temp's few rows, nothing
    // is there, so a click opens the folder's own menu.
    ui::Point emptySpace(const MainFrame& frame) {
        const ui::Rect area = ui::clientRect(frame.listWindow());
        return ui::clientToScreen(frame.listWindow(), {area.right / 2, area.bottom - 10});
    }
};

// Copying notes from its row menu sets the clipboard. Pasting from the empty space then makes the
// copy in the same folder, on disk and as a row.
TEST_F(ContextMenuTest, AFilesMenuOffersWhatItsFolderCanDo) {
    MainFrame& frame = startWatched(u"\\Temp");
    chooseAt(rowPoint(frame, rowOf(frame, u"notes")), command::Copy, "explorer-context-menu");
    for (int command : {command::View, command::Cut, command::Copy, command::Duplicate,
                        command::Delete, command::Rename, command::Properties})
        EXPECT_TRUE(offers(command)) << command;
    // Copy is chosen from this very menu, so when it was recorded the clipboard was still empty
    // and Paste was greyed. The frame turns Paste on only afterwards.
    EXPECT_FALSE(offers(command::Paste));  // nothing on the clipboard yet
    EXPECT_TRUE(frame.isCommandEnabled(command::Paste));

    // The empty space offers the paste of what was copied, into the folder itself.
    chooseAt(emptySpace(frame), command::Paste);
    EXPECT_TRUE(offers(command::NewFolder));
    EXPECT_TRUE(std::filesystem::exists(temp() / "Копия notes.txt"));
    EXPECT_GE(rowOf(frame, u"Копия notes"), 0);
}

// A command that changes the items refreshes the list, which frees the items the menu was opened
// on: nothing may look at them after.
TEST_F(ContextMenuTest, AFileChangedFromItsMenuIsShownAnewAndTheMenusItemsAreLetGo) {
    MainFrame& frame = startWatched(u"\\Temp");
    // Child id of the checkbox inside the properties sheet.
    constexpr int kHiddenBox = 4227;  // the properties sheet's "Hidden"
    // Runs while the sheet is up: it ticks the box and sends Ok, so the attribute is written
    // before chooseAt returns.
    chooseAt(rowPoint(frame, rowOf(frame, u"notes")), command::Properties, {}, [] {
        const ui::WindowHandle sheet = ui::getActiveWindow();
        ui::sendMessage(ui::getDialogItem(sheet, kHiddenBox), ui::button::msg::Click, 0, 0);
        ui::sendMessage(sheet, ui::msg::Command, ui::id::Ok, 0);
    });
    EXPECT_EQ(fs::getAttributes(u"\\Temp\\notes.txt").value() & fs::attr::Hidden, fs::attr::Hidden);
    // Shown anew, and what applies follows the list's own items.
    selectRows(frame, {u"Sub"});
    EXPECT_TRUE(frame.isCommandEnabled(command::Cut));
}

// An archive's entries are files like any other: their menu offers what the archive can do.
TEST_F(ContextMenuTest, AnArchiveEntrysMenuOffersWhatTheArchiveCanDo) {
    // Installs the archive module and a viewer program into the device, then registers the
    // installed modules so archives open as folders.
    std::filesystem::copy_file(std::filesystem::path(ZAVRO_INSTALL_DIR) / "ArchiveFolders.dll",
                               device.install() / "ArchiveFolders.dll");
    TestDevice::writeHostFile(device.install() / "QuickView.exe", "a viewer");
    core::registerInstalledModules();
    constexpr int kArchiveView = 30401;
    // -q keeps zip quiet and -j stores notes.txt without its folder, so the archive lists it as a
    // top-level entry.
    const auto made = testing::runProgram(
        "/usr/bin/zip", {"-qj", (temp() / "a.zip").string(), (temp() / "notes.txt").string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    MainFrame& frame = startWatched(u"\\Temp\\a.zip");
    // Command 0 only records the entry's menu and closes it.
    chooseAt(rowPoint(frame, rowOf(frame, u"notes")), 0, "explorer-zip-context-menu");
    for (int command :
         {command::Cut, command::Copy, command::Delete, command::Rename, command::Properties})
        EXPECT_TRUE(offers(command)) << command;
    // The archive module's own pop-up, with the commands on what it holds.
    const auto inside = [](std::uint32_t command) {
        return std::find(g_insidePopups.begin(), g_insidePopups.end(), static_cast<int>(command)) !=
               g_insidePopups.end();
    };
    EXPECT_TRUE(inside(core::command::Extract));
    EXPECT_TRUE(inside(core::command::TestArchive));
    EXPECT_TRUE(offers(kArchiveView)) << "the module views its entries with the viewer beside it";
}

// A pen held on a row opens that row's menu and selects the row. Escape is queued first to close
// the menu once it is up.
TEST_F(ContextMenuTest, AHeldPenOpensTheMenuOfTheHeldRow) {
    MainFrame& frame = startWatched(u"\\Temp");
    ui::whenIdle([this] { driver.key(ui::vk::Escape); });
    driver.tapAndHold(rowPoint(frame, rowOf(frame, u"Sub")));
    driver.waitForIdle();
    EXPECT_TRUE(offers(command::Rename));
    EXPECT_FALSE(offers(command::View));  // a folder is not viewed
    const auto selected = ui::sendMessage(frame.listWindow(), lv::msg::GetNextItem,
                                          static_cast<ui::WParam>(-1), lv::lvni::Selected);
    EXPECT_EQ(selected, rowOf(frame, u"Sub"));
}

TEST_F(ContextMenuTest, AHeldTreeNodeIsSelectedAndOffersItsMenu) {
    MainFrame& frame = startWatched(u"\\Temp");
    frame.runCommand(command::ShowTree);
    driver.waitForIdle();
    // FindPath returns the tree node for a device path, or kNoItem when none matches.
    const auto my = static_cast<ui::treeview::TreeItem>(
        ui::sendMessage(frame.treeWindow(), core::shellTree::msg::FindPath, pidl::FileSystem,
                        reinterpret_cast<ui::LParam>(u"\\My Documents")));
    ASSERT_NE(my, ui::treeview::kNoItem);
    // The rect is seeded with the node before GetItemRect fills it in client coordinates. Its
    // centre is then held.
    ui::Rect rect = ui::treeview::itemRectQuery(my);
    ui::sendMessage(frame.treeWindow(), ui::treeview::msg::GetItemRect, 1,
                    reinterpret_cast<ui::LParam>(&rect));
    ui::whenIdle([this] { driver.key(ui::vk::Escape); });
    driver.tapAndHold(ui::clientToScreen(
        frame.treeWindow(), {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}));
    driver.waitForIdle();
    // Holding the node also selects it, so the frame moves to the node's folder.
    EXPECT_EQ(frame.currentPath(), u"\\My Documents");
    EXPECT_TRUE(offers(command::CopyTo));
    EXPECT_TRUE(offers(command::Rename));
    EXPECT_TRUE(offers(command::Properties));
    EXPECT_FALSE(offers(command::View));
}

TEST_F(ContextMenuTest, TheRecycleBinsMenusRestoreAndEmpty) {
    MainFrame& frame = startWatched(u"\\Temp");
    // Applied before Delete so the deletion completes without further input, as the next assertion
    // on disk requires.
    frame.applyOptions(frame.options(), frame.fileFilter(), FileConfirm{0, 0, 0, 0}, false);
    selectRows(frame, {u"notes"});
    frame.runCommand(command::Delete);
    driver.waitForIdle();
    ASSERT_FALSE(std::filesystem::exists(temp() / "notes.txt"));

    const RootEntry* bin = nullptr;
    // Finds the recycle bin among the frame's roots by its kind bit. The last matching root is
    // kept.
    for (const RootEntry& root : frame.roots()) {
        if (root.item->kind & pidl::RecycleBinRoot)
            bin = &root;
    }
    ASSERT_NE(bin, nullptr);
    ui::sendMessage(frame.treeWindow(), ui::treeview::msg::SelectItem, ui::treeview::tvgn::Caret,
                    static_cast<ui::LParam>(bin->node));
    driver.waitForIdle();
    ASSERT_GE(rowOf(frame, u"notes"), 0);
    EXPECT_FALSE(frame.isCommandEnabled(command::Paste));

    // In the bin, the row's menu offers Restore and MoveTo but not Cut, Copy or View. Restore puts
    // notes.txt back in Temp and drops its row from the bin list.
    chooseAt(rowPoint(frame, rowOf(frame, u"notes")), command::Restore, "explorer-context-bin");
    EXPECT_TRUE(offers(command::Restore));
    EXPECT_TRUE(offers(command::MoveTo));
    EXPECT_FALSE(offers(command::Cut));
    EXPECT_FALSE(offers(command::Copy));
    EXPECT_FALSE(offers(command::View));
    EXPECT_TRUE(std::filesystem::exists(temp() / "notes.txt"));
    EXPECT_LT(rowOf(frame, u"notes"), 0);

    chooseAt(emptySpace(frame), 0);
    EXPECT_TRUE(offers(command::EmptyBin));
}

TEST_F(ContextMenuTest, TheFileMenuStartsWithTheCurrentRootsOwnEntries) {
    MainFrame& frame = startWatched(u"\\Temp");
    const ui::Rect bar = ui::windowRect(frame.menuBar());
    // A twelfth of the way across the bar is taken as the first menu.
    const ui::Point file{bar.left + bar.width() / 12, (bar.top + bar.bottom) / 2};
    const auto dropFileMenu = [&] {
        ui::whenIdle([this] { driver.key(ui::vk::Escape); });
        driver.tap(file);
        driver.waitForIdle();
    };
    dropFileMenu();
    ASSERT_FALSE(g_dropped.empty());
    // On a folder, the first entry is NewFolder. With the bin selected, it is EmptyBin, and
    // NewFolder is gone.
    EXPECT_EQ(g_dropped.front(), (DroppedItem{command::NewFolder, true}));
    EXPECT_TRUE(offers(command::Receive));

    for (const RootEntry& root : frame.roots()) {
        if (root.item->kind & pidl::RecycleBinRoot)
            ui::sendMessage(frame.treeWindow(), ui::treeview::msg::SelectItem,
                            ui::treeview::tvgn::Caret, static_cast<ui::LParam>(root.node));
    }
    driver.waitForIdle();
    dropFileMenu();
    ASSERT_FALSE(g_dropped.empty());
    EXPECT_EQ(g_dropped.front().id, command::EmptyBin);
    EXPECT_FALSE(offers(command::NewFolder));
    EXPECT_TRUE(offers(command::Options));
}

TEST_F(ContextMenuTest, TheMenuBarsEditMenuGreysWhatCannotRunNow) {
    MainFrame& frame = startWatched(u"\\Temp");
    // "Ред", the second of the bar's menus.
    const ui::Rect bar = ui::windowRect(frame.menuBar());
    // A quarter of the way across the bar lands on the second menu. There, Paste comes first and
    // is greyed because the clipboard is empty.
    const ui::Point edit{bar.left + bar.width() / 4, (bar.top + bar.bottom) / 2};
    ui::whenIdle([this] {
        keepScreenshot("explorer-edit-menu");
        driver.key(ui::vk::Escape);
    });
    driver.tap(edit);
    driver.waitForIdle();
    ASSERT_FALSE(g_dropped.empty());
    EXPECT_EQ(g_dropped.front(), (DroppedItem{command::Paste, false}));
    EXPECT_TRUE(offers(command::Find));
    EXPECT_TRUE(offers(command::SelectAll));
    EXPECT_TRUE(offers(command::DragMode));
}

}  // namespace
}  // namespace zavro::explorer
