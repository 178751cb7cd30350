#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "FindIds.h"
#include "FrameFixture.h"
#include "platform/ui/Beep.h"
#include "platform/ui/PropertyPage.h"

// Hits of the Find sheet shown in the main window's list: from several folders at once, with
// the commands that apply to items working on them, Paste refused, the results kept true to the
// disk, and the mode left when another folder opens.
namespace zavro::explorer {
namespace {

namespace lv = ui::listview;
namespace ctl = findui::ctl;

class SearchResultsTest : public FrameFixture {
protected:
    void SetUp() override {
        TestDevice::writeHostFile(docs() / "Document.txt", "document");
        TestDevice::writeHostFile(docs() / "notes.txt", "notes");
        TestDevice::writeHostFile(docs() / "picture.jpg", "jpg");
        TestDevice::writeHostFile(docs() / "Sub" / "deep.txt", "deep");
        TestDevice::writeHostFile(docs() / "Sub" / "Deeper" / "deepest.txt", "deepest");
        std::filesystem::create_directories(device.store() / "Target");
    }
    std::filesystem::path docs() const { return device.store() / "My Documents"; }

    // Searches the current folder's tree with the Find sheet and shows the hits in the panel.
    void showHits(MainFrame& frame, WStringView filter) {
        bool ran = false;
        ui::whenIdle([&] {
            ran = true;
            const ui::WindowHandle sheet = ui::getActiveWindow();
            const auto page =
                static_cast<ui::WindowHandle>(ui::sendMessage(sheet, ui::psm::GetCurrentPageHwnd));
            ui::setDialogItemText(page, ctl::Filter, filter);
            click(page, ctl::Find);
            EXPECT_TRUE(ui::isEnabled(ui::getDialogItem(page, ctl::ShowInPanel)));
            click(page, ctl::ShowInPanel);
        });
        frame.runCommand(command::Find);
        driver.waitForIdle();
        EXPECT_TRUE(ran);
    }

    // The texts of a column, sorted.
    static std::vector<WString> column(const MainFrame& frame, int subItem) {
        std::vector<WString> texts = columnTexts(frame.listWindow(), subItem);
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    // Renames a row in place as a user does: F2, the new name, Enter.
    void renameInPlace(const MainFrame& frame, WStringView row, WStringView name) {
        selectRows(frame, {row});
        ui::setFocus(frame.listWindow());
        driver.key(ui::vk::F2);
        const auto edit = static_cast<ui::WindowHandle>(
            ui::sendMessage(frame.listWindow(), lv::msg::GetEditControl));
        ASSERT_NE(edit, ui::kNoWindow);
        ui::setWindowText(edit, name);
        driver.key(ui::vk::Return);
        driver.waitForIdle();
    }

    void letTheTimerRun() { driver.advanceTime(timer::kRefreshMs + 100); }
};

const std::vector<WString> kTextHits{u"Document.txt", u"deep.txt", u"deepest.txt", u"notes.txt"};

TEST_F(SearchResultsTest, ShowInPanelPutsHitsFromEveryFolderInTheList) {
    MainFrame& frame = start(Mode::Explorer, u"\\My Documents");
    showHits(frame, u"*.txt");
    EXPECT_TRUE(frame.showsSearchResults());
    EXPECT_EQ(frame.currentPath(), u"\\My Documents");
    EXPECT_EQ(column(frame, 0), kTextHits);
    EXPECT_EQ(column(frame, 1),
              (std::vector<WString>{u"\\My Documents", u"\\My Documents", u"\\My Documents\\Sub",
                                    u"\\My Documents\\Sub\\Deeper"}));
    EXPECT_EQ(ui::getWindowText(frame.window()), u"Результаты поиска: \\My Documents");
    // The folder column is seen whatever view the folders had.
    EXPECT_EQ(ui::getWindowLong(frame.listWindow(), ui::wl::Style) & lv::style::TypeMask,
              lv::style::Report);
    ui::updateWindow(frame.window());
    keepScreenshot("explorer-search-results");

    // Turning the screen keeps the results and their columns.
    driver.rotate();
    driver.waitForIdle();
    EXPECT_TRUE(frame.showsSearchResults());
    EXPECT_EQ(column(frame, 0), kTextHits);
    EXPECT_EQ(column(frame, 1).back(), u"\\My Documents\\Sub\\Deeper");
    EXPECT_EQ(ui::getWindowLong(frame.listWindow(), ui::wl::Style) & lv::style::TypeMask,
              lv::style::Report);

    // A second search replaces the results.
    showHits(frame, u"*.jpg");
    EXPECT_EQ(column(frame, 0), std::vector<WString>{u"picture.jpg"});
}

TEST_F(SearchResultsTest, CopiedHitsPasteIntoAnotherFolderButNotIntoTheResults) {
    MainFrame& frame = start(Mode::Explorer, u"\\My Documents");
    showHits(frame, u"*.txt");
    // Nothing selected: no block of the folder searched, and nothing to paste.
    EXPECT_FALSE(frame.isCommandEnabled(command::Copy));
    selectRows(frame, {u"Document.txt", u"deepest.txt"});
    frame.runCommand(command::Copy);
    EXPECT_FALSE(frame.isCommandEnabled(command::Paste));
    EXPECT_FALSE(frame.isCommandEnabled(command::PasteShortcut));

    ASSERT_TRUE(frame.openPath(u"\\Target"));
    driver.waitForIdle();
    EXPECT_FALSE(frame.showsSearchResults());
    EXPECT_EQ(ui::getWindowText(frame.window()), u"\\Target");
    ASSERT_TRUE(frame.isCommandEnabled(command::Paste));
    frame.runCommand(command::Paste);
    driver.waitForIdle();
    EXPECT_TRUE(std::filesystem::exists(device.store() / "Target" / "Document.txt"));
    EXPECT_TRUE(std::filesystem::exists(device.store() / "Target" / "deepest.txt"));
    // The folder's own columns and view are back.
    EXPECT_GE(rowOf(frame, u"Document"), 0);
}

TEST_F(SearchResultsTest, DeletedAndRenamedHitsAreFollowedByTheList) {
    MainFrame& frame = start(Mode::Explorer, u"\\My Documents");
    frame.applyOptions(frame.options(), frame.fileFilter(), FileConfirm{0, 0, 0, 0}, false);
    showHits(frame, u"*.txt");

    // Deleted with the window's command: it leaves the list at once, the others stay.
    selectRows(frame, {u"deep.txt"});
    frame.runCommand(command::Delete);
    driver.waitForIdle();
    EXPECT_FALSE(std::filesystem::exists(docs() / "Sub" / "deep.txt"));
    EXPECT_EQ(column(frame, 0),
              (std::vector<WString>{u"Document.txt", u"deepest.txt", u"notes.txt"}));
    EXPECT_TRUE(frame.showsSearchResults());

    // Removed from a terminal, two folders down: the refresh timer takes it away.
    std::filesystem::remove(docs() / "Sub" / "Deeper" / "deepest.txt");
    letTheTimerRun();
    EXPECT_EQ(column(frame, 0), (std::vector<WString>{u"Document.txt", u"notes.txt"}));

    // Renamed in place: the refresh keeps it under its new name.
    renameInPlace(frame, u"notes.txt", u"renamed.txt");
    EXPECT_TRUE(std::filesystem::exists(docs() / "renamed.txt"));
    frame.runCommand(command::Refresh);
    driver.waitForIdle();
    EXPECT_EQ(column(frame, 0), (std::vector<WString>{u"Document.txt", u"renamed.txt"}));
    EXPECT_TRUE(frame.showsSearchResults());
}

TEST_F(SearchResultsTest, ARenameKeepsTheHitOfTheSameNameInAnotherFolder) {
    MainFrame& frame = start(Mode::Explorer, u"\\My Documents");
    showHits(frame, u"*.txt");
    renameInPlace(frame, u"deep.txt", u"notes.txt");
    EXPECT_TRUE(std::filesystem::exists(docs() / "Sub" / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(docs() / "notes.txt"));
    const std::vector<WString> expected{u"Document.txt", u"deepest.txt", u"notes.txt",
                                        u"notes.txt"};
    EXPECT_EQ(column(frame, 0), expected);
    frame.runCommand(command::Refresh);
    driver.waitForIdle();
    EXPECT_EQ(column(frame, 0), expected);
}

TEST_F(SearchResultsTest, AnotherFolderEndsTheModeAndBackReturnsToTheFolderSearched) {
    MainFrame& frame = start(Mode::Explorer, u"\\My Documents");
    showHits(frame, u"*.txt");
    // A found folder opens as a folder.
    showHits(frame, u"Sub");
    ASSERT_EQ(column(frame, 0), std::vector<WString>{u"Sub"});
    tapRow(frame, u"Sub");
    EXPECT_FALSE(frame.showsSearchResults());
    EXPECT_EQ(frame.currentPath(), u"\\My Documents\\Sub");
    EXPECT_GE(rowOf(frame, u"deep"), 0);
    EXPECT_TRUE(frame.isCommandEnabled(command::FirstColumn + 1));

    // Back opens the folder that was searched, as folders are what the history holds.
    frame.runCommand(command::Back);
    driver.waitForIdle();
    EXPECT_EQ(frame.currentPath(), u"\\My Documents");
    EXPECT_FALSE(frame.showsSearchResults());
    EXPECT_GE(rowOf(frame, u"picture"), 0);
}

}  // namespace
}  // namespace zavro::explorer
