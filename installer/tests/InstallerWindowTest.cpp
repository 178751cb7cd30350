// The window against a list on a loopback HTTP server, on the headless screen.

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "../src/DownloadProgress.h"
#include "../src/InstallerWindow.h"
#include "TestPackage.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Static.h"
#include "platform/ui/TestDriver.h"
#include "testing/HttpTestServer.h"
#include "testing/KeepScreenshot.h"
#include "testing/RunProgram.h"
#include "testing/TempDir.h"
#include "testing/TestDevice.h"

namespace zavro::installer {
namespace {

// Served list: a General section naming two applications, Explorer with two packages and an icon
// that points to an HTML page, and Today with no packages.
constexpr const char* kList =
    "[General]\r\nApplications=[Explorer],[Today]\r\n"
    "[Explorer]\r\nName=Zavro Explorer\r\nVersion=125\r\nInstallName=Zavro Explorer\r\n"
    "Icon=error.png\r\nIconVGA=error.png\r\nCABs=[Core],[Help]\r\n"
    "[Core]\r\nName=Core files\r\nInstallName=Core\r\nCAB=core.cab\r\n"
    "[Help]\r\nName=Help files\r\nInstallName=Help\r\nCAB=help.cab\r\n"
    "[Today]\r\nName=Zavro Today\r\nVersion=110\r\nInstallName=Zavro Today\r\n";

// Fixture giving each test a test device, a UI driver, a temporary folder served over loopback
// HTTP, and the update server address pointing at that server.
class InstallerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Binary mode writes the CR LF endings byte for byte.
        std::ofstream(m_files / "webinstaller.txt", std::ios::binary) << kList;
        // A server's error page where the icon should be.
        std::ofstream(m_files / "error.png")
            << "<html><body>" << std::string(300, ' ') << "</body></html>";
        // The server address is set only once the server runs. TearDown removes it so that no
        // later test inherits it.
        ASSERT_TRUE(m_server.running());
        ::setenv("ZAVRO_UPDATE_SERVER", m_server.url("/").c_str(), 1);
    }
    void TearDown() override { ::unsetenv("ZAVRO_UPDATE_SERVER"); }

    // Reads one cell's text through GetItemText, with the row in WParam and the column in subItem.
    // The zeroed buffer holds 128 UTF-16 units, including the terminator.
    static WString rowText(ui::WindowHandle list, int row, int column) {
        std::array<char16_t, 128> buffer{};
        ui::listview::Item item{.mask = ui::listview::lvif::Text,
                                .subItem = column,
                                .text = buffer.data(),
                                .textMax = static_cast<int>(buffer.size())};
        ui::sendMessage(list, ui::listview::msg::GetItemText, static_cast<ui::WParam>(row),
                        reinterpret_cast<ui::LParam>(&item));
        return buffer.data();
    }
    // Reads the image index of a row; the list test expects -1 where no icon could be loaded.
    static int rowImage(ui::WindowHandle list, int row) {
        ui::listview::Item item{.mask = ui::listview::lvif::Image, .item = row};
        ui::sendMessage(list, ui::listview::msg::GetItem, 0, reinterpret_cast<ui::LParam>(&item));
        return item.image;
    }

    zavro::testing::TestDevice m_device;
    ui::TestDriver m_driver;
    zavro::testing::TempDir m_files;
    // Declared after m_files because its initializer uses m_files.path(), and members are built in
    // declaration order.
    zavro::testing::HttpTestServer m_server{m_files.path()};
};

TEST_F(InstallerWindowTest, ApplicationListGroupsInstalledApplications) {
    // -showall opens the application list even though no application is named.
    const ui::WindowHandle window = InstallerWindow::create(parseInstallerCommandLine(u"-showall"));
    ASSERT_NE(window, ui::kNoWindow);
    m_driver.waitForIdle();
    EXPECT_EQ(ui::getClassName(window), kWindowClass);
    EXPECT_EQ(ui::getWindowText(window), u"Zavro Update");
    // The report list is called "Product List".
    const ui::WindowHandle list = m_driver.findByText(window, u"Product List");
    ASSERT_NE(list, ui::kNoWindow);
    EXPECT_EQ(ui::getClassName(list), ui::listview::kClassName);
    // Three rows: a group header row, then one row per application of the list.
    ASSERT_EQ(ui::sendMessage(list, ui::listview::msg::GetItemCount), 3);
    EXPECT_EQ(rowText(list, 0, 0), u"Популярные Zavro Приложения");
    EXPECT_EQ(rowText(list, 1, 0), u"Zavro Explorer");
    // The list's version 125 shows as 1.25, with the last two digits after the point.
    EXPECT_EQ(rowText(list, 1, 1), u"v 1.25");
    EXPECT_EQ(rowText(list, 1, 2), u"Нажми для Установки");
    // The error page is no icon.
    EXPECT_EQ(rowImage(list, 1), -1);
    EXPECT_EQ(rowText(list, 2, 0), u"Zavro Today");
    // On the narrow screen the state and the name are whole; the version gave way.
    const auto columnWidth = [&](int column) {
        return ui::sendMessage(list, ui::listview::msg::GetColumnWidth,
                               static_cast<ui::WParam>(column));
    };
    const auto textWidth = [&](const char16_t* text) {
        return ui::sendMessage(list, ui::listview::msg::GetStringWidth, 0,
                               reinterpret_cast<ui::LParam>(text));
    };
    // Column widths are compared with the drawn width of their text, so the state and name columns
    // must fit whole on the test screen.
    EXPECT_GE(columnWidth(2), textWidth(u"Нажми для Установки"));
    EXPECT_GE(columnWidth(0), textWidth(u"Zavro Explorer"));
    zavro::testing::keepScreenshot("webinstaller-list");
    ui::destroyWindow(window);
}

TEST_F(InstallerWindowTest, InstallingFromTheListOpensTheApplicationsUpdateWindow) {
    const ui::WindowHandle window = InstallerWindow::create(parseInstallerCommandLine(u"-showall"));
    ASSERT_NE(window, ui::kNoWindow);
    m_driver.waitForIdle();
    const ui::WindowHandle list = m_driver.findByText(window, u"Product List");
    ASSERT_NE(list, ui::kNoWindow);
    // A header row opens nothing.
    ui::listview::Item select{
        .state = ui::listview::lvis::Selected | ui::listview::lvis::Focused,
        .stateMask = ui::listview::lvis::Selected | ui::listview::lvis::Focused};
    // SetItemState takes the row in WParam. Row 0 is the header, so Install there must leave the
    // list in place.
    ui::sendMessage(list, ui::listview::msg::SetItemState, 0,
                    reinterpret_cast<ui::LParam>(&select));
    ui::sendMessage(window, ui::msg::Command, command::Install);
    m_driver.waitForIdle();
    ASSERT_TRUE(ui::isWindow(list));

    // Row 1 is Zavro Explorer. Installing it replaces the list with that application's update
    // window inside the same top-level window.
    ui::sendMessage(list, ui::listview::msg::SetItemState, 1,
                    reinterpret_cast<ui::LParam>(&select));
    ui::sendMessage(window, ui::msg::Command, command::Install);
    m_driver.waitForIdle();
    EXPECT_TRUE(ui::isWindow(window));
    EXPECT_FALSE(ui::isWindow(list));
    EXPECT_NE(m_driver.findByText(window, u"Zavro Explorer"), ui::kNoWindow);
    EXPECT_NE(m_driver.findByText(window, u"Core files"), ui::kNoWindow);
    // Nothing is installed on the fresh device, so the installed version reads Нет and the
    // available one reads 1.25.
    EXPECT_NE(m_driver.findByText(window, u"Установленная версия: \tНет\nДоступная версия: \t1.25"),
              ui::kNoWindow);
    ui::destroyWindow(window);
}

TEST_F(InstallerWindowTest, UpdateWindowShowsVersionsAndOneCheckBoxPerPackage) {
    // The installed version 110 from the command line shows as 1.10, next to the list's 1.25.
    const ui::WindowHandle window =
        InstallerWindow::create(parseInstallerCommandLine(u"-app=Explorer -version=110"));
    ASSERT_NE(window, ui::kNoWindow);
    m_driver.waitForIdle();
    EXPECT_NE(
        m_driver.findByText(window, u"Установленная версия: \t1.10 \nДоступная версия: \t1.25"),
        ui::kNoWindow);
    for (const WStringView package : {u"Core files", u"Help files"}) {
        const ui::WindowHandle check = m_driver.findByText(window, package);
        ASSERT_NE(check, ui::kNoWindow);
        // Every package of the application starts checked.
        EXPECT_EQ(ui::sendMessage(check, ui::button::msg::GetCheck), ui::button::kChecked);
    }
    // Neither description nor history is offered.
    EXPECT_NE(m_driver.findByText(window, u"Описание программы, не найденное. "), ui::kNoWindow);
    ui::destroyWindow(window);
}

TEST_F(InstallerWindowTest, InstallingAsksWhereAndInstallsTheCheckedPackagesThere) {
    // The explorer may go to a card and comes in two languages; its core package is served.
    std::ofstream(m_files / "webinstaller.txt", std::ios::binary)
        << "[General]\r\nApplications=[Explorer]\r\nLanguages=English,Russian\r\n"
           "[Explorer]\r\nName=Zavro Explorer\r\nVersion=125\r\nInstallName=Zavro Explorer\r\n"
           "AllowExplicitStorage=1\r\nCABs=[Core],[Help]\r\n"
           "[Core]\r\nName=Core files\r\nInstallName=Core\r\nRussian=ru_\r\nCAB=core.cab\r\n"
           "[Help]\r\nName=Help files\r\nInstallName=Help\r\nCAB=help.cab\r\n";
    // Only the Russian core cabinet is served, under the ru_ prefix the list gives Core for
    // Russian. help.cab is never built.
    testing::buildCab(m_files / "ru_core.cab",
                      testing::setupXml("Core", "%CE1%\\Zavro", {{"README~1.001", "readme.txt"}}),
                      {{"README~1.001", "прочти"}});
    // Mounts a storage card at \Card, backed by a host folder of the test device.
    ASSERT_TRUE(
        fs::MountTable::addMount({u"\\Card", m_device.hostFolder("card"), false, true}).ok());
    // The device's Windows folder gets the wceload.exe of this build, which installs the packages
    // once the window hands over.
    std::filesystem::create_symlink(zavro::testing::builtProgram("wceload.exe"),
                                    m_device.install() / "wceload.exe");

    const ui::WindowHandle window =
        InstallerWindow::create(parseInstallerCommandLine(u"-app=Explorer -version=110"));
    ASSERT_NE(window, ui::kNoWindow);
    m_driver.waitForIdle();
    // Tapping the Help check box clears it, so only Core is to be downloaded.
    m_driver.tap(m_driver.findByText(window, u"Help files"));
    std::vector<WString> shown;
    // The location and language dialog is modal, so it is handled from the idle callback. The
    // callback records the texts of the visible controls, picks the second entry of both combo
    // boxes and confirms. The checks below expect those picks to mean the card and Russian.
    ui::whenIdle([&] {
        for (const ui::WindowHandle dialog : ui::topLevelWindows()) {
            if (ui::getWindowText(dialog) != u"Выбор Расположения и Языка")
                continue;
            for (const ui::WindowHandle child : ui::childWindows(dialog)) {
                if (ui::isVisible(child))
                    shown.push_back(ui::getWindowText(child));
            }
            ui::sendDialogItemMessage(dialog, 40202, ui::combobox::msg::SetCurSel, 1);
            ui::sendDialogItemMessage(dialog, 40204, ui::combobox::msg::SetCurSel, 1);
            zavro::testing::keepScreenshot("webinstaller-install");
            m_driver.tap(m_driver.findByText(dialog, u"OK"));
        }
    });
    ui::sendMessage(window, ui::msg::Command, command::Install);
    m_driver.waitForIdle();
    // Both prompts were shown, because the application allows explicit storage and the list names
    // two languages.
    EXPECT_NE(std::find(shown.begin(), shown.end(), u"Место установки"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), u"Язык"), shown.end());
    // The installer took over.
    EXPECT_FALSE(ui::isWindow(window));
    const auto installed = m_device.hostFolder("card") / "Core" / "readme.txt";
    // wceload runs apart from the test, so the file is polled up to 200 times 50 ms, ten seconds
    // in all.
    for (int tries = 0; tries < 200 && !std::filesystem::exists(installed); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(zavro::testing::TestDevice::readHostFile(installed), "прочти");
    // The package lands in \Card\Core, the card joined with the package's InstallName rather than
    // the %CE1%\Zavro its setup names. Its installer entry records that folder.
    EXPECT_EQ(
        registry::readString(registry::RootKey::LocalMachine, u"SOFTWARE\\Apps\\Core", u"InstlDir"),
        u"\\Card\\Core");
    // The unchecked Help package never reaches the waiting folder.
    EXPECT_FALSE(
        std::filesystem::exists(m_device.store() / "Windows" / "AppMgr" / "Install" / "Help.cab"));
}

TEST_F(InstallerWindowTest, TheDownloadDialogFollowsTheBytesAndCancels) {
    const ui::WindowHandle window =
        InstallerWindow::create(parseInstallerCommandLine(u"-app=Explorer -version=110"));
    ASSERT_NE(window, ui::kNoWindow);
    // Counts the top-level windows titled Загрузка..., the download dialog.
    const auto dialogs = [] {
        int count = 0;
        for (const ui::WindowHandle top : ui::topLevelWindows())
            count += ui::getWindowText(top) == u"Загрузка..." ? 1 : 0;
        return count;
    };
    // Held in an optional so that the progress object can be destroyed partway through and its
    // effect on the window checked.
    std::optional<DownloadProgress> progress;
    progress.emplace(window);
    // A package reported whole at its first report brings up no dialog.
    EXPECT_TRUE(progress->report(u"Small.cab", 4096, 4096));
    EXPECT_EQ(dialogs(), 0) << "a small package arrives without a dialog";

    // Reports for Core.cab at 0 and at a quarter of 100000 bytes show nothing yet. The dialog
    // comes up only at the half-way report, after the driver's clock has moved on by 1000.
    EXPECT_TRUE(progress->report(u"Core.cab", 0, 100000));
    EXPECT_TRUE(progress->report(u"Core.cab", 100000 / 4, 100000));
    m_driver.advanceTime(1000);
    EXPECT_TRUE(progress->report(u"Core.cab", 100000 / 2, 100000));
    m_driver.waitForIdle();
    ASSERT_EQ(dialogs(), 1);
    ui::WindowHandle dialog = ui::kNoWindow;
    for (const ui::WindowHandle top : ui::topLevelWindows()) {
        if (ui::getWindowText(top) == u"Загрузка...")
            dialog = top;
    }
    EXPECT_NE(m_driver.findByText(dialog, u"Загрузка Core.cab"), ui::kNoWindow);
    // At 50000 of 100000 bytes, the bar is expected at half of the track's width less two, within
    // one pixel.
    const int track = ui::windowRect(ui::getDialogItem(dialog, 40213)).width() - 2;
    const int bar = ui::windowRect(ui::getDialogItem(dialog, 40214)).width();
    EXPECT_NEAR(bar, track / 2, 1);
    EXPECT_FALSE(ui::isEnabled(window)) << "the window waits for the download";
    zavro::testing::keepScreenshot("webinstaller-download");

    // After Отмена, the next report returns false so that the downloader stops, and the dialog is
    // already gone.
    m_driver.tap(m_driver.findByText(dialog, u"Отмена"));
    EXPECT_FALSE(progress->report(u"Core.cab", 100000 * 3 / 4, 100000));
    EXPECT_EQ(dialogs(), 0);
    // Destroying the progress object enables the window again.
    progress.reset();
    EXPECT_TRUE(ui::isEnabled(window));
    ui::destroyWindow(window);
}

// A small PNG: a blue-to-green gradient of 120×160, made here so the test needs no picture file.
std::string gradientPng() {
    // Runs /usr/bin/python3 to write the PNG to standard output. Each of the 160 rows is a filter
    // byte 0 followed by 120 RGB pixels of (0, 2x, 255−y). The rows are packed into IHDR, IDAT and
    // IEND chunks, each with its CRC-32.
    const auto result = zavro::testing::runProgram(
        "/usr/bin/python3",
        {"-c",
         "import sys,zlib,struct\n"
         "w,h=120,160\n"
         "raw=b''.join(b'\\0'+bytes(v for x in range(w) for v in (0,x*2,255-y)) for y in "
         "range(h))\n"
         "def chunk(t,d):return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d))\n"
         "sys.stdout.buffer.write(b'\\x89PNG\\r\\n\\x1a\\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',w,"
         "h,8,2,0,0,0))"
         "+chunk(b'IDAT',zlib.compress(raw))+chunk(b'IEND',b''))\n"});
    // A failed run reports its standard error and still returns whatever was written.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
}

TEST_F(InstallerWindowTest, SkinsListOffersNewSkinsWithPreviewAndInstallsTheChecked) {
    // Three skins for Today. Blue and Red have VGA previews, though only blue.png is served. Old
    // has none and is marked installed below, so it must not be offered.
    std::ofstream(m_files / "zskins.txt", std::ios::binary)
        << "[Today]\r\nName=Zavro Today\r\nCABs=[Blue],[Red],[Old]\r\n"
           "[Blue]\r\nName=Blue "
           "sky\r\nInstallName=SkinBlue\r\nCAB_VGA=blue.cab\r\nPreviewVGA=blue.png\r\n"
           "[Red]\r\nName=Red "
           "sun\r\nInstallName=SkinRed\r\nCAB_VGA=red.cab\r\nPreviewVGA=red.png\r\n"
           "[Old]\r\nName=Old paper\r\nInstallName=SkinOld\r\nCAB_VGA=old.cab\r\n";
    std::ofstream(m_files / "blue.png", std::ios::binary) << gradientPng();
    // Only blue.cab is built, so Blue is the only skin that can be installed.
    testing::buildCab(
        m_files / "blue.cab",
        testing::setupXml("SkinBlue", "%CE1%\\Skins\\Blue", {{"SKIN~1.001", "skin.xml"}}),
        {{"SKIN~1.001", "<skin/>"}});
    ASSERT_TRUE(registry::writeDword(registry::RootKey::LocalMachine, u"SOFTWARE\\Apps\\SkinOld",
                                     u"Instl", 1)
                    .ok());
    std::filesystem::create_symlink(zavro::testing::builtProgram("wceload.exe"),
                                    m_device.install() / "wceload.exe");

    const ui::WindowHandle window =
        InstallerWindow::create(parseInstallerCommandLine(u"-app=Today -skins"));
    ASSERT_NE(window, ui::kNoWindow);
    m_driver.waitForIdle();
    EXPECT_NE(m_driver.findByText(window, u"Blue sky"), ui::kNoWindow);
    EXPECT_NE(m_driver.findByText(window, u"Red sun"), ui::kNoWindow);
    EXPECT_EQ(m_driver.findByText(window, u"Old paper"), ui::kNoWindow) << "installed already";
    zavro::testing::keepScreenshot("webinstaller-skins");

    // The first "view" button shows the blue preview.
    bool previewed = false;
    // The preview dialog is modal, so the idle callback checks that its picture control holds a
    // bitmap and then closes the dialog with OK.
    ui::whenIdle([&] {
        for (const ui::WindowHandle dialog : ui::topLevelWindows()) {
            if (ui::getWindowText(dialog) != u"Предварительный просмотр")
                continue;
            const auto picture = ui::sendDialogItemMessage(
                dialog, 40221, ui::staticctl::msg::GetImage, ui::image::Bitmap);
            previewed = picture != 0;
            zavro::testing::keepScreenshot("webinstaller-preview");
            m_driver.tap(m_driver.findByText(dialog, u"OK"));
        }
    });
    std::vector<ui::WindowHandle> views;
    for (const ui::WindowHandle child : ui::childWindows(window)) {
        if (ui::getWindowText(child) == u"Смотреть")
            views.push_back(child);
    }
    // Two view buttons, one per offered skin with a preview; the installed Old skin is not listed.
    ASSERT_EQ(views.size(), 2u);
    m_driver.tap(views[0]);
    m_driver.waitForIdle();
    EXPECT_TRUE(previewed);

    // Installing asks for the storage alone and installs the checked skin.
    m_driver.tap(m_driver.findByText(window, u"Blue sky"));
    // The tap on Blue sky checks it before Install, and the storage dialog is confirmed with its
    // defaults.
    std::vector<WString> shown;
    ui::whenIdle([&] {
        for (const ui::WindowHandle dialog : ui::topLevelWindows()) {
            if (ui::getWindowText(dialog) != u"Выбор Расположения и Языка")
                continue;
            for (const ui::WindowHandle child : ui::childWindows(dialog)) {
                if (ui::isVisible(child))
                    shown.push_back(ui::getWindowText(child));
            }
            m_driver.tap(m_driver.findByText(dialog, u"OK"));
        }
    });
    ui::sendMessage(window, ui::msg::Command, command::Install);
    m_driver.waitForIdle();
    // The location is asked for, but the language is not, since this list names no languages.
    EXPECT_NE(std::find(shown.begin(), shown.end(), u"Место установки"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), u"Язык"), shown.end());
    EXPECT_FALSE(ui::isWindow(window));
    // With the default location taken, the skin lands where its setup's %CE1%\Skins\Blue points:
    // under Program Files on the main store.
    const auto installed = m_device.store() / "Program Files" / "Skins" / "Blue" / "skin.xml";
    for (int tries = 0; tries < 200 && !std::filesystem::exists(installed); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(zavro::testing::TestDevice::readHostFile(installed), "<skin/>");
}

TEST_F(InstallerWindowTest, SkinsListSaysWhenThereIsNoNewSkin) {
    std::ofstream(m_files / "zskins.txt", std::ios::binary)
        << "[Today]\r\nName=Zavro Today\r\nCABs=[Old]\r\n"
           "[Old]\r\nName=Old paper\r\nInstallName=SkinOld\r\nCAB_VGA=old.cab\r\n";
    ASSERT_TRUE(registry::writeDword(registry::RootKey::LocalMachine, u"SOFTWARE\\Apps\\SkinOld",
                                     u"Instl", 1)
                    .ok());
    const ui::WindowHandle window =
        InstallerWindow::create(parseInstallerCommandLine(u"-app=Today -skins"));
    ASSERT_NE(window, ui::kNoWindow);
    m_driver.waitForIdle();
    // When every skin is already installed, the window shows this message in place of a list.
    EXPECT_NE(m_driver.findByText(window, u"Нет новых скинов. "), ui::kNoWindow);
    ui::destroyWindow(window);
}

}  // namespace
}  // namespace zavro::installer
