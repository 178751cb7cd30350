// The network drives commands in the window: a share of smbd on loopback connected through the
// connect dialog, browsed in the network folder, and disconnected again. The scan's saved
// settings name a loopback range, so no detected network is scanned.
#include <fstream>

#include "FrameFixture.h"
#include "platform/fs/NetworkDrives.h"
#include "platform/net/SmbClient.h"
#include "platform/registry/Settings.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Toolbar.h"
#include "testing/SambaServer.h"

namespace zavro::explorer {
namespace {

// These are control IDs: the path field of the connect dialog and the list box of the disconnect
// dialog.
constexpr int kPathField = 4163;
constexpr int kDrivesList = 4167;

// The fixture runs smbd on loopback for each test and puts a Reports folder and plan.txt in its
// share.
class NetworkDrivesTest : public FrameFixture {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body as well.
        if (!server.running())
            GTEST_SKIP() << "smbd cannot run here";
        // The SMB client is pointed at the test server's port. TearDown sets the port back to 0.
        net::smb::setPort(server.port());
        std::filesystem::create_directories(server.shareFolder() / "Reports");
        std::ofstream(server.shareFolder() / "plan.txt") << "plan";
        constexpr WStringView kSettings = u"Software\\ZAVRO\\Shell\\NetSettings";
        const auto root = registry::RootKey::LocalMachine;
        ASSERT_TRUE(registry::writeDword(root, kSettings, u"IP0", 0x7F000001));
        ASSERT_TRUE(registry::writeDword(root, kSettings, u"Mask0", 0xFFFFFFFC));
        ASSERT_TRUE(registry::writeDword(root, kSettings, u"AutoDetect", 0));
    }
    void TearDown() override {
        // The base fixture's teardown runs before the port is reset.
        FrameFixture::TearDown();
        net::smb::setPort(0);
    }

    testing::SambaServer server;
};

TEST_F(NetworkDrivesTest, ConnectsBrowsesAndDisconnectsAShare) {
    MainFrame& frame = start(Mode::Explorer, u"\\");
    // withDialog runs the command and hands the dialog it opens to the callback.
    withDialog(frame, command::MapDrive, [&](ui::WindowHandle dialog) {
        ui::setDialogItemText(dialog, kPathField, u"\\\\127.0.0.1\\pub");
        // Waiting for idle lets the typed path be drawn before the screenshot.
        driver.waitForIdle();
        keepScreenshot("network-connect-path");
        click(dialog, ui::id::Ok);
    });
    ASSERT_EQ(fs::networkDrives().size(), 1u);

    // The share is a folder of the network folder, with the share's items.
    ASSERT_TRUE(frame.openPath(u"\\Network"));
    // The network folder lists the connected share under its share name.
    EXPECT_EQ(listNames(frame), (std::vector<WString>{u"..", u"pub"}));
    tapRow(frame, u"pub");
    EXPECT_EQ(frame.currentPath(), u"\\Network\\pub");
    // The folder Reports and the file plan.txt, with plan.txt listed as "plan".
    EXPECT_EQ(listNames(frame), (std::vector<WString>{u"..", u"Reports", u"plan"}));
    keepScreenshot("network-share");

    // Its files are copied out as any others.
    selectRows(frame, {u"plan"});
    frame.runCommand(command::Copy);
    ASSERT_TRUE(frame.openPath(u"\\Temp"));
    frame.runCommand(command::Paste);
    driver.waitForIdle();
    // The pasted copy lands in the host store's Temp folder.
    EXPECT_EQ(TestDevice::readHostFile(device.store() / "Temp" / "plan.txt"), "plan");

    ASSERT_TRUE(frame.openPath(u"\\Network"));
    withDialog(frame, command::DisconnectDrive, [&](ui::WindowHandle dialog) {
        // The disconnect dialog's list holds exactly one entry, the share connected above.
        EXPECT_EQ(ui::sendDialogItemMessage(dialog, kDrivesList, ui::listbox::msg::GetCount), 1);
        keepScreenshot("network-disconnect");
        click(dialog, ui::id::Ok);
    });
    EXPECT_TRUE(fs::networkDrives().empty());
    // Once disconnected, the network folder is empty except for the parent entry.
    EXPECT_EQ(listNames(frame), std::vector<WString>{u".."});
}

TEST_F(NetworkDrivesTest, APathThatNamesNoShareIsRefusedAndTheDialogStays) {
    MainFrame& frame = start(Mode::Explorer, u"\\");
    WString refusal;
    withDialog(frame, command::MapDrive, [&](ui::WindowHandle dialog) {
        // The server has no share by this name.
        ui::setDialogItemText(dialog, kPathField, u"\\\\127.0.0.1\\nosuch");
        // Queued before the OK click, this runs when the refusal box is active and idle. It keeps
        // the longest child window text as the message, then taps the box's OK button.
        ui::whenIdle([&] {
            const ui::WindowHandle box = ui::getActiveWindow();
            for (const ui::WindowHandle child : ui::childWindows(box))
                if (ui::getWindowText(child).size() > refusal.size())
                    refusal = ui::getWindowText(child);
            keepScreenshot("network-connect-refused");
            driver.tap(driver.findByText(box, u"OK"));
        });
        click(dialog, ui::id::Ok);
        // The connect dialog is still open after the refusal, and Cancel closes it.
        EXPECT_TRUE(ui::isWindow(dialog));
        click(dialog, ui::id::Cancel);
    });
    // On failure, the message length is printed.
    EXPECT_TRUE(refusal.starts_with(u"Невозможно подключить сетевой диск.")) << refusal.size();
    EXPECT_TRUE(fs::networkDrives().empty());
}

TEST_F(NetworkDrivesTest, AFilePastedIntoAShareIsThereUntilDeleted) {
    // Connected directly, without going through the dialog.
    ASSERT_TRUE(fs::connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    TestDevice::writeHostFile(device.store() / "Temp" / "memo.txt", "memo");
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    // The options and filter stay as they are. Only the file confirmations are replaced, with all
    // zeros.
    frame.applyOptions(frame.options(), frame.fileFilter(), FileConfirm{0, 0, 0, 0}, false);
    selectRows(frame, {u"memo"});
    frame.runCommand(command::Copy);
    ASSERT_TRUE(frame.openPath(u"\\Network\\pub"));
    frame.runCommand(command::Paste);
    driver.waitForIdle();
    // The paste writes to the server's share folder on the host.
    EXPECT_EQ(TestDevice::readHostFile(server.shareFolder() / "memo.txt"), "memo");
    EXPECT_EQ(listNames(frame), (std::vector<WString>{u"..", u"Reports", u"memo", u"plan"}));
    keepScreenshot("network-pasted");

    selectRows(frame, {u"memo"});
    frame.runCommand(command::Delete);
    driver.waitForIdle();
    // Delete removes the file from the share on disk, not just from the list.
    EXPECT_FALSE(std::filesystem::exists(server.shareFolder() / "memo.txt"));
    EXPECT_EQ(listNames(frame), (std::vector<WString>{u"..", u"Reports", u"plan"}));
}

// The toolbar's network drop-down lists the connected shares after its two commands; choosing
// one opens its folder.
TEST_F(NetworkDrivesTest, TheNetworkDropDownOpensAConnectedShare) {
    ASSERT_TRUE(fs::connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    MainFrame& frame = start(Mode::Explorer, u"\\");
    // Queued before the tap, this runs once the drop-down menu is idle. Three Downs pass Connect
    // and Disconnect and reach the share, and Return chooses it.
    ui::whenIdle([&] {
        keepScreenshot("network-menu");
        // Connect, Disconnect, then the share.
        for (int step = 0; step < 3; ++step)
            driver.key(ui::vk::Down);
        driver.key(ui::vk::Return);
    });
    ui::setFocus(frame.listWindow());
    // Dropped by a tap on the second toolbar's network button.
    const ui::WindowHandle toolbar = frame.secondToolbar();
    // The button's index comes from its command ID, then its rectangle, and the tap lands at the
    // rectangle's centre.
    const auto index = ui::sendMessage(toolbar, ui::tb::CommandToIndex, command::NetworkDrop);
    ui::Rect button;
    ui::sendMessage(toolbar, ui::tb::GetItemRect, static_cast<ui::WParam>(index),
                    reinterpret_cast<ui::LParam>(&button));
    driver.tap(toolbar, {button.left + button.width() / 2, button.top + button.height() / 2});
    driver.waitForIdle();
    EXPECT_EQ(frame.currentPath(), u"\\Network\\pub");
    EXPECT_EQ(listNames(frame), (std::vector<WString>{u"..", u"Reports", u"plan"}));
}

}  // namespace
}  // namespace zavro::explorer
