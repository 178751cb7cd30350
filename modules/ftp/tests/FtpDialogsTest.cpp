// The location dialog, answered as a user would through the test driver.

#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>

#include "FtpFolderFixture.h"
#include "ScriptedServer.h"
#include "core/FileDialogs.h"
#include "core/ShellTreeView.h"
#include "ftp/FtpOptions.h"
#include "platform/registry/Settings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "testing/KeepScreenshot.h"

namespace zavro::ftp::testing {
namespace {

// Command and control identifiers the tests drive; they must match the ones the module's commands
// and dialogs use.
constexpr std::uint32_t kNewLocation = 30301;
constexpr std::uint32_t kEdit = 30000;
constexpr int kName = 30410;
constexpr int kHost = 30411;
constexpr int kUser = 30413;
constexpr int kPassword = 30414;
constexpr int kAnonymous = 30417;
constexpr int kTypeList = 30432;
constexpr int kTargetFolder = 30433;
constexpr int kBrowseTarget = 30441;
constexpr int kFirstPermissionCell = 30470;
constexpr std::uint32_t kDownloadTo = 30304;
constexpr std::uint32_t kProperties = 30007;
constexpr std::uint32_t kFind = 30014;
// Controls of the search page of the search sheet.
constexpr int kSearchPattern = 30450;
constexpr int kSearchFolder = 30451;
constexpr int kSearchResults = 30452;
constexpr int kSearchStatus = 30453;
constexpr int kSearchFind = 30454;

// Every text of a window and its children, one a line.
std::string textsOf(ui::WindowHandle window) {
    std::string texts = text::toUtf8(ui::getWindowText(window));
    for (const ui::WindowHandle child : ui::childWindows(window))
        texts += "\n" + text::toUtf8(ui::getWindowText(child));
    return texts;
}

using zavro::testing::keepScreenshot;

// The driver taps and presses keys the way a user would. m_seen collects what idle callbacks read
// from the dialogs, for checks after invoke returns.
class FtpDialogsTest : public FtpFolderTest {
protected:
    // The dialog a command has just opened is taken to be the first top-level window.
    static ui::WindowHandle top() { return ui::topLevelWindows().front(); }

    ui::TestDriver m_driver;
    std::vector<std::string> m_seen;
};

TEST_F(FtpDialogsTest, AnAnonymousLocationShowsAndStoresTheAnonymousLogin) {
    // invoke runs the dialog modally, so the user's actions are queued with whenIdle beforehand
    // and run once the dialog waits for input.
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = top();
        ui::setDialogItemText(dialog, kName, u"Зеркало");
        ui::setDialogItemText(dialog, kHost, u"FTP://127.0.0.1");
        // Tapping Anonymous fills in the user name and disables the password field; both are
        // recorded before Return accepts the dialog.
        m_driver.tap(ui::getDialogItem(dialog, kAnonymous));
        m_seen.push_back(text::toUtf8(ui::getDialogItemText(dialog, kUser)));
        m_seen.push_back(ui::isEnabled(ui::getDialogItem(dialog, kPassword)) ? "enabled"
                                                                             : "disabled");
        keepScreenshot("ftp-location");
        m_driver.key(ui::vk::Return);
    });
    EXPECT_EQ(invoke(kNewLocation, {at()}, nullptr), 0);
    m_driver.waitForIdle();
    EXPECT_EQ(m_seen, (std::vector<std::string>{"anonymous", "disabled"}));
    // With the loaded sites cleared, loadStoredSite has to read what was saved.
    ftpSites().clear();
    const FtpSite* stored = loadStoredSite(u"Зеркало");
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->anonymous);
    EXPECT_EQ(stored->user, u"anonymous");
    EXPECT_EQ(stored->host, u"127.0.0.1");
}

TEST_F(FtpDialogsTest, ATakenNameKeepsTheDialogOpen) {
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = top();
        // kLocation is the fixture's existing site, so the first Return brings up a message that
        // the name is taken.
        ui::setDialogItemText(dialog, kName, kLocation);
        ui::setDialogItemText(dialog, kHost, u"10.0.0.9");
        ui::setDialogItemText(dialog, kUser, u"someone");
        // Callbacks run in the order the dialogs reach idle. This one reads the message, and its
        // Return closes the message. The innermost one then finds the location dialog still open
        // and cancels it with Escape.
        ui::whenIdle([this, dialog] {
            m_seen.push_back(textsOf(top()));
            keepScreenshot("ftp-location-exists");
            ui::whenIdle([this, dialog] {
                m_seen.push_back(ui::isWindow(dialog) ? "open" : "closed");
                m_driver.key(ui::vk::Escape);
            });
            m_driver.key(ui::vk::Return);
        });
        m_driver.key(ui::vk::Return);
    });
    // The cancelled dialog makes the command return non-zero.
    EXPECT_NE(invoke(kNewLocation, {at()}, nullptr), 0);
    m_driver.waitForIdle();
    ASSERT_EQ(m_seen.size(), 2u);
    EXPECT_NE(m_seen[0].find("Имя сеанса уже существует."), std::string::npos) << m_seen[0];
    EXPECT_EQ(m_seen[1], "open");
    ftpSites().clear();
    // The refused attempt left the existing site's host unchanged.
    EXPECT_EQ(loadStoredSite(kLocation)->host, u"127.0.0.1");
}

TEST_F(FtpDialogsTest, EditingKeepsTheNameAndSavesTheRest) {
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = top();
        // The texts are read before any edit, to check the dialog's title and heading.
        m_seen.push_back(textsOf(dialog));
        // The name typed here is not applied: the site keeps its old name and takes only the new
        // host.
        ui::setDialogItemText(dialog, kName, u"renamed");
        ui::setDialogItemText(dialog, kHost, u"ftp://localhost");
        keepScreenshot("ftp-location-edit");
        m_driver.key(ui::vk::Return);
    });
    EXPECT_EQ(invoke(kEdit, {at()}, nullptr), 0);
    m_driver.waitForIdle();
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_NE(m_seen[0].find("FTP Соединение\nСведения о Сеансе"), std::string::npos) << m_seen[0];
    ftpSites().clear();
    EXPECT_EQ(loadStoredSite(kLocation)->host, u"localhost");
    EXPECT_EQ(loadStoredSite(u"renamed"), nullptr);
}

TEST_F(FtpDialogsTest, DownloadToTakesTheFolderAndOptionsForThisDownloadOnly) {
    TestDevice::writeHostFile(served("pub/notes.txt"), "one\ntwo\n");
    fsys::create_directories(local("Temp/Got"));
    ui::whenIdle([this] {
        const ui::WindowHandle dialog = top();
        // The target folder shown before browsing, expected to be \My Documents.
        m_seen.push_back(text::toUtf8(ui::getDialogItemText(dialog, kTargetFolder)));
        // The folder is picked in the browse dialog.
        ui::whenIdle([this] {
            // Queued before the tap, this runs once the browse dialog waits for input, which makes
            // it the active window.
            const ui::WindowHandle browse = ui::getActiveWindow();
            m_seen.push_back(text::toUtf8(ui::getWindowText(browse)));
            const WString folder = u"\\Temp\\Got";
            // The folder is chosen through the browse tree's SelectPath, and the path's buffer
            // outlives the synchronous sendMessage.
            ui::sendMessage(ui::getDialogItem(browse, core::fileDialog::control::BrowseTree),
                            core::shellTree::msg::SelectPath, pidl::FileSystem,
                            reinterpret_cast<ui::LParam>(folder.c_str()));
            m_driver.waitForIdle();
            keepScreenshot("ftp-download-to-browse");
            ui::sendMessage(browse, ui::msg::Command, ui::id::Ok);
        });
        m_driver.tap(ui::getDialogItem(dialog, kBrowseTarget));
        // The third expected entry shows that tap returns only after the browse dialog has closed
        // and filled in the folder.
        m_seen.push_back(text::toUtf8(ui::getDialogItemText(dialog, kTargetFolder)));
        // Binary: the line ends come as they are.
        ui::sendDialogItemMessage(dialog, kTypeList, ui::combobox::msg::SetCurSel, 1);
        keepScreenshot("ftp-download-to");
        m_driver.key(ui::vk::Return);
    });
    EXPECT_EQ(invoke(kDownloadTo, {at(u"pub\\notes.txt")}, nullptr), 0);
    m_driver.waitForIdle();
    ASSERT_EQ(m_seen.size(), 3u);
    EXPECT_EQ(m_seen[0], "\\My Documents");
    // A title other than the Download To dialog's own shows that the browse dialog was the active
    // window.
    EXPECT_NE(m_seen[1], "Загрузить в...") << "the browse dialog was shown";
    EXPECT_EQ(m_seen[2], "\\Temp\\Got");
    EXPECT_EQ(TestDevice::readHostFile(local("Temp/Got/notes.txt")), "one\ntwo\n");
    // The binary choice applied to this download only; the stored type stays Automatic.
    EXPECT_EQ(FtpOptions::load().type, TypeChoice::Automatic) << "the stored options stay";
}

TEST_F(FtpDialogsTest, PropertiesShowAFileAndCountAFolder) {
    TestDevice::writeHostFile(served("pub/a.txt"), std::string(3000, 'a'));
    TestDevice::writeHostFile(served("pub/inner/b.txt"), "bb");
    // rwxr-x--t: the others' execute position holds the sticky bit.
    fsys::permissions(served("pub/a.txt"), static_cast<fsys::perms>(01751));
    std::string grid;
    std::vector<bool> fits;
    // Opens Properties for a path and records three things: whether OK lies within the screen,
    // every text, and the 12 permission cells read in order.
    const auto shownFor = [&](const WString& path) {
        ui::whenIdle([this, &grid, &fits] {
            fits.push_back(ui::windowRect(ui::getDialogItem(top(), ui::id::Ok)).bottom <=
                           ui::screenSize().cy);
            m_seen.push_back(textsOf(top()));
            for (int cell = kFirstPermissionCell; cell < kFirstPermissionCell + 12; ++cell)
                grid += text::toUtf8(ui::getDialogItemText(top(), cell));
            // m_seen.size() - 1 is 0, 1 and 2 for the three calls, which picks each screenshot's
            // name.
            keepScreenshot(std::array{"ftp-properties", "ftp-properties-folder",
                                      "ftp-properties-landscape"}[m_seen.size() - 1]);
            m_driver.key(ui::vk::Return);
        });
        EXPECT_EQ(invoke(kProperties, {path}, nullptr), 0);
        m_driver.waitForIdle();
    };
    shownFor(at(u"pub\\a.txt"));
    shownFor(at(u"pub"));
    // Rotating before the third call checks that OK still fits in the other orientation.
    m_driver.rotate();
    shownFor(at(u"pub\\a.txt"));
    ASSERT_EQ(m_seen.size(), 3u);
    EXPECT_EQ(fits, (std::vector<bool>{true, true, true})) << "OK stays on the screen";
    const std::string url = "ftp://127.0.0.1:" + std::to_string(m_server->port()) + "/pub/a.txt";
    EXPECT_NE(m_seen[0].find(url), std::string::npos) << m_seen[0];
    // 3000 bytes show as 2 kB, so 3000 / 1024 ≈ 2.93 is rounded down.
    EXPECT_NE(m_seen[0].find("2 kB (3000 bytes)"), std::string::npos) << m_seen[0];
    // Rows read, write, execute, sticky; columns owner, group, others.
    EXPECT_EQ(grid.substr(0, 12), "++-" "+--" "+++" "--+");
    // The folder counts a.txt and inner/b.txt as two files and inner as one folder; 3000 + 2 gives
    // 3002 bytes.
    EXPECT_NE(m_seen[1].find("2 файлов, 1 папок"), std::string::npos) << m_seen[1];
    EXPECT_NE(m_seen[1].find("3002 bytes"), std::string::npos) << m_seen[1];
}

TEST_F(FtpDialogsTest, TheSearchFindsFilesByPatternAndTheStoredSizeTest) {
    TestDevice::writeHostFile(served("pub/big.txt"), std::string(3000, 'a'));
    TestDevice::writeHostFile(served("pub/inner/small.txt"), "bb");
    TestDevice::writeHostFile(served("pub/inner/deeper/large.txt"), std::string(5000, 'c'));
    TestDevice::writeHostFile(served("pub/other.bin"), std::string(3000, 'd'));
    // Larger than 1 kB.
    for (const auto& [name, value] :
         {std::pair{u"FileSize", 1u}, {u"SizeUnit", 1u}, {u"SizeOperand", 1u}}) {
        // Written before the command runs, so the sheet starts with this size test in place.
        ASSERT_TRUE(registry::writeDword(registry::RootKey::LocalMachine,
                                         u"Software\\ZAVRO\\FTP\\FindFile", name, value)
                        .ok());
    }
    ui::whenIdle([this] {
        // The search page of the sheet.
        const auto dialog = static_cast<ui::WindowHandle>(
            ui::sendMessage(top(), ui::psm::GetCurrentPageHwnd));
        m_seen.push_back(text::toUtf8(ui::getDialogItemText(dialog, kSearchFolder)));
        // small.txt matches the pattern but fails the size test, and other.bin fails the pattern.
        ui::setDialogItemText(dialog, kSearchPattern, u"txt");
        m_driver.tap(ui::getDialogItem(dialog, kSearchFind));
        // The expected rows show the search has finished by the next idle moment.
        ui::whenIdle([this, dialog] {
            const ui::WindowHandle list = ui::getDialogItem(dialog, kSearchResults);
            const auto rows = ui::sendMessage(list, ui::listview::msg::GetItemCount);
            for (int row = 0; row < rows; ++row) {
                char16_t name[100] = {};
                char16_t folder[200] = {};
                ui::listview::Item item;
                item.text = name;
                item.textMax = 100;
                ui::sendMessage(list, ui::listview::msg::GetItemText, static_cast<ui::WParam>(row),
                                reinterpret_cast<ui::LParam>(&item));
                item.subItem = 1;
                item.text = folder;
                item.textMax = 200;
                ui::sendMessage(list, ui::listview::msg::GetItemText, static_cast<ui::WParam>(row),
                                reinterpret_cast<ui::LParam>(&item));
                m_seen.push_back(text::toUtf8(name) + " in " + text::toUtf8(folder));
            }
            m_seen.push_back(text::toUtf8(ui::getDialogItemText(dialog, kSearchStatus)));
            keepScreenshot("ftp-search");
            m_driver.key(ui::vk::Escape);
        });
    });
    EXPECT_EQ(invoke(kFind, {at(u"pub")}, nullptr), 0);
    m_driver.waitForIdle();
    EXPECT_EQ(m_seen, (std::vector<std::string>{"Сервер\\pub", "big.txt in Сервер\\pub",
                                                "large.txt in Сервер\\pub\\inner\\deeper",
                                                "2 файл(ов) найден(о)."}));
    // The pattern is stored under Filter for the next search.
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine,
                                   u"Software\\ZAVRO\\FTP\\FindFile", u"Filter"),
              u"txt");
}

TEST_F(FtpDialogsTest, AConnectionFromAWindowShowsTheDialogueWithTheServer) {
    // A server that takes its time to greet, so that the window is seen while it connects.
    ScriptedServer::Behaviour slow;
    // Sixteen greeting lines and a USER answer held back until seen is set keep the connect
    // waiting, so the connecting window stays up long enough to be read.
    slow.greeting.assign(15, "220-welcome\r\n");
    slow.greeting.push_back("220 ready\r\n");
    slow.userLogsIn = true;
    std::atomic<bool> seen{false};
    slow.userAnswerWaitsFor = &seen;
    ScriptedServer server(slow);
    FtpLocation location = FtpLocation::named(u"Медленный");
    location.host = u"127.0.0.1";
    location.port = server.port();
    location.user = u"someone";
    ASSERT_EQ(storeLocation(location, true), saveMessage::Saved);

    ui::registerClass({u"FtpOwner", &ui::defWindowProc, 0, 0, std::nullopt});
    // Gives the connect command a window to show its connecting window over.
    m_owner = ui::createWindow(
        {u"FtpOwner", u"owner", ui::style::Popup | ui::style::Visible, 0, {0, 0, 480, 640}});
    std::string shown;
    // Looks again at every idle moment until the greeting shows or the command has ended.
    bool ended = false;
    // Looks at every top-level window titled "Подключение...", records its texts and queues itself
    // again until it is released or the command ends.
    std::function<void()> look = [&] {
        for (const ui::WindowHandle window : ui::topLevelWindows()) {
            if (ui::getWindowText(window) != u"Подключение...")
                continue;
            shown = textsOf(window);
            if (shown.find("220-welcome") != std::string::npos) {
                keepScreenshot("ftp-connecting");
                // Setting seen releases the server's USER answer, so the connect can finish.
                seen = true;
            }
        }
        if (!seen && !ended)
            ui::whenIdle(look);
    };
    ui::whenIdle(look);
    EXPECT_EQ(invoke(kConnect, {u"\\Медленный"}, nullptr), 0);
    // This stops look from queueing itself again once invoke has returned.
    ended = true;
    m_driver.waitForIdle();
    EXPECT_NE(shown.find("Соединение с FTP Сервером"), std::string::npos) << shown;
    EXPECT_NE(shown.find("220-welcome"), std::string::npos) << shown;
    for (const ui::WindowHandle window : ui::topLevelWindows())
        EXPECT_NE(ui::getWindowText(window), u"Подключение...") << "gone once connected";
    (void)invoke(kDisconnect, {u"\\Медленный"}, nullptr);
    // Destroying the owner and unregistering its class lets a later test register the class again.
    ui::destroyWindow(m_owner);
    ui::unregisterClass(u"FtpOwner");
    m_owner = ui::kNoWindow;
}

}  // namespace
}  // namespace zavro::ftp::testing
