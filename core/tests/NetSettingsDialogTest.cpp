// The scan settings dialog on the headless window system: typed subnets are checked, large ones
// confirmed, and OK saves them.
#include <memory>

#include <gtest/gtest.h>

#include "../src/NetSettings.h"
#include "../src/NetSettingsDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "testing/TestDevice.h"

namespace zavro::core {
namespace {

using namespace netSettings;

class NetSettingsDialogTest : public ::testing::Test {
protected:
    static ui::WindowHandle front() { return ui::topLevelWindows().front(); }

    // The longest text of a box other than its buttons': its message.
    static WString messageOf(ui::WindowHandle box) {
        WString shown;
        for (const ui::WindowHandle child : ui::childWindows(box)) {
            const WString text = ui::getWindowText(child);
            if (text.size() > shown.size())
                shown = text;
        }
        return shown;
    }

    // Types an entry and taps Add; a message box that comes up is answered with `button` and
    // its message returned.
    WString add(ui::WindowHandle dialog, WStringView address, WStringView mask,
                int button = ui::id::Ok) {
        ui::setDialogItemText(dialog, Address, address);
        ui::setDialogItemText(dialog, Mask, mask);
        // The answer may run after this call when no box came up: it keeps its own copy.
        auto message = std::make_shared<WString>();
        ui::whenIdle([this, dialog, message, button] {
            if (front() == dialog)
                return;
            *message = messageOf(front());
            m_driver.tap(ui::getDialogItem(front(), button));
        });
        m_driver.tap(ui::getDialogItem(dialog, Add));
        m_driver.waitForIdle();
        return *message;
    }

    static void selectFirst(ui::WindowHandle dialog) {
        ui::listview::Item selected;
        selected.stateMask = ui::listview::lvis::Selected;
        selected.state = ui::listview::lvis::Selected;
        ui::sendDialogItemMessage(dialog, Subnets, ui::listview::msg::SetItemState, 0,
                                  ui::toLParam(&selected));
    }

    static WString rowText(ui::WindowHandle dialog, int row) {
        char16_t text[64] = {};
        ui::listview::Item item;
        item.text = text;
        item.textMax = 64;
        ui::sendDialogItemMessage(dialog, Subnets, ui::listview::msg::GetItemText,
                                  static_cast<ui::WParam>(row), ui::toLParam(&item));
        return text;
    }

    static int rows(ui::WindowHandle dialog) {
        return static_cast<int>(ui::sendDialogItemMessage(dialog, Subnets,
                                                          ui::listview::msg::GetItemCount));
    }

    zavro::testing::TestDevice m_device;
    ui::TestDriver m_driver;
};

TEST_F(NetSettingsDialogTest, TypedSubnetsAreCheckedConfirmedAndSaved) {
    ASSERT_TRUE(netscan::saveNetSettings({{{0x0A000001, 0xFFFFFF00}}, true}));
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = front();
        EXPECT_EQ(rows(dialog), 1);
        // Detection on: the manual controls are off until it is unchecked.
        EXPECT_FALSE(ui::isEnabled(ui::getDialogItem(dialog, Address)));
        m_driver.tap(ui::getDialogItem(dialog, AutoDetect));
        EXPECT_TRUE(ui::isEnabled(ui::getDialogItem(dialog, Address)));
        EXPECT_FALSE(ui::isEnabled(ui::getDialogItem(dialog, Remove)));  // nothing selected

        EXPECT_EQ(add(dialog, u"300.1.1.1", u"255.255.255.0"),
                  u"\"300.1.1.1\" недопустимый IP-адрес.");
        EXPECT_EQ(add(dialog, u"192.168.1.20", u"255.0.255.0"),
                  u"\"255.0.255.0\" недопустимая маска.");
        EXPECT_EQ(rows(dialog), 1);
        // A /16 asks first; No keeps it out, Yes takes it.
        EXPECT_FALSE(add(dialog, u"172.16.0.1", u"255.255.0.0", ui::id::No).empty());
        EXPECT_EQ(rows(dialog), 1);
        EXPECT_FALSE(add(dialog, u"172.16.0.1", u"255.255.0.0", ui::id::Yes).empty());
        EXPECT_TRUE(add(dialog, u"192.168.1.20", u"255.255.255.0").empty());
        EXPECT_EQ(rows(dialog), 3);

        // An address inside the selected entry's subnet replaces that entry.
        selectFirst(dialog);
        EXPECT_TRUE(ui::isEnabled(ui::getDialogItem(dialog, Remove)));
        EXPECT_TRUE(add(dialog, u"10.0.0.77", u"255.255.255.0").empty());
        EXPECT_EQ(rows(dialog), 3);
        EXPECT_EQ(rowText(dialog, 0), u"10.0.0.77");
        selectFirst(dialog);
        m_driver.tap(ui::getDialogItem(dialog, Remove));
        EXPECT_EQ(rows(dialog), 2);
        m_driver.tap(ui::getDialogItem(dialog, ui::id::Ok));
    });
    EXPECT_TRUE(showNetSettingsDialog(ui::kNoWindow));
    EXPECT_EQ(netscan::loadNetSettings(),
              (netscan::NetSettings{{{0xAC100001, 0xFFFF0000}, {0xC0A80114, 0xFFFFFF00}}, false}));
}

TEST_F(NetSettingsDialogTest, CancelKeepsTheSavedSettings) {
    ASSERT_TRUE(netscan::saveNetSettings({{}, false}));
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = front();
        EXPECT_TRUE(add(dialog, u"192.168.1.20", u"255.255.255.0").empty());
        m_driver.tap(ui::getDialogItem(dialog, ui::id::Cancel));
    });
    EXPECT_FALSE(showNetSettingsDialog(ui::kNoWindow));
    EXPECT_TRUE(netscan::loadNetSettings().subnets.empty());
}

}  // namespace
}  // namespace zavro::core
