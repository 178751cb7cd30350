/*
 * Tests of the Find sheet opened from the main window, run over a small tree in My Documents.
 * SetUp writes four files at the top (one of them in UTF-16 with a byte-order mark), a Sub folder
 * holding one file, and a Many folder holding 40 logs. inSheet queues the test body to run once
 * the modal sheet is idle, then runs the Find command. Helpers switch pages, press buttons by
 * sending click notifications, run searches and read sorted hit columns. Besides search results,
 * the tests check the settings and history the sheet saves under LocalMachine, and how closing or
 * stopping interacts with a running walk. A last test covers nearestExistingFolder on its own.
 */
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AppDescriptor.h"
#include "ExplorerIds.h"
#include "FindIds.h"
#include "FindSheet.h"
#include "FrameFixture.h"
#include "MainFrame.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "testing/TestDevice.h"

// The Find sheet as a user meets it from the main window: a small tree in My Documents searched
// by name, by text and by size, stopped, closed while it runs, and a hit tapped.
namespace zavro::explorer {
namespace {

namespace lv = ui::listview;
namespace ctl = findui::ctl;
using testing::TestDevice;

// Where the sheet stores its filter, search folder, text and size settings.
constexpr WStringView kSettingsKey = u"Software\\ZAVRO\\Explorer\\FindFile";

// Encodes each UTF-16 unit low byte first, so that after the FF FE mark the file reads as
// little-endian UTF-16.
std::string utf16le(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

class FindDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto docs = device.store() / "My Documents";
        TestDevice::writeHostFile(docs / "Document.txt", "the cat sat on the mat");
        TestDevice::writeHostFile(docs / "notes.txt", "a bobcat. nothing else");
        // A UTF-16 file in which "cat" is followed by "!". It tests content search outside 8-bit
        // text.
        TestDevice::writeHostFile(docs / "wide.dat", "\xFF\xFE" + utf16le(u"Мой кот: cat!"));
        TestDevice::writeHostFile(docs / "big.bin", std::string(3000, 'x'));
        TestDevice::writeHostFile(docs / "Sub" / "deep.txt", "deep");
        // Forty files, so a walk stopped part way through yields fewer than 40 hits.
        for (int index = 0; index < 40; ++index)
            TestDevice::writeHostFile(docs / "Many" / ("file" + std::to_string(index) + ".log"),
                                      "log");
    }
    // Removes any frame, sheet or box left behind, so the next test starts with an empty screen.
    void TearDown() override {
        for (ui::WindowHandle window : ui::topLevelWindows())
            ui::destroyWindow(window);
    }

    MainFrame& start(WString path = u"\\My Documents") {
        const ui::WindowHandle window =
            MainFrame::create(descriptorFor(Mode::Explorer), std::move(path));
        EXPECT_NE(window, ui::kNoWindow);
        driver.waitForIdle();
        return *MainFrame::of(window);
    }

    // Runs the Find command with `body` working in the open sheet; the sheet is cancelled
    // afterwards unless the body closes it.
    void inSheet(MainFrame& frame, const std::function<void(ui::WindowHandle sheet)>& body,
                 bool bodyCloses = false) {
        // The body must run inside the sheet's modal loop, so it is queued for idle before the
        // command blocks. "ran" shows that it actually got a turn.
        bool ran = false;
        ui::whenIdle([&] {
            ran = true;
            const ui::WindowHandle sheet = ui::getActiveWindow();
            body(sheet);
            if (!bodyCloses)
                ui::sendMessage(sheet, ui::psm::PressButton, ui::psbtn::Cancel);
        });
        frame.runCommand(command::Find);
        driver.waitForIdle();
        EXPECT_TRUE(ran);
    }

    // Makes the page current and repaints before asking for its window, so controls on a page not
    // yet shown exist.
    static ui::WindowHandle page(ui::WindowHandle sheet, int index) {
        ui::sendMessage(sheet, ui::psm::SetCurSel, static_cast<ui::WParam>(index));
        ui::updateWindow(sheet);
        return static_cast<ui::WindowHandle>(ui::sendMessage(sheet, ui::psm::GetCurrentPageHwnd));
    }

    // Mimics a button click: the id goes in the low word, the Clicked notification in the high
    // word, and the control's window in lParam.
    static void click(ui::WindowHandle dialog, int id) {
        ui::sendMessage(dialog, ui::msg::Command,
                        static_cast<ui::WParam>(id) | ui::button::notify::Clicked << 16,
                        static_cast<ui::LParam>(ui::getDialogItem(dialog, id)));
    }

    static void search(ui::WindowHandle sheet, WStringView filter) {
        const ui::WindowHandle search = page(sheet, 0);
        ui::setDialogItemText(search, ctl::Filter, filter);
        click(search, ctl::Find);
    }

    // The hits' texts of a column.
    static std::vector<WString> hits(ui::WindowHandle sheet, int column = 0) {
        std::vector<WString> texts =
            columnTexts(ui::getDialogItem(page(sheet, 0), ctl::Results), column);
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    // Builds the status line the sheet shows after a search, with the count first. For 40 hits it
    // begins with "40".
    static WString foundText(std::size_t count) {
        const std::string digits = std::to_string(count);
        return WString(digits.begin(), digits.end()) + u" файлов найдено.";
    }

    static WString status(ui::WindowHandle sheet) {
        return ui::getDialogItemText(page(sheet, 0), ctl::Status);
    }

    TestDevice device;
    ui::TestDriver driver;
};

TEST_F(FindDialogTest, NamePatternsSearchTheTreeOfTheCurrentFolder) {
    MainFrame& frame = start();
    struct Case {
        WStringView filter;
        std::vector<WString> names;
        std::vector<WString> folders;
    };
    // Each case runs in the same sheet, one after another. Folder names are compared only where a
    // case lists them.
    const Case cases[] = {
        {u"*.txt",
         {u"Document.txt", u"deep.txt", u"notes.txt"},
         {u"\\My Documents", u"\\My Documents", u"\\My Documents\\Sub"}},
        // A part without wildcards is looked for inside names, folders included.
        {u"doc", {u"Document.txt"}, {u"\\My Documents"}},
        {u";;*.TXT;", {u"Document.txt", u"deep.txt", u"notes.txt"}, {}},
        {u"su;*.bin", {u"Sub", u"big.bin"}, {}},
    };
    inSheet(frame, [&](ui::WindowHandle sheet) {
        EXPECT_EQ(ui::getDialogItemText(page(sheet, 0), ctl::FolderBar), u"\\My Documents");
        for (const Case& c : cases) {
            search(sheet, c.filter);
            EXPECT_EQ(hits(sheet), c.names) << testing::utf8(c.filter);
            if (!c.folders.empty()) {
                EXPECT_EQ(hits(sheet, 1), c.folders) << testing::utf8(c.filter);
            }
            EXPECT_EQ(status(sheet), foundText(c.names.size()));
        }
        search(sheet, u"*.txt");
        keepScreenshot("find-search");
    });
    // Enter in the filter box searches too; the sheet's own loop takes the key.
    inSheet(
        frame,
        [&](ui::WindowHandle sheet) {
            const ui::WindowHandle filter = ui::getDialogItem(page(sheet, 0), ctl::Filter);
            ui::setWindowText(filter, u"deep");
            ui::setFocus(filter);
            driver.key(ui::vk::Return);
            // The search starts from the key, so the hits are checked on a later idle, still
            // inside the sheet's loop.
            ui::whenIdle([sheet] {
                EXPECT_EQ(hits(sheet), std::vector<WString>{u"deep.txt"});
                ui::sendMessage(sheet, ui::psm::PressButton, ui::psbtn::Cancel);
            });
        },
        true);
    // The filter and the history were stored; the history keeps the newest first, once.
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine, kSettingsKey, u"Filter"),
              WString(u"deep"));
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine, kSettingsKey, u"SearchPath"),
              WString(u"\\My Documents"));
    const WString searches = u"Software\\ZAVRO\\Explorer\\FileSearches";
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine, searches, u"0"),
              WString(u"deep"));
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine, searches, u"1"),
              WString(u"*.txt"));
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine, searches, u"2"),
              WString(u"su;*.bin"));
}

TEST_F(FindDialogTest, TheTextDialogSearchesContentsIn8BitAndUtf16AsWholeWords) {
    MainFrame& frame = start();
    inSheet(frame, [&](ui::WindowHandle sheet) {
        const ui::WindowHandle searchPage = page(sheet, 0);
        ui::setDialogItemText(searchPage, ctl::Filter, u"*.*");
        // The search ignores case, so "CAT" matches lower-case text. "bobcat." in notes.txt
        // matches only when whole words are off.
        for (bool wholeWords : {false, true}) {
            // The text dialog is modal: it is filled from inside its own loop.
            ui::whenIdle([wholeWords] {
                const ui::WindowHandle dialog = ui::getActiveWindow();
                ui::setDialogItemText(dialog, ctl::Text, u"CAT");
                ui::checkDialogButton(dialog, ctl::WholeWords,
                                      wholeWords ? ui::button::kChecked : ui::button::kUnchecked);
                if (wholeWords)
                    keepScreenshot("find-text");
                click(dialog, ui::id::Ok);
            });
            click(searchPage, ctl::FindText);
            const std::vector<WString> expected =
                wholeWords ? std::vector<WString>{u"Document.txt", u"wide.dat"}
                           : std::vector<WString>{u"Document.txt", u"notes.txt", u"wide.dat"};
            EXPECT_EQ(hits(sheet), expected) << wholeWords;
        }
    });
    // The text and the last setting of whole words are saved.
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine, kSettingsKey, u"SearchText"),
              WString(u"CAT"));
    EXPECT_EQ(registry::readDword(registry::RootKey::LocalMachine, kSettingsKey, u"WholeWords"),
              1u);
}

TEST_F(FindDialogTest, TheAdvancedPageTestsSizesAndMakesNumbersPositive) {
    MainFrame& frame = start();
    inSheet(frame, [&](ui::WindowHandle sheet) {
        ui::setDialogItemText(page(sheet, 0), ctl::Filter, u"*.*");
        const ui::WindowHandle advanced = page(sheet, 1);
        keepScreenshot("find-advanced");
        ui::checkDialogButton(advanced, ctl::Size, ui::button::kChecked);
        // The negative count is later shown as 2.
        ui::setDialogItemText(advanced, ctl::SizeCount, u"-2");
        ui::sendDialogItemMessage(advanced, ctl::SizeOperator, 0x014E /* set selection */, 0);
        ui::sendDialogItemMessage(advanced, ctl::SizeUnit, 0x014E, 1);
        click(advanced, ctl::AdvancedFind);
        EXPECT_EQ(ui::getDialogItemText(advanced, ctl::SizeCount), u"2");
        // Below 2 kB: everything but the 3000-byte file and the folders.
        const std::vector<WString> found = hits(sheet);
        EXPECT_EQ(std::count(found.begin(), found.end(), u"big.bin"), 0);
        EXPECT_EQ(std::count(found.begin(), found.end(), u"Sub"), 0);
        EXPECT_EQ(std::count(found.begin(), found.end(), u"Document.txt"), 1);
        // A field that holds no number keeps the value it had.
        ui::setDialogItemText(advanced, ctl::SizeCount, u"много");
        click(advanced, ctl::AdvancedFind);
        EXPECT_EQ(ui::getDialogItemText(advanced, ctl::SizeCount), u"2");
        EXPECT_EQ(hits(sheet), found);

        // Switching the date range on switches "modified within" off.
        click(advanced, ctl::Within);
        ui::checkDialogButton(advanced, ctl::Within, ui::button::kChecked);
        ui::checkDialogButton(advanced, ctl::DateRange, ui::button::kChecked);
        click(advanced, ctl::DateRange);
        EXPECT_EQ(ui::isDialogButtonChecked(advanced, ctl::Within), ui::button::kUnchecked);
    });
    // What the first size operator is stored as, together with the positive count.
    EXPECT_EQ(registry::readDword(registry::RootKey::LocalMachine, kSettingsKey, u"SizeOperand"),
              0xFFFFFFFFu);
    EXPECT_EQ(registry::readDword(registry::RootKey::LocalMachine, kSettingsKey, u"FileSize"), 2u);
}

TEST_F(FindDialogTest, StopAndClosingDuringASearchEndTheWalkFirst) {
    MainFrame& frame = start();
    inSheet(
        frame,
        [&](ui::WindowHandle sheet) {
            const ui::WindowHandle searchPage = page(sheet, 0);
            // Stop is pressed while the walk lets the window's messages through.
            ui::postMessage(searchPage, ui::msg::Command,
                            static_cast<ui::WParam>(ctl::Find) | ui::button::notify::Clicked << 16);
            search(sheet, u"*.log");
            EXPECT_LT(hits(sheet).size(), 40u);
            // Once stopped, the button is back to its Find label.
            EXPECT_EQ(ui::getDialogItemText(searchPage, ctl::Find), u"Найти");
            search(sheet, u"*.log");
            EXPECT_EQ(hits(sheet).size(), 40u);
            EXPECT_EQ(status(sheet), foundText(40));

            // Cancelled during the walk: the sheet stays until the walk has unwound, then goes.
            ui::postMessage(sheet, ui::psm::PressButton, ui::psbtn::Cancel);
            search(sheet, u"*.log");
            EXPECT_TRUE(ui::isWindow(searchPage));
        },
        true);
    EXPECT_TRUE(ui::isWindow(frame.window()));
    // The frame survives the cancelled sheet and is no longer marked busy.
    EXPECT_FALSE(frame.isBusy());
}

TEST_F(FindDialogTest, InLandscapeEveryButtonStaysOnItsPage) {
    MainFrame& frame = start();
    // Turns the screen to landscape before the sheet opens, so the sheet lays itself out for that
    // shape.
    driver.rotate();
    driver.waitForIdle();
    inSheet(frame, [&](ui::WindowHandle sheet) {
        search(sheet, u"*.*");
        struct Case {
            int page;
            int button;
        };
        for (const Case c : {Case{0, ctl::Find},
                             {0, ctl::FindText},
                             {0, ctl::ShowInPanel},
                             {1, ctl::AdvancedFind}}) {
            const ui::WindowHandle shown = page(sheet, c.page);
            const ui::Rect area = ui::windowRect(shown);
            const ui::Rect button = ui::windowRect(ui::getDialogItem(shown, c.button));
            EXPECT_GE(button.top, area.top) << c.button;
            EXPECT_LE(button.bottom, area.bottom) << c.button;
        }
        const ui::WindowHandle list = ui::getDialogItem(page(sheet, 0), ctl::Results);
        // The results list must still have room for at least one row.
        EXPECT_GT(ui::sendMessage(list, lv::msg::GetCountPerPage), 0);
        keepScreenshot("find-search-landscape");
    });
}

TEST_F(FindDialogTest, TheMainWindowClosedDuringASearchGoesOnlyAfterTheSheet) {
    MainFrame& frame = start();
    const ui::WindowHandle window = frame.window();
    inSheet(frame, [&](ui::WindowHandle sheet) {
        // The close request is handled during the walk, but the window stays until the walk ends
        // and the sheet is cancelled.
        ui::postMessage(window, ui::msg::Close);
        search(sheet, u"*.log");
        EXPECT_TRUE(ui::isWindow(window));
        EXPECT_EQ(hits(sheet).size(), 40u);
    });
    driver.waitForIdle();
    EXPECT_FALSE(ui::isWindow(window));
}

TEST_F(FindDialogTest, TappingAHitOpensItInTheMainWindow) {
    struct Case {
        WStringView filter;
        WStringView path;
    };
    // A file hit opens the folder that holds it. A folder hit, here Sub found by "sub", opens that
    // folder itself.
    const Case cases[] = {{u"deep", u"\\My Documents\\Sub"}, {u"sub", u"\\My Documents\\Sub"}};
    MainFrame& frame = start(u"\\");
    for (const Case& c : cases) {
        ASSERT_TRUE(frame.openPath(u"\\My Documents"));
        inSheet(
            frame,
            [&](ui::WindowHandle sheet) {
                search(sheet, c.filter);
                const ui::WindowHandle list = ui::getDialogItem(page(sheet, 0), ctl::Results);
                // The first field says which rectangle to return, here the bounds of row 0.
                ui::Rect rect{lv::lvir::Bounds, 0, 0, 0};
                ui::sendMessage(list, lv::msg::GetItemRect, 0, reinterpret_cast<ui::LParam>(&rect));
                // Taps 20 pixels into the row, halfway down.
                driver.tap(list, {rect.left + 20, (rect.top + rect.bottom) / 2});
                // Moves the clock on and pumps the queue, so the tap's handling runs and the sheet
                // closes.
                driver.advanceTime(600);
                ui::pumpPendingMessages();
            },
            true);
        EXPECT_EQ(frame.currentPath(), c.path) << testing::utf8(c.filter);
    }
}

TEST(FindStartTest, TheNearestExistingFolderOfAPath) {
    TestDevice device;
    TestDevice::writeHostFile(device.store() / "My Documents" / "Sub" / "a.txt", "a");
    struct Case {
        WStringView path;
        WStringView folder;
    };
    // Trailing parts that do not exist are dropped, and so is a part under a file. The root is
    // returned when nothing else exists, as well as for the root itself and for an empty path.
    const Case cases[] = {
        {u"\\My Documents\\Sub", u"\\My Documents\\Sub"},
        {u"\\My Documents\\Sub\\gone\\deeper", u"\\My Documents\\Sub"},
        {u"\\My Documents\\Sub\\a.txt\\inside", u"\\My Documents\\Sub"},
        {u"\\nothing\\here", u"\\"},
        {u"\\", u"\\"},
        {u"", u"\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestExistingFolder(c.path), c.folder) << testing::utf8(c.path);
}

}  // namespace
}  // namespace zavro::explorer
