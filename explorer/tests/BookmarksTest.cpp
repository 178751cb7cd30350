/*
 * Drives the favorites and send-to lists of a started explorer frame the way a user would. Each
 * test opens the list's editing dialog through withDialog and works its controls. It then checks
 * the values written under the machine registry keys and the frame commands those lists turn into.
 * Send commands act on real files in the device store. Menus and message boxes that run their own
 * loops are answered by callbacks queued with ui::whenIdle before the command that opens them, and
 * the Bluetooth case brings up a mocked system bus.
 */
#include <filesystem>
#include <functional>
#include <optional>

#include "FolderListDialog.h"
#include "FrameFixture.h"
#include "core/FileOperationObject.h"
#include "core/FolderBar.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageQueue.h"
#include "support/LanguageModule.h"
#include "testing/BluezMock.h"

namespace zavro::explorer {
namespace {

using namespace folderdlg;
using registry::RootKey;
using testing::BluezMock;
using testing::SystemBusAddress;

class BookmarksTest : public FrameFixture {
protected:
    // The folder the send-to defaults point at; tests create it on the host before starting the
    // frame so a send has somewhere to land.
    std::filesystem::path documents() const { return device.store() / "My Documents"; }
};

TEST_F(BookmarksTest, TheCurrentFolderAddedToFavoritesOpensFromTheMenu) {
    // Both levels exist on the host before start, so the frame can open the nested folder at once.
    std::filesystem::create_directories(device.store() / "Temp" / "Sub");
    MainFrame& frame = start(Mode::Explorer, u"\\Temp\\Sub");
    withDialog(frame, command::EditBookmarks, [&](ui::WindowHandle dialog) {
        // The folder bar starts at the current folder; the name is the user's.
        EXPECT_EQ(ui::getDialogItemText(dialog, Folder), u"\\Temp\\Sub");
        // Add stays disabled until a name is typed; the folder alone is not enough.
        EXPECT_FALSE(ui::isEnabled(ui::getDialogItem(dialog, Add)));
        ui::setDialogItemText(dialog, Name, u"Work");
        EXPECT_TRUE(ui::isEnabled(ui::getDialogItem(dialog, Add)));
        click(dialog, Add);
        // Three rows after one add: the new entry plus the entries the list already held, with the
        // new one stored first, as Path0 and Name0 below show.
        EXPECT_EQ(ui::sendDialogItemMessage(dialog, Entries, ui::listbox::msg::GetCount), 3);
        ui::updateWindow(dialog);
        keepScreenshot("explorer-bookmarks");
        click(dialog, ui::id::Ok);
    });
    const WString key = u"Software\\ZAVRO\\Explorer\\OptionsBookmarks";
    // The values are read only after Ok has closed the dialog, so this checks what Ok writes.
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, key, u"Count"), 3u);
    EXPECT_EQ(registry::readString(RootKey::LocalMachine, key, u"Path0"), WString(u"\\Temp\\Sub"));
    EXPECT_EQ(registry::readString(RootKey::LocalMachine, key, u"Name0"), WString(u"Work"));
    ASSERT_TRUE(frame.openPath(u"\\"));
    driver.waitForIdle();
    // Each entry becomes its own command counting up from FirstBookmark, so three entries enable
    // the first three and leave the fourth off.
    EXPECT_TRUE(frame.isCommandEnabled(command::FirstBookmark + 2));
    EXPECT_FALSE(frame.isCommandEnabled(command::FirstBookmark + 3));
    // Entry 0 is the folder just added, so running it moves from the root back to \Temp\Sub and
    // puts the focus in the file list.
    frame.runCommand(command::FirstBookmark);
    driver.waitForIdle();
    EXPECT_EQ(frame.currentPath(), u"\\Temp\\Sub");
    EXPECT_EQ(ui::getFocus(), frame.listWindow());
}

TEST_F(BookmarksTest, CancelKeepsTheListAsItWas) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    withDialog(frame, command::EditBookmarks, [&](ui::WindowHandle dialog) {
        // Deleting the first entry changes only the dialog's copy; Cancel must leave the registry
        // as it was.
        ui::sendDialogItemMessage(dialog, Entries, ui::listbox::msg::SetCurSel, 0);
        click(dialog, Delete);
        click(dialog, ui::id::Cancel);
    });
    // With no earlier save the key does not exist, so its absence shows that Cancel wrote nothing.
    EXPECT_FALSE(
        registry::openKey(RootKey::LocalMachine, u"Software\\ZAVRO\\Explorer\\OptionsBookmarks")
            .ok());
}

TEST_F(BookmarksTest, AFileIsSentToMyDocumentsPlainAndAsAShortcut) {
    TestDevice::writeHostFile(device.store() / "Temp" / "note.txt", "note");
    std::filesystem::create_directories(documents());
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    selectRows(frame, {u"note"});
    // The defaults: "My Documents" first, copying (the sent file stays).
    frame.runCommand(command::FirstSendTo);
    driver.waitForIdle();
    EXPECT_EQ(TestDevice::readHostFile(documents() / "note.txt"), "note");
    EXPECT_TRUE(std::filesystem::exists(device.store() / "Temp" / "note.txt"));

    withDialog(frame, command::EditSendTo, [&](ui::WindowHandle dialog) {
        ui::setDialogItemText(dialog, Folder, u"\\My Documents");
        // Setting the text sends no notification, so the folder bar's Changed notice is sent by
        // hand: control id in the low word, notify code in the high word, the control's handle as
        // lParam.
        ui::sendMessage(dialog, ui::msg::Command,
                        static_cast<ui::WParam>(Folder) | core::folderBar::notify::Changed << 16,
                        static_cast<ui::LParam>(ui::getDialogItem(dialog, Folder)));
        // The folder is listed already: its entry is chosen.
        EXPECT_EQ(ui::sendDialogItemMessage(dialog, Entries, ui::listbox::msg::GetCurSel), 0);
        // The check state is set directly and the click then reports it to the dialog, which
        // rewrites the name field from the folder.
        ui::checkDialogButton(dialog, AsShortcut, ui::button::kChecked);
        click(dialog, AsShortcut);
        EXPECT_EQ(ui::getDialogItemText(dialog, Name), u"My Documents как Ярлык");
        click(dialog, Add);
        ui::updateWindow(dialog);
        keepScreenshot("explorer-send-to");
        click(dialog, ui::id::Ok);
    });
    const WString key = u"Software\\ZAVRO\\Explorer\\OptionsSendTo";
    EXPECT_EQ(registry::readString(RootKey::LocalMachine, key, u"Flag0"), WString(u"FTFFF"));
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, key, u"Count"), 2u);
    selectRows(frame, {u"note"});
    // The same first send command now makes a shortcut instead of a copy, so after the edit the
    // first entry is the one added as a shortcut.
    frame.runCommand(command::FirstSendTo);
    driver.waitForIdle();
    EXPECT_TRUE(std::filesystem::exists(documents() / "note.lnk"));
}

// The toolbar's send button drops the send menu, and what is chosen there runs.
TEST_F(BookmarksTest, TheSendButtonDropsTheSendMenu) {
    TestDevice::writeHostFile(device.store() / "Temp" / "note.txt", "note");
    std::filesystem::create_directories(documents());
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    selectRows(frame, {u"note"});
    ASSERT_TRUE(frame.isCommandEnabled(command::SendDrop));
    // The callback is queued before the command because the dropped menu runs its own loop; the
    // keys are handled inside it and the chosen item runs when it closes.
    ui::whenIdle([&] {
        keepScreenshot("explorer-send-menu");
        // Past the list's editor to its first folder, "My Documents".
        driver.key(ui::vk::Down);
        driver.key(ui::vk::Down);
        driver.key(ui::vk::Return);
    });
    frame.runCommand(command::SendDrop);
    driver.waitForIdle();
    // The first folder chosen from the menu copies the file, the same result as the first send
    // command.
    EXPECT_EQ(TestDevice::readHostFile(documents() / "note.txt"), "note");
}

TEST_F(BookmarksTest, TheSendMenuOffersBluetoothOnlyWhereItCanSend) {
    TestDevice::writeHostFile(device.store() / "Temp" / "note.txt", "note");
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    selectRows(frame, {u"note"});
    // Both states run in one test body, each under its own trace label, so a failure says which
    // pass it came from.
    for (const bool adapter : {false, true}) {
        SCOPED_TRACE(adapter ? "an adapter" : "no Bluetooth service");
        // One of the two optionals is set per pass: nowhere points the system bus at no service,
        // and the mock provides one with a single adapter.
        std::optional<SystemBusAddress> nowhere;
        std::optional<BluezMock> mock;
        if (adapter) {
            mock.emplace();
            if (!mock->running())
                GTEST_SKIP() << "dbus-daemon or python3-dbusmock is missing";
            mock->addAdapter("hci0", "phone");
        } else {
            nowhere.emplace(SystemBusAddress::nowhere());
        }
        const ui::MenuHandle resource = ui::loadMenu(support::textModule(), menus::Context);
        const ui::MenuHandle send = ui::subMenu(resource, 0);
        // The frame gets the popup-opening message for the send submenu, and the checks below see
        // what it leaves there: Bluetooth only with an adapter, mail in both passes.
        ui::sendMessage(frame.window(), ui::msg::InitMenuPopup, static_cast<ui::WParam>(send));
        EXPECT_EQ(ui::menuItemPosition(send, core::command::Bluetooth) >= 0, adapter);
        EXPECT_GE(ui::menuItemPosition(send, core::command::Mail), 0);
        ui::destroyMenu(resource);
    }
}

TEST_F(BookmarksTest, SendingToAFolderThatIsGoneSaysSo) {
    TestDevice::writeHostFile(device.store() / "Temp" / "note.txt", "note");
    const WString key = u"Software\\ZAVRO\\Explorer\\OptionsSendTo";
    // The list is written before start, so the frame reads a single entry that points at a folder
    // never created.
    ASSERT_TRUE(registry::writeDword(RootKey::LocalMachine, key, u"Count", 1).ok());
    ASSERT_TRUE(registry::writeString(RootKey::LocalMachine, key, u"Path0", u"\\Gone").ok());
    ASSERT_TRUE(registry::writeString(RootKey::LocalMachine, key, u"Name0", u"Gone").ok());
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    selectRows(frame, {u"note"});
    WString text;
    // The message box runs its own loop, so the idle callback reads its text and closes it with
    // Ok; the test requires only some text, not its wording.
    ui::whenIdle([&] {
        const ui::WindowHandle box = ui::getActiveWindow();
        text = ui::getWindowText(box);
        ui::sendMessage(box, ui::msg::Command, ui::id::Ok, 0);
    });
    frame.runCommand(command::FirstSendTo);
    driver.waitForIdle();
    EXPECT_FALSE(text.empty());
}

}  // namespace
}  // namespace zavro::explorer
