#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "AppDescriptor.h"
#include "ExplorerIds.h"
#include "MainFrame.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "FrameFixture.h"
#include "testing/TestDevice.h"

// The main window as a user meets it: started on a device, tapped, turned, closed and started
// again, on the headless window system.
namespace zavro::explorer {
namespace {

namespace lv = ui::listview;
class MainWindowTest : public FrameFixture {
protected:
    void SetUp() override {
        TestDevice::writeHostFile(device.store() / "Temp" / "notes.txt", "notes");
        TestDevice::writeHostFile(device.store() / "Temp" / ".secret", "hidden");
    }
};

TEST_F(MainWindowTest, AFreshDeviceOpensAtItsRootAndATapOpensAFolder) {
    MainFrame& frame = start();
    EXPECT_EQ(frame.currentPath(), u"\\");
    EXPECT_EQ(ui::getWindowText(frame.window()), u"\\");
    keepScreenshot("explorer-portrait");
    const int row = rowOf(frame, u"Temp");
    ASSERT_GE(row, 0);
    ui::Rect rect{lv::lvir::Bounds, 0, 0, 0};
    ui::sendMessage(frame.listWindow(), lv::msg::GetItemRect, static_cast<ui::WParam>(row),
                    reinterpret_cast<ui::LParam>(&rect));
    driver.tap(frame.listWindow(), {rect.left + 40, (rect.top + rect.bottom) / 2});
    driver.advanceTime(600);
    driver.waitForIdle();
    EXPECT_EQ(frame.currentPath(), u"\\Temp");
    EXPECT_GE(rowOf(frame, u"notes"), 0);
}

TEST_F(MainWindowTest, ARestartOpensTheLastFolderUnlessItShouldNotBeRemembered) {
    MainFrame& first = start();
    ASSERT_TRUE(first.openPath(u"\\Temp"));
    close(first);
    MainFrame& second = start();
    EXPECT_EQ(second.currentPath(), u"\\Temp");
    close(second);

    (void)registry::writeDword(registry::RootKey::LocalMachine,
                               u"Software\\ZAVRO\\Explorer\\Options", u"RememberPath", 0);
    MainFrame& third = start();
    EXPECT_EQ(third.currentPath(), u"\\My Documents");
}

TEST_F(MainWindowTest, TheDesktopsCloseButtonWritesTheSettingsBack) {
    MainFrame& frame = start();
    const ui::WindowHandle window = frame.window();
    ASSERT_TRUE(frame.openPath(u"\\Temp"));
    driver.closeFromDesktop();
    EXPECT_FALSE(ui::isWindow(window));
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine,
                                   u"Software\\ZAVRO\\Explorer\\Options", u"OpenFolder"),
              WString(u"\\Temp"));
}

TEST_F(MainWindowTest, AFileArgumentOpensItsFolderWithTheFileSelected) {
    const ui::WindowHandle window =
        MainFrame::create(descriptorFor(Mode::Explorer), u"\\Temp", u"notes.txt");
    driver.waitForIdle();
    MainFrame& frame = *MainFrame::of(window);
    EXPECT_EQ(frame.currentPath(), u"\\Temp");
    const auto selected = ui::sendMessage(frame.listWindow(), lv::msg::GetNextItem,
                                          static_cast<ui::WParam>(-1), lv::lvni::Selected);
    EXPECT_EQ(selected, rowOf(frame, u"notes"));
}

TEST_F(MainWindowTest, EachOrientationKeepsItsOwnSplitter) {
    MainFrame& frame = start();
    frame.runCommand(command::ShowTree);
    driver.waitForIdle();
    ASSERT_TRUE(frame.layout().split);
    // Portrait stacks the panes: drag the gap down.
    const ui::Rect gap = frame.layout().gap;
    const ui::Point from = ui::clientToScreen(frame.window(), {240, (gap.top + gap.bottom) / 2});
    driver.drag(from, {from.x, from.y + 120});
    const float portrait = frame.layout().fraction;
    EXPECT_GT(portrait, 0.6f);
    keepScreenshot("explorer-tree-portrait");

    driver.rotate();
    driver.waitForIdle();
    EXPECT_EQ(frame.orientation(), ui::Orientation::Landscape);
    // The landscape group starts from its defaults: side by side, no tree.
    EXPECT_EQ(frame.options().view.horizontalSplit, 1u);
    EXPECT_FALSE(frame.layout().split);
    keepScreenshot("explorer-landscape");
    frame.runCommand(command::ShowTree);
    driver.waitForIdle();
    keepScreenshot("explorer-tree-landscape");
    EXPECT_FLOAT_EQ(frame.layout().fraction, 0.5f);
    EXPECT_LT(frame.layout().tree.right, frame.layout().list.left);

    driver.rotate();
    driver.waitForIdle();
    EXPECT_NEAR(frame.layout().fraction, portrait, 0.01f);
    EXPECT_EQ(frame.options().view.horizontalSplit, 0u);
}

TEST_F(MainWindowTest, ChangedOptionsShowAtOnceAndAfterARestart) {
    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    EXPECT_LT(rowOf(frame, u".secret"), 0);
    Options options = frame.options();
    options.fontSize = 3;
    FileFilter filter = frame.fileFilter();
    filter.hideSystem = 0;
    frame.applyOptions(options, filter, frame.fileConfirm(), false);
    driver.waitForIdle();
    EXPECT_GE(rowOf(frame, u".secret"), 0);
    close(frame);

    MainFrame& again = start();
    EXPECT_EQ(again.options().fontSize, 3u);
    EXPECT_EQ(again.fileFilter().hideSystem, 0u);
    EXPECT_GE(rowOf(again, u".secret"), 0);
}

TEST_F(MainWindowTest, TheResetPutsTheDefaultsBackButKeepsTheConfirmations) {
    MainFrame& frame = start();
    Options options = frame.options();
    options.fontSize = 0;
    options.view.showTree = 1;
    FileConfirm confirm;
    confirm.deleteFiles = 0;
    frame.applyOptions(options, FileFilter{0, 1}, confirm, false);
    driver.waitForIdle();
    // The sheet is modal: its reset command is chosen from inside its loop.
    ui::whenIdle([] {
        ui::sendMessage(ui::getActiveWindow(), ui::msg::Command, strings::ResetDefaults);
    });
    frame.showOptions();
    driver.waitForIdle();
    EXPECT_EQ(frame.options().fontSize, Options::defaults(ui::Orientation::Portrait).fontSize);
    EXPECT_EQ(frame.options().view.showTree, 0u);
    EXPECT_EQ(frame.fileFilter(), FileFilter{});
    EXPECT_EQ(frame.fileConfirm().deleteFiles, 0u);
}

TEST_F(MainWindowTest, EveryOptionsPageOpensInBothOrientations) {
    // ZAVRO_SCREENSHOT_DIR keeps a picture of each page (docs/screenshots is made this way).
    const char* folder = std::getenv("ZAVRO_SCREENSHOT_DIR");
    MainFrame& frame = start();
    for (const char* orientation : {"portrait", "landscape"}) {
        int shown = 0;
        ui::whenIdle([&] {
            const ui::WindowHandle sheet = ui::getActiveWindow();
            for (int index = 0; index < 6; ++index) {
                ui::sendMessage(sheet, ui::psm::SetCurSel, static_cast<ui::WParam>(index));
                ui::updateWindow(sheet);
                const auto page = ui::sendMessage(sheet, ui::psm::GetCurrentPageHwnd);
                shown += page != 0 ? 1 : 0;
                if (folder)
                    (void)ui::saveScreenshot(std::string(folder) + "/explorer-options-" +
                                             std::to_string(index + 1) + "-" + orientation +
                                             ".png");
            }
            ui::sendMessage(sheet, ui::psm::PressButton, ui::psbtn::Cancel);
        });
        frame.showOptions();
        // Five pages of the explorer's own and the recycle bin's.
        EXPECT_EQ(shown, 6) << orientation;
        driver.rotate();
    }
}

TEST_F(MainWindowTest, ClosingWhileACommandRunsWaitsForItsEnd) {
    MainFrame& frame = start();
    const ui::WindowHandle window = frame.window();
    {
        const MainFrame::BusyScope busy(frame);
        ui::postMessage(window, ui::msg::Close);
        driver.key('Q', false, true);
        driver.rotate();
        driver.waitForIdle();
        EXPECT_TRUE(ui::isWindow(window));
        EXPECT_EQ(frame.orientation(), ui::Orientation::Portrait);
    }
    driver.waitForIdle();
    EXPECT_FALSE(ui::isWindow(window));
}

TEST_F(MainWindowTest, RegistryEditorModeNeedsExactlyTheRegistryModule) {
    // Without the module the window cannot be made; the error was said.
    ui::whenIdle([] {
        for (ui::WindowHandle window : ui::topLevelWindows())
            ui::sendMessage(window, ui::msg::Command, ui::id::Ok);
    });
    EXPECT_EQ(MainFrame::create(descriptorFor(Mode::RegistryEditor), {}), ui::kNoWindow);
    driver.waitForIdle();
    EXPECT_EQ(ui::findWindow(u"ZAVRO_REGISTRY_CLASS"), ui::kNoWindow);
}

TEST_F(MainWindowTest, RegistryEditorModeShowsTheRegistryRootInDetails) {
    (void)fs::MountTable::addMount({u"\\Tests", ZAVRO_TEST_MODULE_DIR, false, false, false});
    const WString key = u"Software\\Zavro\\Explorer\\Modules\\My Registry";
    const auto lm = registry::RootKey::LocalMachine;
    (void)registry::writeString(lm, key, u"Library", u"\\Tests\\core_test_module_registry.so");
    (void)registry::writeDword(lm, key, u"PidlTypeMask", kRegistryRootType);
    (void)registry::writeDword(lm, key, u"Active", 0);  // the editor loads it all the same
    (void)registry::writeDword(lm, key, u"Visible", 1);
    MainFrame& frame = start(Mode::RegistryEditor);
    ASSERT_EQ(frame.roots().size(), 1u);
    EXPECT_EQ(frame.roots().front().record.type, kRegistryRootType);
    EXPECT_EQ(ui::getClassName(frame.window()), u"ZAVRO_REGISTRY_CLASS");
    const auto style = static_cast<std::uint32_t>(ui::getWindowLong(frame.listWindow(), ui::wl::Style));
    EXPECT_EQ(style & lv::style::TypeMask, lv::style::Report);
    EXPECT_EQ(frame.secondToolbar(), ui::kNoWindow);
}

}  // namespace
}  // namespace zavro::explorer
