// The connect dialog with the scan answered by responders of the test's own on 127.0.0.x; the
// saved settings name that range, so no detected network is ever scanned.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "NetBiosResponder.h"
#include "../src/ConnectDialog.h"
#include "../src/NetSettings.h"
#include "platform/fs/NetworkDrives.h"
#include "platform/net/SmbClient.h"
#include "platform/text/Utf.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Window.h"
#include "testing/SambaServer.h"
#include "testing/TestDevice.h"

namespace zavro::core {
namespace {

namespace tv = ui::treeview;
using namespace connectDialog;
using netscan::testsupport::kLoopbackBase;
using netscan::testsupport::kTransaction;
using netscan::testsupport::Responder;
using netscan::testsupport::workstation;

// Each test saves net settings naming a loopback range and starts responders in it. It then drives
// the modal dialog from a callback queued with ui::whenIdle before showConnectDialog blocks. The
// device and driver members live for the whole test.
class ConnectDialogTest : public ::testing::Test {
protected:
    // The first top-level window, taken as the dialog the test just opened; the list must not be
    // empty when this is called.
    static ui::WindowHandle front() { return ui::topLevelWindows().front(); }

    // Number of items in the Computers tree; before any computer is expanded, that is the count of
    // computers the scan added.
    static int computers(ui::WindowHandle dialog) {
        return static_cast<int>(ui::sendDialogItemMessage(dialog, Computers, tv::msg::GetCount));
    }

    // Lets the dialog take what the scan thread posts until the condition holds (20 s at most).
    template <class Condition>
    bool waitFor(Condition condition) {
        // 1000 rounds of 20 ms give the 20 s ceiling; waitForIdle after each sleep lets the dialog
        // handle what the scan posted before the condition is checked again.
        for (int i = 0; i < 1000 && !condition(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            m_driver.waitForIdle();
        }
        // Checking once more after the loop means a condition that became true during the last
        // idle still counts.
        return condition();
    }

    // Saves the screen when the run asks for screenshots.
    void screenshot(const char* name) {
        // Without the variable nothing is written, and a failed save is ignored, so screenshots
        // never fail a test.
        if (const char* folder = std::getenv("ZAVRO_SCREENSHOTS"))
            static_cast<void>(m_driver.screenshot().savePng(std::string(folder) + "/" + name));
    }

    // Builds scan options aimed at the responders' port, with kTransaction matching the
    // transaction the responders' answers carry.
    netscan::ScanOptions options(std::uint16_t port) const {
        return {port, 20, 1, kTransaction};
    }

    zavro::testing::TestDevice m_device;
    ui::TestDriver m_driver;
};

TEST_F(ConnectDialogTest, ListsTheComputersAndPutsTheChosenOneIntoThePath) {
    // Port 0 lets the responder pick a free port; the second responder reuses it because the scan
    // asks every address on one port.
    Responder alpha(kLoopbackBase + 9, 0, workstation(kTransaction, "ALPHA"));
    Responder beta(kLoopbackBase + 90, alpha.port(), workstation(kTransaction, "BETA"));
    // Mask 0xFFFFFF00 around kLoopbackBase + 1 covers 256 addresses, so both +9 and +90 fall
    // inside the scanned range.
    ASSERT_TRUE(netscan::saveNetSettings({{{kLoopbackBase + 1, 0xFFFFFF00}}, false}));
    WString refusal;
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = front();
        const ui::WindowHandle connect = ui::getDialogItem(dialog, ui::id::Ok);
        EXPECT_FALSE(ui::isEnabled(connect));  // nothing in the path yet
        ASSERT_TRUE(waitFor([&] { return computers(dialog) == 2; }));
        screenshot("network-connect.png");

        // Selecting the first root item must put \\ALPHA into the path, so ALPHA has to come first
        // of the two computers.
        const auto first = static_cast<tv::TreeItem>(ui::sendDialogItemMessage(
            dialog, Computers, tv::msg::GetNextItem, tv::tvgn::Root, 0));
        ui::sendDialogItemMessage(dialog, Computers, tv::msg::SelectItem, tv::tvgn::Caret,
                                  static_cast<ui::LParam>(first));
        EXPECT_EQ(ui::getDialogItemText(dialog, Path), u"\\\\ALPHA");
        EXPECT_TRUE(ui::isEnabled(connect));

        // Queued before the connect tap so it runs once the refusal box is up: it keeps the
        // longest child text, which is the message, and closes the box with OK.
        ui::whenIdle([&] {
            for (const ui::WindowHandle child : ui::childWindows(front()))
                if (ui::getWindowText(child).size() > refusal.size())
                    refusal = ui::getWindowText(child);
            m_driver.tap(m_driver.findByText(front(), u"OK"));
        });
        // Nothing answers SMB for ALPHA here, so connecting is refused; after the box closes,
        // Cancel ends the dialog.
        m_driver.tap(connect);
        m_driver.tap(ui::getDialogItem(dialog, ui::id::Cancel));
    });
    // Cancel leaves the result empty, and the kept text must begin with the dialog's
    // connect-failure message.
    EXPECT_FALSE(showConnectDialog(ui::kNoWindow, options(alpha.port())));
    EXPECT_TRUE(refusal.starts_with(u"Невозможно подключить сетевой диск."))
        << text::toUtf8(refusal);
}

TEST_F(ConnectDialogTest, SaysSoWhenNoComputerAnswers) {
    // A port of a responder that is gone: nobody answers there.
    std::uint16_t port = 0;
    {
        // The responder closes at the end of this block, so its port is free and no address
        // answers there.
        Responder gone(kLoopbackBase + 3, 0, {});
        port = gone.port();
    }
    // Mask 0xFFFFFFFC keeps the scan to the four-address block holding kLoopbackBase + 1.
    ASSERT_TRUE(netscan::saveNetSettings({{{kLoopbackBase + 1, 0xFFFFFFFC}}, false}));
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = front();
        // When the scan ends with no answers, the NoComputers notice is shown and the tree is
        // hidden.
        EXPECT_TRUE(waitFor([&] { return ui::isVisible(ui::getDialogItem(dialog, NoComputers)); }));
        EXPECT_FALSE(ui::isVisible(ui::getDialogItem(dialog, Computers)));
        screenshot("network-connect-none.png");
        m_driver.tap(ui::getDialogItem(dialog, ui::id::Cancel));
    });
    EXPECT_FALSE(showConnectDialog(ui::kNoWindow, options(port)));
}

// A computer of the scan opens to its shares (asked of smbd at the address that answered); the
// chosen share is connected and the dialog gives its folder.
TEST_F(ConnectDialogTest, ConnectsAShareOfAComputerTheScanFound) {
    // The server needs smbd on the host; without it the test is skipped rather than failed.
    zavro::testing::SambaServer server;
    if (!server.running())
        GTEST_SKIP() << "smbd cannot run here";
    // Points the SMB client at the test server's port; it is reset to 0 right after the dialog
    // returns, before any assertion can stop the test.
    net::smb::setPort(server.port());
    Responder alpha(kLoopbackBase + 1, 0, workstation(kTransaction, "ALPHA"));
    ASSERT_TRUE(netscan::saveNetSettings({{{kLoopbackBase + 1, 0xFFFFFFFC}}, false}));
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = front();
        ASSERT_TRUE(waitFor([&] { return computers(dialog) == 1; }));
        const auto computer = static_cast<tv::TreeItem>(ui::sendDialogItemMessage(
            dialog, Computers, tv::msg::GetNextItem, tv::tvgn::Root, 0));
        // Expanding asks the server for ALPHA's shares; the first child must be the pub share.
        ui::sendDialogItemMessage(dialog, Computers, tv::msg::Expand, tv::tve::Expand,
                                  static_cast<ui::LParam>(computer));
        const auto share = static_cast<tv::TreeItem>(ui::sendDialogItemMessage(
            dialog, Computers, tv::msg::GetNextItem, tv::tvgn::Child,
            static_cast<ui::LParam>(computer)));
        ASSERT_NE(share, tv::kNoItem);
        ui::sendDialogItemMessage(dialog, Computers, tv::msg::SelectItem, tv::tvgn::Caret,
                                  static_cast<ui::LParam>(share));
        EXPECT_EQ(ui::getDialogItemText(dialog, Path), u"\\\\ALPHA\\pub");
        m_driver.waitForIdle();
        screenshot("network-connect-shares.png");
        m_driver.tap(ui::getDialogItem(dialog, ui::id::Ok));
    });
    const auto folder = showConnectDialog(ui::kNoWindow, options(alpha.port()));
    net::smb::setPort(0);
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, u"\\Network\\pub");
    EXPECT_EQ(fs::networkDriveAt(*folder), WString(u"\\\\127.0.0.1\\pub"));
}

}  // namespace
}  // namespace zavro::core
