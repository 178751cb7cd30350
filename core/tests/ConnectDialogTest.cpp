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
#include "platform/text/Utf.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Window.h"
#include "testing/TestDevice.h"

namespace zavro::core {
namespace {

namespace tv = ui::treeview;
using namespace connectDialog;
using netscan::testsupport::kLoopbackBase;
using netscan::testsupport::kTransaction;
using netscan::testsupport::Responder;
using netscan::testsupport::workstation;

class ConnectDialogTest : public ::testing::Test {
protected:
    static ui::WindowHandle front() { return ui::topLevelWindows().front(); }

    static int computers(ui::WindowHandle dialog) {
        return static_cast<int>(ui::sendDialogItemMessage(dialog, Computers, tv::msg::GetCount));
    }

    // Lets the dialog take what the scan thread posts until the condition holds (20 s at most).
    template <class Condition>
    bool waitFor(Condition condition) {
        for (int i = 0; i < 1000 && !condition(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            m_driver.waitForIdle();
        }
        return condition();
    }

    // Saves the screen when the run asks for screenshots.
    void screenshot(const char* name) {
        if (const char* folder = std::getenv("ZAVRO_SCREENSHOTS"))
            static_cast<void>(m_driver.screenshot().savePng(std::string(folder) + "/" + name));
    }

    netscan::ScanOptions options(std::uint16_t port) const {
        return {port, 20, 1, kTransaction};
    }

    zavro::testing::TestDevice m_device;
    ui::TestDriver m_driver;
};

TEST_F(ConnectDialogTest, ListsTheComputersAndPutsTheChosenOneIntoThePath) {
    Responder alpha(kLoopbackBase + 9, 0, workstation(kTransaction, "ALPHA"));
    Responder beta(kLoopbackBase + 90, alpha.port(), workstation(kTransaction, "BETA"));
    ASSERT_TRUE(netscan::saveNetSettings({{{kLoopbackBase + 1, 0xFFFFFF00}}, false}));
    WString refusal;
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = front();
        const ui::WindowHandle connect = ui::getDialogItem(dialog, ui::id::Ok);
        EXPECT_FALSE(ui::isEnabled(connect));  // nothing in the path yet
        ASSERT_TRUE(waitFor([&] { return computers(dialog) == 2; }));
        screenshot("network-connect.png");

        const auto first = static_cast<tv::TreeItem>(ui::sendDialogItemMessage(
            dialog, Computers, tv::msg::GetNextItem, tv::tvgn::Root, 0));
        ui::sendDialogItemMessage(dialog, Computers, tv::msg::SelectItem, tv::tvgn::Caret,
                                  static_cast<ui::LParam>(first));
        EXPECT_EQ(ui::getDialogItemText(dialog, Path), u"\\\\ALPHA");
        EXPECT_TRUE(ui::isEnabled(connect));

        ui::whenIdle([&] {
            for (const ui::WindowHandle child : ui::childWindows(front()))
                if (ui::getWindowText(child).size() > refusal.size())
                    refusal = ui::getWindowText(child);
            m_driver.tap(m_driver.findByText(front(), u"OK"));
        });
        m_driver.tap(connect);
        m_driver.tap(ui::getDialogItem(dialog, ui::id::Cancel));
    });
    showConnectDialog(ui::kNoWindow, options(alpha.port()));
    EXPECT_TRUE(refusal.starts_with(u"Невозможно подключить сетевой диск."))
        << text::toUtf8(refusal);
}

TEST_F(ConnectDialogTest, SaysSoWhenNoComputerAnswers) {
    // A port of a responder that is gone: nobody answers there.
    std::uint16_t port = 0;
    {
        Responder gone(kLoopbackBase + 3, 0, {});
        port = gone.port();
    }
    ASSERT_TRUE(netscan::saveNetSettings({{{kLoopbackBase + 1, 0xFFFFFFFC}}, false}));
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = front();
        EXPECT_TRUE(waitFor([&] { return ui::isVisible(ui::getDialogItem(dialog, NoComputers)); }));
        EXPECT_FALSE(ui::isVisible(ui::getDialogItem(dialog, Computers)));
        screenshot("network-connect-none.png");
        m_driver.tap(ui::getDialogItem(dialog, ui::id::Cancel));
    });
    showConnectDialog(ui::kNoWindow, options(port));
}

}  // namespace
}  // namespace zavro::core
