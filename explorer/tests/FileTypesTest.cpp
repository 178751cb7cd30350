/*
 * End-to-end tests of what tapping a file in the main window starts: an association, the desktop
 * opener, the viewer, or a refusal. SetUp replaces the viewer, the editor and xdg-open with
 * recorders. xdg-open is placed first on PATH, so opens handed to the desktop are recorded too.
 * The txt and png associations point at the viewer, and html has none. Each test drives the frame,
 * then calls recorded(), which waits for a recorder's output, returns it and deletes it, so the
 * next call sees only a new run.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "FileTypeDialogs.h"
#include "FrameFixture.h"
#include "core/InstalledModules.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageQueue.h"

namespace zavro::explorer {
namespace {

using registry::RootKey;

// A device whose viewer, editor and desktop opener are scripts that write down their
// arguments, with the viewer associated with text files and pictures.
class FileTypesTest : public FrameFixture {
protected:
    void SetUp() override {
        // getenv may return null, which is kept as an empty string so TearDown can restore PATH.
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        const auto bin = device.hostFolder("bin");
        writeRecorder(bin / "xdg-open", "desktop");
        // With the recorder's folder ahead of the saved PATH, a desktop open runs the recorder
        // instead of a real xdg-open.
        setenv("PATH", (bin.string() + ":" + m_savedPath).c_str(), 1);
        writeRecorder(device.install() / "QuickView.exe", "viewer");
        writeRecorder(device.install() / "Editor.exe", "editor");
        // A Start Menu shortcut to the editor, written in the device's shortcut text format.
        TestDevice::writeHostFile(
            device.store() / "Windows" / "Start Menu" / "Programs" / "Editor.lnk",
            "21#\"\\Windows\\Editor.exe\"");
        // A program placed in \Temp, which ADownloadedProgramIsNotRun expects never to run.
        writeRecorder(temp() / "download.exe", "download");
        for (const char* name : {"a b.txt", "pic.png", "page.html"})
            TestDevice::writeHostFile(temp() / name, "content");
        // The txt command names the viewer bare, so it must be looked up in \Windows. The png
        // command uses a quoted full path.
        associate(u"txt", u"QuickView.exe \"%1\"");
        associate(u"png", u"\"\\Windows\\QuickView.exe\" \"%1\"");
    }
    // The frame is torn down before PATH is restored, so that nothing still running sees the
    // changed PATH.
    void TearDown() override {
        FrameFixture::TearDown();
        setenv("PATH", m_savedPath.c_str(), 1);
    }

    // Points ".ext" at the class "extfile" and gives that class an Open command.
    static void associate(const WString& extension, WStringView command) {
        ASSERT_TRUE(
            registry::writeString(RootKey::ClassesRoot, u"." + extension, {}, extension + u"file")
                .ok());
        ASSERT_TRUE(registry::writeString(RootKey::ClassesRoot,
                                          extension + u"file\\Shell\\Open\\Command", {}, command)
                        .ok());
    }

    // The host folder behind the device's \Temp. The recorders' output goes instead to
    // device.temp(), which the device never lists.
    std::filesystem::path temp() const { return device.store() / "Temp"; }

    void writeRecorder(const std::filesystem::path& path, const std::string& name) {
        TestDevice::writeArgumentRecorder(path, device.temp() / (name + ".out"));
    }

    // What a recorder was started with so far (it is given a moment to run).
    std::string recorded(const std::string& name) {
        const auto out = device.temp() / (name + ".out");
        // Polls at most 200 times, advancing the driver clock by 10 ms and sleeping 10 ms each
        // time, so it waits about two seconds. A recorder that never ran yields the empty string
        // the tests compare against.
        for (int wait = 0; wait < 200 && !std::filesystem::exists(out); ++wait)
            driver.advanceTime(10), usleep(10000);
        // A short extra pause so a recorder that has only just created its file has finished
        // writing it.
        usleep(50000);
        const std::string text = TestDevice::readHostFile(out);
        // Removed so that a later call waits for a fresh start of the same recorder.
        std::filesystem::remove(out);
        return text;
    }

    // Each test opens \Temp with file extensions shown, then waits for the listing to settle
    // before tapping.
    MainFrame& startInTemp() {
        MainFrame& frame = start();
        // The list shows whole names, so the rows are found by them.
        Options options = frame.options();
        options.hideFileExt = 0;
        frame.applyOptions(options, frame.fileFilter(), frame.fileConfirm(), false);
        EXPECT_TRUE(frame.openPath(u"\\Temp"));
        driver.waitForIdle();
        return frame;
    }

    std::string m_savedPath;
};

TEST_F(FileTypesTest, TappedDocumentsOpenThroughTheirAssociationsOrTheDesktop) {
    MainFrame& frame = startInTemp();
    tapRow(frame, u"a b.txt");
    // Each argument the recorder received is written on its own line. The viewer sees the device
    // path, while the desktop opener below gets the host path.
    EXPECT_EQ(recorded("viewer"), "\\Temp\\a b.txt\n");
    tapRow(frame, u"pic.png");
    EXPECT_EQ(recorded("viewer"), "\\Temp\\pic.png\n");
    tapRow(frame, u"page.html");
    // html has no association, so the tap falls through to the desktop opener.
    EXPECT_EQ(recorded("desktop"), (temp() / "page.html").string() + "\n");
}

TEST_F(FileTypesTest, WithTapToViewATappedFileGoesToTheViewer) {
    MainFrame& frame = startInTemp();
    Options options = frame.options();
    // With tapAction 1, even a file the desktop would open goes straight to the viewer.
    options.tapAction = 1;
    frame.applyOptions(options, frame.fileFilter(), frame.fileConfirm(), false);
    tapRow(frame, u"page.html");
    EXPECT_EQ(recorded("viewer"), "\\Temp\\page.html\n");
    EXPECT_EQ(recorded("desktop"), "");
}

TEST_F(FileTypesTest, ADownloadedProgramIsNotRun) {
    MainFrame& frame = startInTemp();
    WString message;
    // The refusal message box is modal, so its text is read and OK is pressed from inside its
    // loop.
    ui::whenIdle([&] {
        const ui::WindowHandle box = ui::getActiveWindow();
        message = ui::getWindowText(box);
        keepScreenshot("explorer-program-refused");
        ui::sendMessage(box, ui::msg::Command, ui::id::Ok, 0);
    });
    tapRow(frame, u"download.exe");
    EXPECT_FALSE(message.empty());
    // The output file is checked directly, since recorded() would only wait for a file that is
    // never written.
    EXPECT_FALSE(std::filesystem::exists(device.temp() / "download.out"));
}

TEST_F(FileTypesTest, OpenWithAlwaysUseChangesWhatTheNextTapDoes) {
    MainFrame& frame = startInTemp();
    selectRows(frame, {u"page.html"});
    withDialog(frame, command::OpenWith, [&](ui::WindowHandle dialog) {
        namespace lb = ui::listbox;
        const ui::WindowHandle list = ui::getDialogItem(dialog, openwith::Programs);
        // A start index of -1 searches the whole list. The Open With list shows the program with
        // three leading blanks.
        const auto row = ui::sendMessage(list, lb::msg::FindString, static_cast<ui::WParam>(-1),
                                         reinterpret_cast<ui::LParam>(u"   Editor"));
        EXPECT_GE(row, 0);
        ui::sendMessage(list, lb::msg::SetCurSel, static_cast<ui::WParam>(row));
        ui::checkDialogButton(dialog, openwith::AlwaysUse, ui::button::kChecked);
        ui::updateWindow(dialog);
        keepScreenshot("explorer-open-with");
        click(dialog, ui::id::Ok);
    });
    EXPECT_EQ(recorded("editor"), "\\Temp\\page.html\n");
    // "Always use" made html an association, and the chosen program is remembered under the .html
    // key as a handler named after its list entry.
    EXPECT_EQ(registry::readString(RootKey::ClassesRoot, u".html", {}), WString(u"htmlfile"));
    EXPECT_EQ(registry::readString(RootKey::LocalMachine,
                                   u"Software\\Zavro\\Explorer\\OpenHandlers\\.html", u"Editor"),
              WString(u"\\Windows\\Editor.exe"));
    tapRow(frame, u"page.html");
    EXPECT_EQ(recorded("editor"), "\\Temp\\page.html\n");
    EXPECT_EQ(recorded("desktop"), "");
    // The remembered programs are the open-with entries.
    selectRows(frame, {u"page.html"});
    // The remembered handler becomes the first Open With command and runs the editor again.
    EXPECT_TRUE(frame.isCommandEnabled(command::FirstOpenWith));
    frame.runCommand(command::FirstOpenWith);
    EXPECT_EQ(recorded("editor"), "\\Temp\\page.html\n");
}

TEST_F(FileTypesTest, TheAlwaysUseBoxIsOffForProgramsAndFilesWithoutExtension) {
    TestDevice::writeHostFile(temp() / "README", "x");
    MainFrame& frame = startInTemp();
    // Neither a name without an extension nor an .exe may be tied to a program.
    for (WStringView name : {u"README", u"download.exe"}) {
        selectRows(frame, {name});
        withDialog(frame, command::OpenWith, [&](ui::WindowHandle dialog) {
            EXPECT_FALSE(ui::isEnabled(ui::getDialogItem(dialog, openwith::AlwaysUse)));
            click(dialog, ui::id::Cancel);
        });
    }
    // Nothing was remembered for a file without an extension.
    EXPECT_FALSE(
        registry::openKey(RootKey::LocalMachine, u"Software\\Zavro\\Explorer\\OpenHandlers\\.")
            .ok());
}

// The path contains a blank, so the quotes must keep it as one argument.
TEST_F(FileTypesTest, TheRunDialogStartsAProgramWithAnArgumentThatHasABlank) {
    MainFrame& frame = startInTemp();
    selectRows(frame, {u"a b.txt"});
    withDialog(frame, command::Run, [&](ui::WindowHandle dialog) {
        // Filled from the selected document's association.
        EXPECT_EQ(ui::getDialogItemText(dialog, rundlg::File), u"QuickView.exe");
        EXPECT_EQ(ui::getDialogItemText(dialog, rundlg::Folder), u"\\Windows");
        ui::setDialogItemText(dialog, rundlg::File, u"Editor.exe");
        ui::setDialogItemText(dialog, rundlg::Arguments, u"\"\\Temp\\a b.txt\" -x");
        ui::updateWindow(dialog);
        keepScreenshot("explorer-run");
        click(dialog, ui::id::Ok);
    });
    // The quoted path arrives as one argument, and -x as a second.
    EXPECT_EQ(recorded("editor"), "\\Temp\\a b.txt\n-x\n");
}

TEST_F(FileTypesTest, ShortcutsToFoldersOpenHereAndOthersAreFollowed) {
    // One shortcut points at a folder and one at a file.
    TestDevice::writeHostFile(temp() / "Docs.lnk", "15#\"\\My Documents\"");
    TestDevice::writeHostFile(temp() / "Text.lnk", "15#\"\\Temp\\a b.txt\"");
    MainFrame& frame = startInTemp();
    tapRow(frame, u"Text.lnk");
    EXPECT_EQ(recorded("viewer"), "\\Temp\\a b.txt\n");
    // A shortcut to a folder is not run; the window navigates into the folder.
    tapRow(frame, u"Docs.lnk");
    EXPECT_EQ(frame.currentPath(), u"\\My Documents");
}

TEST_F(FileTypesTest, WithTheInternalZipOffAZipFileOpensAsAPlainFile) {
    // The archive module is installed and registered, so that a zip would otherwise open as a
    // folder.
    std::filesystem::copy_file(std::filesystem::path(ZAVRO_INSTALL_DIR) / "ArchiveFolders.dll",
                               device.install() / "ArchiveFolders.dll");
    core::registerInstalledModules();
    TestDevice::writeHostFile(temp() / "pack.zip", "PK");
    // The option is set in one window and only checked in a second, so it must survive the window
    // closing.
    MainFrame& first = startInTemp();
    Options options = first.options();
    options.internalZip = 0;
    first.applyOptions(options, first.fileFilter(), first.fileConfirm(), false);
    close(first);
    // The window's closing ended the program's loop; the next start gets a fresh queue.
    ui::Message quit;
    // Drains the quit message and anything left behind by the first window.
    while (ui::peekMessage(quit)) {}
    MainFrame& second = startInTemp();
    tapRow(second, u"pack.zip");
    // With the internal zip off, the window stays in \Temp and the file goes to the desktop
    // opener.
    EXPECT_EQ(second.currentPath(), u"\\Temp");
    EXPECT_EQ(recorded("desktop"), (temp() / "pack.zip").string() + "\n");
}

}  // namespace
}  // namespace zavro::explorer
