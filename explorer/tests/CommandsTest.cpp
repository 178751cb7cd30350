/*
 * These tests drive a started MainFrame the way a user does, through toolbar messages, taps, keys
 * and menus on the test device. They check the folder shown, which commands are enabled, how many
 * beeps sounded and what ended up on the host store. SetUp gives every test the same \Temp,
 * holding notes.txt and Sub\Deeper. Steps that queue work are followed by driver.waitForIdle() so
 * each check sees the frame after it settled. menuEnables reads a fresh copy of the menu bar and
 * sends InitMenuPopup to each pop-up, so the frame sets its items' states as it would on a real
 * drop.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "SingleInstance.h"
#include "platform/ui/Beep.h"
#include "platform/ui/InputPanel.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TreeView.h"
#include "support/LanguageModule.h"

// The window's commands as a user reaches them: taps, keys and menus, on a test device.
namespace zavro::explorer {
namespace {

namespace lv = ui::listview;
namespace tv = ui::treeview;

// Gets start, driver, device and the row helpers (tapRow, rowOf, selectRows, rowPoint) from
// FrameFixture. Each test then works on the \Temp that SetUp fills.
class CommandsTest : public FrameFixture {
protected:
    // Runs before each test starts a frame, so the folder the frame opens already holds notes.txt
    // and the nested Sub\Deeper folders.
    void SetUp() override {
        TestDevice::writeHostFile(temp() / "notes.txt", "notes");
        std::filesystem::create_directories(temp() / "Sub" / "Deeper");
    }
    // The host folder behind the device path \Temp. Tests check files on disk through it after
    // acting on \Temp in the window.
    std::filesystem::path temp() const { return device.store() / "Temp"; }

    // Whether the window's menus show the command enabled when they drop.
    static bool menuEnables(const MainFrame& frame, int id) {
        // Loads a separate copy of the menu bar rather than reading the frame's live menus, and
        // destroys it on the next line, so each call leaves no menu behind.
        const ui::MenuHandle menu = ui::loadMenu(support::textModule(), frame.app().menuBarId);
        const bool enabled = dropAndFind(frame, menu, id);
        ui::destroyMenu(menu);
        return enabled;
    }
    // Searches a menu depth-first. A command item with a matching id sets the result from its
    // Grayed bit, and a pop-up's true result is kept with ||. For example, a bar of File and Edit
    // gets both pop-ups initialised, and SelectAll found ungreyed in Edit returns true.
    static bool dropAndFind(const MainFrame& frame, ui::MenuHandle menu, int id) {
        bool enabled = false;
        for (int position = 0; position < ui::menuItemCount(menu); ++position) {
            const ui::MenuHandle sub = ui::subMenu(menu, position);
            // kNoMenu means this position is a plain command, not a pop-up.
            if (sub == ui::kNoMenu) {
                if (ui::menuItemId(menu, position) == id)
                    enabled = !(ui::menuState(menu, static_cast<std::uint32_t>(position),
                                              ui::mf::ByPosition) &
                                ui::mf::Grayed);
                continue;
            }
            // Lets the frame update the pop-up's items before they are read, as it does when the
            // user drops it.
            ui::sendMessage(frame.window(), ui::msg::InitMenuPopup, static_cast<ui::WParam>(sub));
            enabled = dropAndFind(frame, sub, id) || enabled;
        }
        return enabled;
    }
};

// This test builds a three-step history (\, \Temp, \Temp\Sub) and walks it with Back and Forward
// from keys, commands and the toolbar.
TEST_F(CommandsTest, TapsBackForwardAndUpWalkTheFolders) {
    MainFrame& frame = start();
    // The toolbar shows what applies from the start, and follows the history.
    for (int id : {command::Find, command::NetworkDrop})
        EXPECT_EQ(ui::sendMessage(frame.secondToolbar(), ui::tb::IsButtonEnabled,
                                  static_cast<ui::WParam>(id)),
                  1)
            << id;
    // With no history yet, both history buttons report 0 on the toolbar.
    for (int id : {command::Back, command::Forward})
        EXPECT_EQ(ui::sendMessage(frame.secondToolbar(), ui::tb::IsButtonEnabled,
                                  static_cast<ui::WParam>(id)),
                  0)
            << id;
    tapRow(frame, u"Temp");
    tapRow(frame, u"Sub");
    ASSERT_EQ(frame.currentPath(), u"\\Temp\\Sub");

    // The first Back goes through the key path and the second through runCommand, so both routes
    // are checked.
    frame.runKeyCommand(command::Back);
    driver.waitForIdle();
    EXPECT_EQ(frame.currentPath(), u"\\Temp");
    frame.runCommand(command::Back);
    driver.waitForIdle();
    EXPECT_EQ(frame.currentPath(), u"\\");
    // At the start of the history Back turns off, while Forward turns on in the toolbar.
    EXPECT_FALSE(frame.isCommandEnabled(command::Back));
    EXPECT_EQ(ui::sendMessage(frame.secondToolbar(), ui::tb::IsButtonEnabled, command::Forward), 1);
    frame.runCommand(command::Forward);
    driver.waitForIdle();
    EXPECT_EQ(frame.currentPath(), u"\\Temp");

    // A folder gone since is skipped on the way forward.
    frame.runCommand(command::Back);
    driver.waitForIdle();
    // Removes Sub on the host while the frame sits at \. The first Forward reaches \Temp. The
    // second would reach \Temp\Sub, which is gone, so it is skipped and \Temp stays shown.
    std::filesystem::remove_all(temp() / "Sub");
    frame.runCommand(command::Forward);
    frame.runCommand(command::Forward);
    driver.waitForIdle();
    EXPECT_EQ(frame.currentPath(), u"\\Temp");

    // Up from the keyboard selects the folder just left.
    driver.key(ui::vk::Back);
    EXPECT_EQ(frame.currentPath(), u"\\");
    // GetNextItem with -1 and Selected returns the first selected row's index. It is compared with
    // the index rowOf finds for Temp.
    const auto selected = ui::sendMessage(frame.listWindow(), lv::msg::GetNextItem,
                                          static_cast<ui::WParam>(-1), lv::lvni::Selected);
    EXPECT_EQ(selected, rowOf(frame, u"Temp"));
}

// While a BusyScope lives, the test tries five things and none may change the folder: a row tap, a
// tree selection, Backspace, the A chord and a hand-over. Once the scope ends, the held hand-over
// applies and navigation works again.
TEST_F(CommandsTest, WhileAnItemCommandRunsNothingMayNavigate) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    const ui::WindowHandle tree = frame.treeWindow();
    const auto root = ui::sendMessage(tree, tv::msg::GetNextItem, tv::tvgn::Root, 0);
    {
        // Scoped: the frame stays busy until the closing brace, where the test then expects the
        // deferred hand-over to take effect.
        const MainFrame::BusyScope busy(frame);
        const std::size_t beeps = ui::beepCount();
        tapRow(frame, u"Sub");
        ui::sendMessage(tree, tv::msg::SelectItem, tv::tvgn::Caret, root);
        driver.key(ui::vk::Back);
        driver.key('A', false, true);
        driver.waitForIdle();
        EXPECT_EQ(frame.currentPath(), u"\\Temp");
        // At least three of the refused inputs must beep. The test checks a floor, not an exact
        // count.
        EXPECT_GE(ui::beepCount(), beeps + 3);
        EXPECT_FALSE(menuEnables(frame, command::SelectAll));
        EXPECT_FALSE(menuEnables(frame, command::NewFolder));
        // A folder another start hands over waits too.
        handOver(frame.app(), frame.window(), u"\\My Documents");
        driver.waitForIdle();
        EXPECT_EQ(frame.currentPath(), u"\\Temp");
    }
    driver.waitForIdle();
    // The hand-over runs once the busy scope has ended.
    EXPECT_EQ(frame.currentPath(), u"\\My Documents");
    EXPECT_TRUE(menuEnables(frame, command::SelectAll));
    // Back returns to \Temp and a row tap opens Sub again, showing that the busy state was fully
    // released.
    frame.runCommand(command::Back);
    driver.waitForIdle();
    tapRow(frame, u"Sub");
    EXPECT_EQ(frame.currentPath(), u"\\Temp\\Sub");
}

TEST_F(CommandsTest, CommandsOfMissingPartsAreGreyedAndBeepFromKeys) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    struct Case {
        int id;
        bool enabled;
    };
    // Expected menu states with \Temp open and an empty clipboard. Print and Paste are the two
    // that stay greyed.
    const Case cases[] = {
        {command::Find, true},           {command::Run, true},
        {command::Print, false},         {command::Receive, true},
        {command::SelectAll, true},      {command::InvertSelection, true},
        {command::Refresh, true},        {command::NewFolder, true},
        {command::Options, true},        {command::Paste, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menuEnables(frame, c.id), c.enabled) << c.id;
    // A key whose command cannot run now beeps (nothing on the clipboard to paste).
    const std::size_t beeps = ui::beepCount();
    // Ctrl+V cannot run, so it adds one beep. The A chord's command is enabled, so the count stays
    // at beeps + 1.
    driver.key('V', false, true);
    EXPECT_EQ(ui::beepCount(), beeps + 1);
    driver.key('A', false, true);
    EXPECT_EQ(ui::beepCount(), beeps + 1);
}

// Holding the pen on the Up button shows a tip above the bar without running the command. Only a
// real tap then goes up from \Temp to \.
TEST_F(CommandsTest, AHeldToolbarButtonShowsItsTipAndDoesNothing) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    const ui::WindowHandle bar = frame.menuBar();
    // Up's position on the bar. GetItemRect returns 1 when it fills rect for that index.
    const auto index = ui::sendMessage(bar, ui::tb::CommandToIndex, command::Up);
    ui::Rect rect;
    ASSERT_EQ(ui::sendMessage(bar, ui::tb::GetItemRect, static_cast<ui::WParam>(index),
                              reinterpret_cast<ui::LParam>(&rect)),
              1);
    const ui::Point up =
        ui::clientToScreen(bar, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    driver.holdDown(up);
    // The tip is found by its window class. It must sit wholly above the bar and be gone after the
    // pen lifts.
    const ui::WindowHandle tip = ui::findWindow(u"ZFloatingPicture");
    ASSERT_NE(tip, ui::kNoWindow);
    EXPECT_LT(ui::windowRect(tip).bottom, ui::windowRect(bar).top);
    keepScreenshot("explorer-toolbar-tip");
    driver.penUp(up);
    EXPECT_EQ(ui::findWindow(u"ZFloatingPicture"), ui::kNoWindow);
    EXPECT_EQ(frame.currentPath(), u"\\Temp");
    driver.tap(up);
    EXPECT_EQ(frame.currentPath(), u"\\");
}

// With nothing selected, Open and Delete are off. Selecting notes turns on the file commands.
// Inverting that selection over \Temp's rows moves the selection to Sub, and View goes off because
// Sub is a folder.
TEST_F(CommandsTest, SelectionCommandsFollowTheList) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    EXPECT_FALSE(frame.isCommandEnabled(command::Open));
    EXPECT_FALSE(frame.isCommandEnabled(command::Delete));
    selectRows(frame, {u"notes"});
    EXPECT_TRUE(frame.isCommandEnabled(command::Open));
    EXPECT_TRUE(frame.isCommandEnabled(command::View));
    EXPECT_TRUE(frame.isCommandEnabled(command::Delete));
    EXPECT_TRUE(frame.isCommandEnabled(command::Rename));
    frame.runCommand(command::InvertSelection);
    driver.waitForIdle();
    const auto first = ui::sendMessage(frame.listWindow(), lv::msg::GetNextItem,
                                       static_cast<ui::WParam>(-1), lv::lvni::Selected);
    EXPECT_EQ(first, rowOf(frame, u"Sub"));
    EXPECT_FALSE(frame.isCommandEnabled(command::View));  // a folder
}

// NewFolder makes the folder on disk and its row at once. F2 with the list focused edits the name
// in place with the input panel up. Typing memo renames notes.txt to memo.txt: the extension is
// kept, and rows show the name without it.
TEST_F(CommandsTest, NewFolderAndRenameInPlaceShowAtOnce) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    frame.runCommand(command::NewFolder);
    driver.waitForIdle();
    EXPECT_TRUE(std::filesystem::is_directory(temp() / "Новая Папка"));
    EXPECT_GE(rowOf(frame, u"Новая Папка"), 0);

    selectRows(frame, {u"notes"});
    ui::setFocus(frame.listWindow());
    driver.key(ui::vk::F2);
    EXPECT_TRUE(ui::isInputPanelUp());
    driver.type(u"memo");
    driver.key(ui::vk::Return);
    driver.waitForIdle();
    EXPECT_FALSE(ui::isInputPanelUp());
    EXPECT_TRUE(std::filesystem::exists(temp() / "memo.txt"));
    EXPECT_FALSE(std::filesystem::exists(temp() / "notes.txt"));
    EXPECT_GE(rowOf(frame, u"memo"), 0);
    EXPECT_LT(rowOf(frame, u"notes"), 0);
}

// Starting in \Temp\Sub with the tree shown, F2 in the tree renames the open folder. Its child
// Deeper moves with it, and the frame follows to \Temp\Renamed.
TEST_F(CommandsTest, AFolderRenamedInTheTreeIsShownUnderItsNewName) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp\\Sub");
    frame.runCommand(command::ShowTree);
    driver.waitForIdle();
    ui::setFocus(frame.treeWindow());
    driver.key(ui::vk::F2);
    driver.type(u"Renamed");
    driver.key(ui::vk::Return);
    driver.waitForIdle();
    EXPECT_TRUE(std::filesystem::is_directory(temp() / "Renamed" / "Deeper"));
    EXPECT_FALSE(std::filesystem::exists(temp() / "Sub"));
    EXPECT_EQ(frame.currentPath(), u"\\Temp\\Renamed");
    EXPECT_GE(rowOf(frame, u"Deeper"), 0);
}

}  // namespace
}  // namespace zavro::explorer
