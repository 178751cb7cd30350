/*
 * Drives the options sheet's add-ins page through a real frame. The tests switch a registered
 * module off and on, check the download links of missing modules' rows, and check the associations
 * dialog's types. onAddInsPage queues an idle callback before showOptions blocks in the modal
 * sheet. The callback finds the sheet, acts on the add-ins page and presses a button, all inside
 * the sheet's own loop.
 */
#include <filesystem>
#include <functional>

#include "FileTypeDialogs.h"
#include "FrameFixture.h"
#include "OptionsPages.h"
#include "core/InstalledModules.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/TabControl.h"
#include "support/WindowClasses.h"

namespace zavro::explorer {
namespace {

using registry::RootKey;
// The record type that the test module's roots carry, written as its PidlTypeMask and looked for
// by hasRoot.
constexpr std::uint16_t kFtpType = 0x30;
const WString kFtpModule = u"Software\\Zavro\\Explorer\\Modules\\My FTP";

class AddInsTest : public FrameFixture {
protected:
    // Copies a built library into the device's install folder so it can be registered as
    // installed.
    void install(const char* library) {
        std::filesystem::copy_file(std::filesystem::path(ZAVRO_INSTALL_DIR) / library,
                                   device.install() / library);
    }

    // Selects the tab by index and returns the window of the page now current.
    static ui::WindowHandle page(ui::WindowHandle sheet, int index) {
        ui::sendMessage(sheet, ui::psm::SetCurSel, static_cast<ui::WParam>(index));
        ui::updateWindow(sheet);
        return static_cast<ui::WindowHandle>(ui::sendMessage(sheet, ui::psm::GetCurrentPageHwnd));
    }

    // The add-ins page by its tab's title, wherever the modules' pages put it.
    static ui::WindowHandle addInsPage(ui::WindowHandle sheet) {
        // Searches the tabs by title; a title is read into 64 characters at most. It returns no
        // window when no tab matches.
        const auto tabs =
            static_cast<ui::WindowHandle>(ui::sendMessage(sheet, ui::psm::GetTabControl));
        const auto count = ui::sendMessage(tabs, ui::tabcontrol::msg::GetItemCount);
        for (ui::LResult index = 0; index < count; ++index) {
            char16_t text[64] = {};
            ui::tabcontrol::Item item;
            item.mask = ui::tabcontrol::tcif::Text;
            item.text = text;
            item.textMax = 64;
            ui::sendMessage(tabs, ui::tabcontrol::msg::GetItem, static_cast<ui::WParam>(index),
                            reinterpret_cast<ui::LParam>(&item));
            if (WStringView(text) == u"Надстройки")
                return page(sheet, static_cast<int>(index));
        }
        return ui::kNoWindow;
    }

    // Opens the options on the add-ins page, lets `act` work on it, and closes the sheet with the
    // button given; the restart question that follows OK is answered yes, which closes the window.
    void onAddInsPage(MainFrame& frame, int button, std::function<void(ui::WindowHandle)> act) {
        // Set only by the callback, so the test can tell that the sheet was actually reached.
        bool acted = false;
        // The sheet may come after other idle moments (modules' pages are loaded first).
        int tries = 0;
        // The sheet is taken to be a top-level window that answers GetTabControl with nonzero.
        // Until one appears, the callback queues itself again, giving up after 50 tries.
        std::function<void()> whenSheet = [&] {
            ui::WindowHandle sheet = ui::kNoWindow;
            for (ui::WindowHandle window : ui::topLevelWindows()) {
                if (ui::sendMessage(window, ui::psm::GetTabControl) != 0)
                    sheet = window;
            }
            if (sheet == ui::kNoWindow) {
                if (++tries < 50)
                    ui::whenIdle(whenSheet);
                return;
            }
            act(addInsPage(sheet));
            acted = true;
            // Queued before OK is pressed, so it runs when the restart question is the active
            // window and answers it with OK. That posts Exit, which closes the frame.
            if (button == ui::id::Ok) {
                ui::whenIdle([] {
                    ui::sendMessage(ui::getActiveWindow(), ui::msg::Command, ui::id::Ok, 0);
                });
            }
            ui::sendMessage(sheet, ui::psm::PressButton,
                            button == ui::id::Ok ? ui::psbtn::Ok : ui::psbtn::Cancel);
        };
        ui::whenIdle(whenSheet);
        // Blocks until the sheet closes; waitForIdle then lets posted work such as Exit run.
        frame.showOptions();
        driver.waitForIdle();
        EXPECT_TRUE(acted);
    }

    // A window that closes ends the program's loop; the test's next window gets a fresh queue.
    static void dropQuit() {
        ui::Message message;
        // Drains the queue, including the quit left by a closed window.
        while (ui::peekMessage(message)) {}
    }

    static bool hasRoot(const MainFrame& frame, std::uint16_t type) {
        for (const RootEntry& root : frame.roots()) {
            if (root.record.type == type)
                return true;
        }
        return false;
    }
};

// Cancel must keep "Active" at 1, and OK must write 0 and close the window through the restart
// answer. The root is present only at the start after the change, both when switching off and when
// switching back on.
TEST_F(AddInsTest, AModuleIsSwitchedOnlyOnOkAndItsRootFollowsAtTheNextStart) {
    // A module with a root of its own, active.
    (void)fs::MountTable::addMount(
        {u"\\Program Files\\Tests", ZAVRO_TEST_MODULE_DIR, false, false, false});
    const auto lm = RootKey::LocalMachine;
    (void)registry::writeString(lm, kFtpModule, u"Library",
                                u"\\Program Files\\Tests\\core_test_module_ftp.so");
    (void)registry::writeDword(lm, kFtpModule, u"PidlTypeMask", kFtpType);
    (void)registry::writeDword(lm, kFtpModule, u"Visible", 1);
    (void)registry::writeDword(lm, kFtpModule, u"Active", 1);
    // Sets the check state and then clicks, so the page handles the box's command; the first
    // module row must be the test module.
    const auto toggle = [&](ui::WindowHandle addIns, bool on) {
        EXPECT_EQ(ui::getWindowText(ui::getDialogItem(addIns, ctl::FirstModule)), u"My FTP");
        ui::checkDialogButton(addIns, ctl::FirstModule,
                              on ? ui::button::kChecked : ui::button::kUnchecked);
        click(addIns, ctl::FirstModule);
    };
    MainFrame& first = start();
    EXPECT_TRUE(hasRoot(first, kFtpType));
    // Cancel leaves the module as it was.
    onAddInsPage(first, ui::id::Cancel, [&](ui::WindowHandle addIns) { toggle(addIns, false); });
    EXPECT_EQ(registry::readDword(lm, kFtpModule, u"Active"), 1u);
    onAddInsPage(first, ui::id::Ok, [&](ui::WindowHandle addIns) {
        toggle(addIns, false);
        keepScreenshot("explorer-add-ins");
    });
    EXPECT_EQ(registry::readDword(lm, kFtpModule, u"Active"), 0u);
    EXPECT_EQ(ui::findWindow(u"ZAVRO_EXPLORER_CLASS"), ui::kNoWindow);
    dropQuit();
    MainFrame& second = start();
    EXPECT_FALSE(hasRoot(second, kFtpType));
    onAddInsPage(second, ui::id::Ok, [&](ui::WindowHandle addIns) { toggle(addIns, true); });
    dropQuit();
    EXPECT_TRUE(hasRoot(start(), kFtpType));
}

TEST_F(AddInsTest, MissingModulesGetDownloadLinksToTheReleasesPage) {
    MainFrame& frame = start();
    onAddInsPage(frame, ui::id::Cancel, [&](ui::WindowHandle addIns) {
        // Each of the first two module rows must have a web link control with the expected target.
        for (int row = 0; row < 2; ++row) {
            const ui::WindowHandle link = ui::getDialogItem(addIns, ctl::FirstLink + row);
            ASSERT_NE(link, ui::kNoWindow) << row;
            EXPECT_EQ(ui::getClassName(link), support::kWebLinkClass);
            char16_t target[support::weblink::kMaxTarget + 1] = {};
            ui::sendMessage(link, support::weblink::GetTarget, std::size(target),
                            reinterpret_cast<ui::LParam>(target));
            EXPECT_EQ(WStringView(target), u"https://update.zavro.net/releases/");
        }
    });
}

// Installs and registers the archive module, then opens the associations dialog from the add-ins
// page. Its zip type must be enabled and its registry type disabled.
TEST_F(AddInsTest, TheAssociationsDialogOffersTheTypesOfInstalledModules) {
    install("ArchiveFolders.dll");
    core::registerInstalledModules();
    MainFrame& frame = start();
    onAddInsPage(frame, ui::id::Cancel, [&](ui::WindowHandle addIns) {
        // Queued before the click, because the click opens a modal dialog that blocks until this
        // callback cancels it.
        ui::whenIdle([] {
            const ui::WindowHandle dialog = ui::getActiveWindow();
            EXPECT_TRUE(ui::isEnabled(ui::getDialogItem(dialog, assocdlg::Zip)));
            EXPECT_FALSE(ui::isEnabled(ui::getDialogItem(dialog, assocdlg::Registry)));
            keepScreenshot("explorer-associations");
            ui::sendMessage(dialog, ui::msg::Command, ui::id::Cancel, 0);
        });
        click(addIns, ctl::Associations);
    });
}

}  // namespace
}  // namespace zavro::explorer
