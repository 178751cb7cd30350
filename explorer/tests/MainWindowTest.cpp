/*
 * Tests MainFrame end to end on the headless window system, driven through FrameFixture's start,
 * tapRow, close and TestDriver: opening folders and archives, rotating, changing options, closing
 * and restarting. SetUp puts a visible notes.txt and a hidden .secret into the device's Temp
 * folder. Tests that need the archive module copy its library into the install folder and call
 * registerInstalledModules before the frame starts. Modal dialogs are answered by ui::whenIdle
 * callbacks queued before the command that opens them. Settings written by one frame are read by
 * the next frame in the same test, which the restart tests rely on.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppDescriptor.h"
#include "CommandLine.h"
#include "ExplorerIds.h"
#include "FrameFixture.h"
#include "MainFrame.h"
#include "core/InstalledModules.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "testing/RunProgram.h"
#include "testing/TestDevice.h"

// The main window as a user meets it: started on a device, tapped, turned, closed and started
// again, on the headless window system.
namespace zavro::explorer {
namespace {

namespace lv = ui::listview;
class MainWindowTest : public FrameFixture {
protected:
    void SetUp() override {
        // The list shows this file as notes, without its extension, and the default filter hides
        // .secret.
        TestDevice::writeHostFile(device.store() / "Temp" / "notes.txt", "notes");
        TestDevice::writeHostFile(device.store() / "Temp" / ".secret", "hidden");
    }
};

TEST_F(MainWindowTest, AFreshDeviceOpensAtItsRootAndATapOpensAFolder) {
    MainFrame& frame = start();
    // On a fresh device both the current path and the window title are the root.
    EXPECT_EQ(frame.currentPath(), u"\\");
    EXPECT_EQ(ui::getWindowText(frame.window()), u"\\");
    keepScreenshot("explorer-portrait");
    tapRow(frame, u"Temp");
    EXPECT_EQ(frame.currentPath(), u"\\Temp");
    EXPECT_GE(rowOf(frame, u"notes"), 0);
}

// The archive module as installed: its library in \Windows, registered on the device's first run.
TEST_F(MainWindowTest, AZipFileOpensAsAFolderOfItsEntries) {
    std::filesystem::copy_file(std::filesystem::path(ZAVRO_INSTALL_DIR) / "ArchiveFolders.dll",
                               device.install() / "ArchiveFolders.dll");
    core::registerInstalledModules();
    const std::filesystem::path work = device.temp() / "work";
    TestDevice::writeHostFile(work / "a" / "b" / "c.txt", "c");
    TestDevice::writeHostFile(work / "a" / "d.txt", "dd");
    TestDevice::writeHostFile(work / "top.txt", "top");
    // The archive is built by the system zip, run through python3 in the work folder. It holds
    // a/b/c.txt, a/d.txt and top.txt, and zip's exit code is passed back.
    const auto made = testing::runProgram(
        "/usr/bin/python3",
        {"-c",
         "import subprocess, sys; sys.exit(subprocess.run(['zip', '-qr', sys.argv[2], 'a', "
         "'top.txt'], cwd=sys.argv[1]).returncode)",
         work.string(), (device.store() / "Temp" / "a.zip").string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    // The list names the archive a, and tapping it opens it as a folder. The second tap on a
    // enters the folder inside it.
    tapRow(frame, u"a");
    EXPECT_EQ(frame.currentPath(), u"\\Temp\\a.zip");
    EXPECT_EQ(listNames(frame), (std::vector<WString>{u"..", u"a", u"top"}));
    tapRow(frame, u"a");
    EXPECT_EQ(frame.currentPath(), u"\\Temp\\a.zip\\a");
    EXPECT_EQ(listNames(frame), (std::vector<WString>{u"..", u"b", u"d"}));
    keepScreenshot("explorer-zip");
    tapRow(frame, u"..");
    EXPECT_EQ(frame.currentPath(), u"\\Temp\\a.zip");
    close(frame);

    // Given on the command line, a folder inside the archive opens itself.
    EXPECT_EQ(classifyArgument(u"\\Temp\\a.zip\\a\\b"), ArgumentKind::Folder);
    // A file inside an archive is not classed as a folder.
    EXPECT_EQ(classifyArgument(u"\\Temp\\a.zip\\top.txt"), ArgumentKind::OtherFile);
    MainFrame& inside = start(Mode::Explorer, u"\\Temp\\a.zip\\a\\b");
    EXPECT_EQ(inside.currentPath(), u"\\Temp\\a.zip\\a\\b");
    EXPECT_EQ(listNames(inside), (std::vector<WString>{u"..", u"c"}));
}

// A document opened from an archive in the list and changed by its program goes back into the
// archive when the explorer closes and the user agrees. (Before the tests that leave the
// process's archive module disabled.)
TEST_F(MainWindowTest, ADocumentChangedFromAnArchiveGoesBackWhenTheExplorerCloses) {
    std::filesystem::copy_file(std::filesystem::path(ZAVRO_INSTALL_DIR) / "ArchiveFolders.dll",
                               device.install() / "ArchiveFolders.dll");
    core::registerInstalledModules();
    // The device's program for .txt files adds to the file it is given.
    const auto editor = device.install() / "editor.exe";
    // The script turns the backslashes of its argument into slashes and appends " edited" to that
    // file under the device store.
    TestDevice::writeHostFile(editor, "#!/bin/sh\np=$(printf '%s' \"$1\" | tr '\\\\' '/')\n"
                                      "printf ' edited' >> '" +
                                          device.store().string() + "'\"$p\"\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    // .txt is mapped to txtfile, whose Open command runs the script with the file as its argument.
    ASSERT_TRUE(registry::writeString(registry::RootKey::ClassesRoot, u".txt", {}, u"txtfile").ok());
    ASSERT_TRUE(registry::writeString(registry::RootKey::ClassesRoot,
                                      u"txtfile\\Shell\\Open\\Command", {}, u"editor.exe %1")
                    .ok());
    // The entry is older than any edit.
    const std::filesystem::path work = device.temp() / "docs";
    TestDevice::writeHostFile(work / "notes" / "note.txt", "draft");
    std::filesystem::last_write_time(work / "notes" / "note.txt",
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(48));
    const auto archive = device.store() / "Temp" / "docs.zip";
    const auto made = testing::runProgram(
        "/usr/bin/python3",
        {"-c",
         "import subprocess, sys; sys.exit(subprocess.run(['zip', '-qX', sys.argv[2], "
         "'notes/note.txt'], cwd=sys.argv[1]).returncode)",
         work.string(), archive.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    MainFrame& frame = start(Mode::Explorer, u"\\Temp\\docs.zip\\notes");
    tapRow(frame, u"note");
    driver.waitForIdle();
    // The opened copy is extracted beside the archive under $ZZipTmp$, keeping its path inside the
    // archive.
    const auto opened = device.store() / "Temp" / "$ZZipTmp$" / "notes" / "note.txt";
    // The editor runs as a separate process, so the copy is polled up to 500 times at 10 ms, about
    // five seconds.
    for (int wait = 0; wait < 500 && TestDevice::readHostFile(opened) != "draft edited"; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(TestDevice::readHostFile(opened), "draft edited");

    std::string question;
    const ui::WindowHandle window = frame.window();
    // While the frame closes, the first top-level window other than the frame is taken as the
    // question box. Its title is kept and it is answered Yes.
    ui::whenIdle([&] {
        const ui::WindowHandle box = ui::topLevelWindows().front();
        if (box == window)
            return;
        question = testing::utf8(ui::getWindowText(box));
        ui::endDialog(box, ui::id::Yes);
    });
    close(frame);
    EXPECT_EQ(question, "Обновление ZIP-документов");
    // unzip -p writes the entry's content to standard output, which shows the edit went back into
    // the archive.
    const auto inside = testing::runProgram("/usr/bin/unzip", {"-p", archive.string()});
    EXPECT_EQ(inside.out, "draft edited");
    EXPECT_FALSE(std::filesystem::exists(opened));
}

// Every page a root's provider has joins the options once.
TEST_F(MainWindowTest, TheArchiveModulesPagesJoinTheOptions) {
    std::filesystem::copy_file(std::filesystem::path(ZAVRO_INSTALL_DIR) / "ArchiveFolders.dll",
                               device.install() / "ArchiveFolders.dll");
    core::registerInstalledModules();
    MainFrame& frame = start();
    std::vector<WString> titles;
    ui::whenIdle([&] {
        const ui::WindowHandle sheet = ui::getActiveWindow();
        // The sheet is modal, so its titles are read from its tab control inside the idle
        // callback, and Cancel then ends it.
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
            titles.emplace_back(text);
        }
        ui::sendMessage(sheet, ui::psm::PressButton, ui::psbtn::Cancel);
    });
    frame.showOptions();
    // The device and network roots share the provider; its pages come once, in root order.
    ASSERT_EQ(titles.size(), 8u);
    EXPECT_EQ(titles[5], u"ZIP Сжатие ");
    EXPECT_EQ(titles[6], u"ZIP Извлечение");
    EXPECT_EQ(titles[7], u"Корзина");
}

TEST_F(MainWindowTest, ARestartOpensTheLastFolderUnlessItShouldNotBeRemembered) {
    MainFrame& first = start();
    ASSERT_TRUE(first.openPath(u"\\Temp"));
    close(first);
    MainFrame& second = start();
    // The first frame's close stored \Temp, so the second starts there without a path argument.
    EXPECT_EQ(second.currentPath(), u"\\Temp");
    close(second);

    (void)registry::writeDword(registry::RootKey::LocalMachine,
                               u"Software\\ZAVRO\\Explorer\\Options", u"RememberPath", 0);
    MainFrame& third = start();
    // With RememberPath 0 the start is \My Documents, not the stored \Temp nor the root a fresh
    // device gives.
    EXPECT_EQ(third.currentPath(), u"\\My Documents");
}

TEST_F(MainWindowTest, TheDesktopsCloseButtonWritesTheSettingsBack) {
    MainFrame& frame = start();
    const ui::WindowHandle window = frame.window();
    ASSERT_TRUE(frame.openPath(u"\\Temp"));
    // Closing from the desktop takes a different route than the Exit command, yet the open folder
    // is still written to OpenFolder.
    driver.closeFromDesktop();
    EXPECT_FALSE(ui::isWindow(window));
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine,
                                   u"Software\\ZAVRO\\Explorer\\Options", u"OpenFolder"),
              WString(u"\\Temp"));
}

TEST_F(MainWindowTest, AFileArgumentOpensItsFolderWithTheFileSelected) {
    // The third argument names a file in the folder to select once the list is filled.
    const ui::WindowHandle window =
        MainFrame::create(descriptorFor(Mode::Explorer), u"\\Temp", u"notes.txt");
    driver.waitForIdle();
    MainFrame& frame = *MainFrame::of(window);
    EXPECT_EQ(frame.currentPath(), u"\\Temp");
    // Searching from −1 for the Selected state gives the first selected row.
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
    // The drag starts at the gap's vertical middle. Moving it 120 pixels down enlarges the tree's
    // share past 0.6.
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
    // Turning back restores the portrait group's fraction and its stacked split.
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
    // The new filter takes effect at once and shows the hidden file.
    EXPECT_GE(rowOf(frame, u".secret"), 0);
    close(frame);

    // The restart opens the remembered \Temp, so .secret is looked for there.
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
    // The filter and the confirmation are set away from their defaults, so the reset below visibly
    // changes one and not the other.
    frame.applyOptions(options, FileFilter{0, 1}, confirm, false);
    driver.waitForIdle();
    // The sheet is modal: its reset command is chosen from inside its loop.
    ui::whenIdle(
        [] { ui::sendMessage(ui::getActiveWindow(), ui::msg::Command, strings::ResetDefaults); });
    frame.showOptions();
    driver.waitForIdle();
    // The frame is still in portrait, so the portrait defaults are the expected ones.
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
                // A page counts as shown only once selecting it gives it a window.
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
        // Each pass ends with a rotation, so the second pass runs in landscape.
        driver.rotate();
    }
}

TEST_F(MainWindowTest, ClosingWhileACommandRunsWaitsForItsEnd) {
    MainFrame& frame = start();
    const ui::WindowHandle window = frame.window();
    {
        // While busy is held, the close message, the key press and the rotation have no effect:
        // the window stays and the orientation remains portrait. Once busy is released, the
        // pending close runs.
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
        // The error message the failed start shows is answered with Ok, so create can return.
        for (ui::WindowHandle window : ui::topLevelWindows())
            ui::sendMessage(window, ui::msg::Command, ui::id::Ok);
    });
    EXPECT_EQ(MainFrame::create(descriptorFor(Mode::RegistryEditor), {}), ui::kNoWindow);
    driver.waitForIdle();
    // No window of the registry editor's class is left behind.
    EXPECT_EQ(ui::findWindow(u"ZAVRO_REGISTRY_CLASS"), ui::kNoWindow);
}

TEST_F(MainWindowTest, RegistryEditorModeShowsTheRegistryRootInDetails) {
    (void)fs::MountTable::addMount(
        {u"\\Program Files\\Tests", ZAVRO_TEST_MODULE_DIR, false, false, false});
    const WString key = u"Software\\Zavro\\Explorer\\Modules\\My Registry";
    const auto lm = registry::RootKey::LocalMachine;
    (void)registry::writeString(lm, key, u"Library",
                                u"\\Program Files\\Tests\\core_test_module_registry.so");
    (void)registry::writeDword(lm, key, u"PidlTypeMask", kRegistryRootType);
    (void)registry::writeDword(lm, key, u"Active", 0);  // the editor loads it all the same
    (void)registry::writeDword(lm, key, u"Visible", 1);
    MainFrame& frame = start(Mode::RegistryEditor);
    // Only the registry root is loaded in this mode.
    ASSERT_EQ(frame.roots().size(), 1u);
    EXPECT_EQ(frame.roots().front().record.type, kRegistryRootType);
    EXPECT_EQ(ui::getClassName(frame.window()), u"ZAVRO_REGISTRY_CLASS");
    const auto style =
        static_cast<std::uint32_t>(ui::getWindowLong(frame.listWindow(), ui::wl::Style));
    // The list starts in report style, and this mode has no second toolbar.
    EXPECT_EQ(style & lv::style::TypeMask, lv::style::Report);
    EXPECT_EQ(frame.secondToolbar(), ui::kNoWindow);
}

}  // namespace
}  // namespace zavro::explorer
