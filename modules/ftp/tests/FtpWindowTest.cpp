// An FTP location in the explorer's window on a headless screen: browsed, copied down and up
// through the clipboard, against pyftpdlib.

#include "FrameFixture.h"
#include "FtpServers.h"
#include "core/FileOperationObject.h"
#include "core/InstalledModules.h"
#include "core/ItemPath.h"
#include "core/ObjectPtr.h"
#include "core/ShellTreeView.h"
#include "ftp/FtpLocationStore.h"
#include "ftp/FtpOptions.h"
#include "platform/text/Utf.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/TabControl.h"

namespace zavro::explorer {
namespace {

namespace fsys = std::filesystem;

// These mirror the location name and the connect and disconnect command IDs used by the folder
// tests.
constexpr WStringView kLocation = u"Сервер";
constexpr std::uint32_t kConnect = 30307;
constexpr std::uint32_t kDisconnect = 30308;
// This is passed as the wParam of the tree's SelectPath message in openLocation.
constexpr std::uint32_t kFtpType = 0x30;
// These are the control IDs of the three combo boxes on the FTP options page.
constexpr int kDownloadActionList = 30430;
constexpr int kIncompleteList = 30431;
constexpr int kTypeList = 30432;
// These are the controls of the search sheet's first page: pattern, start folder, result list,
// status text, the find button and the show-in-panel button.
constexpr int kSearchPattern = 30450;
constexpr int kSearchFolder = 30451;
constexpr int kSearchResults = 30452;
constexpr int kSearchStatus = 30453;
constexpr int kSearchFind = 30454;
constexpr int kShowInPanel = 30455;
// These controls make up the size condition on the search sheet's second page: a check box, an
// operator combo, a count and a unit combo.
constexpr int kSize = 30466;
constexpr int kSizeOperator = 30467;
constexpr int kSizeCount = 30468;
constexpr int kSizeUnit = 30469;

class FtpWindowTest : public FrameFixture {
protected:
    // The member m_server is constructed before SetUp runs, so its port is already known when the
    // location is stored. The built module is copied into the device's install folder before the
    // installed modules are registered.
    void SetUp() override {
        fsys::copy_file(fsys::path(ZAVRO_INSTALL_DIR) / "FtpSites.dll",
                        device.install() / "FtpSites.dll");
        core::registerInstalledModules();
        ftp::FtpLocation location = ftp::FtpLocation::named(WString(kLocation));
        location.host = u"127.0.0.1";
        location.port = m_server.port();
        location.user = u"tester";
        location.password = u"p@ss:w";
        location.passive = true;
        ASSERT_EQ(ftp::storeLocation(location, true), ftp::saveMessage::Saved);
    }

    // The module keeps its connections for the process: the next test has a server of its own.
    void TearDown() override {
        // Disconnect runs only if the location still resolves, and its result is ignored. The base
        // TearDown always runs last.
        if (core::ItemPtr item = core::itemOfPath(u"\\" + WString(kLocation))) {
            Pidl* items[] = {item.get()};
            const core::ObjectPtr<ZShellFileOperation> operation(
                core::makeFileOperation(ui::kNoWindow, items, 0));
            (void)operation->InvokeCommand(kDisconnect, nullptr, 0);
        }
        FrameFixture::TearDown();
    }

    // Connects the location as its menu command does.
    void connect() { run(kConnect); }

    // The ASSERT macros return from run only, so a caller such as connect() carries on after a
    // failure.
    void run(std::uint32_t command) {
        core::ItemPtr item = core::itemOfPath(u"\\" + WString(kLocation));
        ASSERT_TRUE(item);
        Pidl* items[] = {item.get()};
        const core::ObjectPtr<ZShellFileOperation> operation(
            core::makeFileOperation(ui::kNoWindow, items, 0));
        ASSERT_EQ(operation->InvokeCommand(command, nullptr, 0), 0);
    }

    // Selects the location in the tree, as a tap on its node does.
    void openLocation(MainFrame& frame) {
        // The path is the location directly below the root, the same form the tests compare
        // against frame.currentPath().
        const WString path = u"\\" + WString(kLocation);
        // SelectPath must return nonzero. waitForIdle then lets the list fill before the caller
        // reads it.
        ASSERT_NE(ui::sendMessage(frame.treeWindow(), core::shellTree::msg::SelectPath, kFtpType,
                                  reinterpret_cast<ui::LParam>(path.c_str())),
                  0);
        driver.waitForIdle();
    }

    ftp::testing::Pyftpdlib m_server;
};

// The FTP search sheet's pages, as the sheet shows them.
ui::WindowHandle searchPage(ui::WindowHandle sheet, int index) {
    // Selecting the page first makes it current, so GetCurrentPageHwnd returns that page's window.
    ui::sendMessage(sheet, ui::psm::SetCurSel, static_cast<ui::WParam>(index));
    return static_cast<ui::WindowHandle>(ui::sendMessage(sheet, ui::psm::GetCurrentPageHwnd));
}

// The search runs in portrait and then in landscape. Before the second pass the frame goes back to
// the root, so openLocation really changes the path again.
TEST_F(FtpWindowTest, SearchHitsOfTheMoreTestsAreShownInThePanel) {
    TestDevice::writeHostFile(m_server.root() / "pub" / "small.txt", "s");
    TestDevice::writeHostFile(m_server.root() / "pub" / "deep" / "big.txt", std::string(5000, 'b'));
    TestDevice::writeHostFile(m_server.root() / "pub" / "big.bin", std::string(5000, 'b'));
    MainFrame& frame = start();
    connect();
    for (const bool landscape : {false, true}) {
        if (landscape) {
            driver.rotate();
            ASSERT_TRUE(frame.openPath(u"\\"));
            driver.waitForIdle();
        }
        openLocation(frame);
        ASSERT_EQ(frame.currentPath(), kLocation);
        // Nothing selected: the search starts in the folder shown.
        ASSERT_TRUE(frame.isCommandEnabled(command::ModuleFind));
        std::vector<WString> status;
        withDialog(frame, command::ModuleFind, [&](ui::WindowHandle sheet) {
            EXPECT_EQ(ui::getWindowText(sheet), u"Поиск");
            // Page 1 of the sheet holds the size test, set here to count 2 with operator index 2
            // and unit index 1.
            const ui::WindowHandle more = searchPage(sheet, 1);
            // Files over 2 kB only.
            ui::checkDialogButton(more, kSize, ui::button::kChecked);
            ui::sendDialogItemMessage(more, kSizeOperator, ui::combobox::msg::SetCurSel, 2);
            ui::setDialogItemInt(more, kSizeCount, 2);
            ui::sendDialogItemMessage(more, kSizeUnit, ui::combobox::msg::SetCurSel, 1);
            keepScreenshot(landscape ? "ftp-search-more-landscape" : "ftp-search-more");
            const ui::WindowHandle search = searchPage(sheet, 0);
            // Nothing is selected in the list, so the folder field shows the location itself.
            EXPECT_EQ(ui::getDialogItemText(search, kSearchFolder), kLocation);
            ui::setDialogItemText(search, kSearchPattern, u"*.txt");
            // Show-in-panel must stay disabled until a search has produced hits.
            EXPECT_FALSE(ui::isEnabled(ui::getDialogItem(search, kShowInPanel)));
            click(search, kSearchFind);
            status.push_back(ui::getDialogItemText(search, kSearchStatus));
            // The button's bottom edge must lie inside the page in both orientations.
            const ui::Rect area = ui::windowRect(search);
            const ui::Rect button = ui::windowRect(ui::getDialogItem(search, kShowInPanel));
            EXPECT_LE(button.bottom, area.bottom) << "landscape " << landscape;
            keepScreenshot(landscape ? "ftp-search-landscape" : "ftp-search");
            ASSERT_TRUE(ui::isEnabled(ui::getDialogItem(search, kShowInPanel)));
            click(search, kShowInPanel);
        });
        // Only pub/deep/big.txt matches both tests. small.txt matches *.txt but holds 1 byte, and
        // big.bin is large enough but fails the pattern, so the status reports one file.
        EXPECT_EQ(status, std::vector<WString>{u"1 файл(ов) найден(о)."});
        EXPECT_TRUE(frame.showsSearchResults());
        EXPECT_EQ(listNames(frame), std::vector<WString>{u"big.txt"});
        // Column 1 of the panel shows the folder holding the hit, given as a path from the
        // location.
        EXPECT_EQ(columnTexts(frame.listWindow(), 1),
                  std::vector<WString>{WString(kLocation) + u"\\pub\\deep"});
        if (!landscape)
            keepScreenshot("ftp-search-results");
    }
}

TEST_F(FtpWindowTest, AHitDoubleTappedOpensInItsFolder) {
    TestDevice::writeHostFile(m_server.root() / "pub" / "deep" / "found.txt", "f");
    TestDevice::writeHostFile(m_server.root() / "pub" / "deep" / "other.bin", "o");
    MainFrame& frame = start();
    connect();
    openLocation(frame);
    // With pub selected, the search starts in pub instead of the folder shown.
    selectRows(frame, {u"pub"});
    withDialog(frame, command::ModuleFind, [&](ui::WindowHandle sheet) {
        const ui::WindowHandle search = searchPage(sheet, 0);
        ui::setDialogItemText(search, kSearchPattern, u"found");
        click(search, kSearchFind);
        const ui::WindowHandle list = ui::getDialogItem(search, kSearchResults);
        // The rectangle's first field tells GetItemRect which part of row 0 to return.
        ui::Rect row{ui::listview::lvir::Bounds, 0, 0, 0};
        ASSERT_NE(ui::sendMessage(list, ui::listview::msg::GetItemRect, 0,
                                  reinterpret_cast<ui::LParam>(&row)),
                  0);
        // The tap lands 20 pixels into the first row, at its vertical middle. Two taps at the same
        // point act as a double tap.
        const ui::Point point =
            ui::clientToScreen(list, {row.left + 20, (row.top + row.bottom) / 2});
        driver.tap(point);
        driver.tap(point);
    });
    EXPECT_EQ(frame.currentPath(), WString(kLocation) + u"\\pub\\deep");
    EXPECT_FALSE(frame.showsSearchResults());
    const auto rows = listNames(frame);
    // GetNextItem from -1 with Selected returns the index of the first selected row, or a negative
    // value if none is selected.
    const auto selected = ui::sendMessage(frame.listWindow(), ui::listview::msg::GetNextItem,
                                          static_cast<ui::WParam>(-1),
                                          ui::listview::lvni::Selected);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(rows[static_cast<std::size_t>(selected)], u"found") << "the list shows no extension";
}

// Here the location is connected before the frame starts, and the frame opens in explorer mode at
// \Temp.
TEST_F(FtpWindowTest, CopiesAFolderDownAndAFolderUpThroughTheClipboard) {
    TestDevice::writeHostFile(m_server.root() / "tree" / "a.txt", "alpha");
    TestDevice::writeHostFile(m_server.root() / "readme.txt", std::string(5000, 'r'));
    TestDevice::writeHostFile(m_server.root() / "tree" / "inner" / "b.bin",
                              std::string(70000, 'b'));
    TestDevice::writeHostFile(device.store() / "Temp" / "up" / "c.txt", "gamma");
    fsys::create_directories(device.store() / "Temp" / "down");
    connect();

    MainFrame& frame = start(Mode::Explorer, u"\\Temp");
    openLocation(frame);
    EXPECT_EQ(frame.currentPath(), kLocation);
    // A failure message prints how many rows were listed.
    EXPECT_GE(rowOf(frame, u"tree"), 0) << ::testing::PrintToString(listNames(frame).size());
    keepScreenshot("ftp-folder");

    selectRows(frame, {u"tree"});
    // Copy in the FTP folder followed by Paste in \Temp\down downloads the whole tree, nested
    // folder included.
    frame.runCommand(command::Copy);
    driver.waitForIdle();
    ASSERT_TRUE(frame.openPath(u"\\Temp\\down"));
    driver.waitForIdle();
    frame.runCommand(command::Paste);
    driver.waitForIdle();
    EXPECT_EQ(TestDevice::readHostFile(device.store() / "Temp" / "down" / "tree" / "a.txt"),
              "alpha");
    EXPECT_TRUE(TestDevice::readHostFile(device.store() / "Temp" / "down" / "tree" / "inner" /
                                         "b.bin") == std::string(70000, 'b'));

    // Again: the file in the way is asked about, with its size; skipped, it stays.
    TestDevice::writeHostFile(device.store() / "Temp" / "down" / "tree" / "a.txt",
                              std::string(3000, 'l'));
    // a.txt is now 3000 bytes locally. 3000 / 1024 gives 2 when truncated, which matches the "2kB"
    // the test expects. The server copy holds only 5 bytes.
    std::vector<std::string> seen;
    // The callback runs when the message queue goes idle during the Paste. It finds the conflict
    // window by its title and records each child's text, marking disabled ones with "(off)". It
    // then taps the button with the given text.
    ui::whenIdle([&] {
        for (const ui::WindowHandle window : ui::topLevelWindows()) {
            if (ui::getWindowText(window) != u"Подтверждение перезаписи")
                continue;
            std::string texts;
            for (const ui::WindowHandle child : ui::childWindows(window)) {
                texts += text::toUtf8(ui::getWindowText(child)) + "|" +
                         (ui::isEnabled(child) ? "" : "(off)") + "\n";
            }
            seen.push_back(texts);
            keepScreenshot("ftp-conflict");
            driver.tap(driver.findByText(window, u"Пропустить Все"));
        }
    });
    frame.runCommand(command::Paste);
    driver.waitForIdle();
    // Only one conflict window may appear, even though inner/b.bin also exists from the first
    // copy. So the button tapped must answer for every later conflict as well.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("Файл уже существует."), std::string::npos) << seen[0];
    EXPECT_NE(seen[0].find("a.txt|"), std::string::npos) << seen[0];
    EXPECT_NE(seen[0].find("2kB|"), std::string::npos) << seen[0];
    EXPECT_NE(seen[0].find("Возобновить|(off)"), std::string::npos) << seen[0];
    EXPECT_EQ(TestDevice::readHostFile(device.store() / "Temp" / "down" / "tree" / "a.txt"),
              std::string(3000, 'l'));

    // This reverses the transfer: folder "up" is copied from \Temp and pasted into the location,
    // which uploads c.txt into up on the server.
    ASSERT_TRUE(frame.openPath(u"\\Temp"));
    driver.waitForIdle();
    selectRows(frame, {u"up"});
    frame.runCommand(command::Copy);
    driver.waitForIdle();
    openLocation(frame);
    driver.waitForIdle();
    frame.runCommand(command::Paste);
    driver.waitForIdle();
    EXPECT_EQ(TestDevice::readHostFile(m_server.root() / "up" / "c.txt"), "gamma");
    // After the upload, the location's list must show the new folder.
    EXPECT_GE(rowOf(frame, u"up"), 0) << "the folder is listed again after the upload";
}

// The callback runs once the options sheet is up. It records what the three combos show, picks new
// entries, and presses OK before showOptions returns. The indices chosen, 3, 1 and 1, are expected
// to load back as Skip, Delete and Image.
TEST_F(FtpWindowTest, TheOptionsPageStoresTheThreeTransferOptions) {
    MainFrame& frame = start();
    std::vector<WString> shown;
    ui::whenIdle([&] {
        const ui::WindowHandle sheet = ui::getActiveWindow();
        const auto tabs =
            static_cast<ui::WindowHandle>(ui::sendMessage(sheet, ui::psm::GetTabControl));
        const auto count = ui::sendMessage(tabs, ui::tabcontrol::msg::GetItemCount);
        // The FTP page is found by its tab text, not by its position among the tabs.
        for (ui::LResult index = 0; index < count; ++index) {
            char16_t text[64] = {};
            ui::tabcontrol::Item item;
            item.mask = ui::tabcontrol::tcif::Text;
            item.text = text;
            item.textMax = 64;
            ui::sendMessage(tabs, ui::tabcontrol::msg::GetItem, static_cast<ui::WParam>(index),
                            reinterpret_cast<ui::LParam>(&item));
            if (WString(text) != u"FTP")
                continue;
            ui::sendMessage(sheet, ui::psm::SetCurSel, static_cast<ui::WParam>(index));
            const auto page =
                static_cast<ui::WindowHandle>(ui::sendMessage(sheet, ui::psm::GetCurrentPageHwnd));
            // These record the combos' texts as first shown, before any selection is changed.
            for (const int list : {kDownloadActionList, kIncompleteList, kTypeList})
                shown.push_back(ui::getDialogItemText(page, list));
            // Skip existing files, delete incomplete downloads, binary.
            ui::sendDialogItemMessage(page, kDownloadActionList, ui::combobox::msg::SetCurSel, 3);
            ui::sendDialogItemMessage(page, kIncompleteList, ui::combobox::msg::SetCurSel, 1);
            ui::sendDialogItemMessage(page, kTypeList, ui::combobox::msg::SetCurSel, 1);
            keepScreenshot("ftp-options");
        }
        ui::sendMessage(sheet, ui::psm::PressButton, ui::psbtn::Ok);
    });
    frame.showOptions();
    EXPECT_EQ(shown, (std::vector<WString>{u"Запрашивать подтверждение действия",
                                           u"Подключитесь снова и возобновите загрузку файла(ов)",
                                           u"Автовыбор"}));
    // The options are read back through FtpOptions::load, so this checks what OK stored, not what
    // the page showed.
    const ftp::FtpOptions options = ftp::FtpOptions::load();
    EXPECT_EQ(options.downloadAction, ftp::DownloadAction::Skip);
    EXPECT_EQ(options.incompleteAction, ftp::IncompleteAction::Delete);
    EXPECT_EQ(options.type, ftp::TypeChoice::Image);
}

}  // namespace
}  // namespace zavro::explorer
