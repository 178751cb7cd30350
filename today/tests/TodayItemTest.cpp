/*
 * End-to-end tests of the today item running inside a HomeScreen host on a TestDevice, with
 * TestDriver moving the clock and delivering taps and keys. Each test copies the installed skins
 * into the device, fakes a mains supply and a battery at 80 %, and registers the linked panel code
 * under the library name the host loads. Helpers find elements by kind or label, turn element
 * rectangles into screen points for taps, and start the host and advance time between refresh
 * questions. Programs the item starts are shell scripts that write their arguments to a file the
 * test waits for; a few plain tests cover first-load timing and helper functions.
 */
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "HomeScreen.h"
#include "LinkedPanel.h"
#include "OptionsDialog.h"
#include "OptionsPages.h"
#include "PanelLayout.h"
#include "ShortcutPickers.h"
#include "TodayItem.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Library.h"
#include "platform/sys/SystemStatus.h"
#include "platform/text/Utf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"
#include "testing/TestDevice.h"

namespace zavro::today {
namespace {

using registry::RootKey;
using testing::TestDevice;

class TodayItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before start(), because the host loads the item by the name "HomePanel.dll".
        registerLinkedPanel();
        // The device's install folder is its \Windows, so the skins land in \Windows\TodaySkins
        // where the item looks for them.
        std::filesystem::copy(std::filesystem::path(ZAVRO_INSTALL_DIR) / "TodaySkins",
                              device.install() / "TodaySkins",
                              std::filesystem::copy_options::recursive);
        // A machine of our own: a battery at 80 % on mains.
        writeSupply("AC", "Mains", {{"online", "1"}});
        writeSupply("BAT0", "Battery", {{"capacity", "80"}, {"status", "Discharging"}});
        sys::setPowerSupplyFolder(supplies);
    }

    // Windows, the power folder and the space reader are process-wide, so each is reset so the
    // next test starts without them.
    void TearDown() override {
        for (ui::WindowHandle window : ui::topLevelWindows())
            ui::destroyWindow(window);
        sys::setPowerSupplyFolder({});
        setSpaceReader(nullptr);
    }

    // One folder per supply holding a type file and one file per value, each text ending in a
    // newline.
    void writeSupply(const std::string& name, const std::string& type,
                     std::vector<std::pair<std::string, std::string>> values) {
        TestDevice::writeHostFile(supplies / name / "type", type + "\n");
        for (const auto& [file, value] : values)
            TestDevice::writeHostFile(supplies / name / file, value + "\n");
    }

    HomeScreen& start() {
        screen = HomeScreen::create(u"HomePanel.dll");
        EXPECT_NE(screen, ui::kNoWindow);
        // Waiting for idle lets the item answer the host's first questions before the test reads
        // its state.
        driver.waitForIdle();
        return *HomeScreen::of(screen);
    }

    // The host's item window carries the TodayItem state that TodayItem::of returns.
    TodayItem& item() { return *TodayItem::of(HomeScreen::of(screen)->item()); }

    // One more refresh question after the clock moved on.
    void refreshAfter(std::uint32_t ms) {
        driver.advanceTime(ms);
        HomeScreen::of(screen)->refresh();
        driver.waitForIdle();
    }

    const PanelElement* find(ElementKind kind) {
        for (const PanelElement& element : item().elements()) {
            if (element.kind == kind)
                return &element;
        }
        return nullptr;
    }

    const PanelElement* findLabel(WStringView label) {
        for (const PanelElement& element : item().elements()) {
            if (element.label == label)
                return &element;
        }
        return nullptr;
    }

    // Element rectangles are in the item's client coordinates, while taps are in screen
    // coordinates.
    ui::Point centreOf(const PanelElement& element) {
        return ui::clientToScreen(HomeScreen::of(screen)->item(),
                                  {(element.rect.left + element.rect.right) / 2,
                                   (element.rect.top + element.rect.bottom) / 2});
    }

    // A stand-in device program that writes its arguments, one a line, beside itself.
    std::filesystem::path recorder(const std::filesystem::path& program) {
        // The script redirects the whole loop into "<program>.args", so the file exists, and is
        // empty, even when no arguments were passed.
        TestDevice::writeHostFile(
            program, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program.string() + ".args";
    }

    static std::string waitForFile(const std::filesystem::path& file) {
        // Polls for up to 200 × 25 ms = 5 s, then waits 50 ms more so the script finishes writing
        // before the file is read.
        for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return TestDevice::readHostFile(file);
    }

    TestDevice device;
    ui::TestDriver driver;
    std::filesystem::path supplies = device.hostFolder("power_supply");
    ui::WindowHandle screen = ui::kNoWindow;
};

TEST_F(TodayItemTest, FreshDeviceShowsTheDefaultPanelAndWritesItsShortcuts) {
    HomeScreen& home = start();
    ASSERT_TRUE(item().loaded());
    ASSERT_NE(item().skin(), nullptr) << "the installed Default skin";
    // The test device's screen takes the VGA variant of the installed Default skin.
    EXPECT_EQ(item().skin()->folder(), u"\\Windows\\TodaySkins\\DefaultVGA\\");
    EXPECT_EQ(ui::getClassName(home.item()), kItemClass);

    const auto& elements = item().elements();
    ASSERT_GE(elements.size(), 4u + defaultShortcuts().size());
    EXPECT_EQ(elements[0].kind, ElementKind::Settings);
    EXPECT_EQ(elements[1].kind, ElementKind::BatteryMain);
    EXPECT_EQ(elements[1].status, u"80 %");
    EXPECT_EQ(elements[1].label, u"Основная Батарея");
    EXPECT_EQ(elements[2].label, u"Память");
    EXPECT_EQ(elements[3].label, u"Моё Устроуство");
    EXPECT_TRUE(elements[3].status.starts_with(u"F:"));
    EXPECT_EQ(elements.back().target, defaultShortcuts().back());
    EXPECT_TRUE(registry::readString(RootKey::LocalMachine, kShortcutsKey, u"0000"));

    // The screen placed the item at the height it answered.
    EXPECT_GT(home.record().height, 1u);
    EXPECT_EQ(ui::clientRect(home.item()).height(), static_cast<int>(home.record().height));
    // Elements are placed in reading order: each one sits either further right or lower than the
    // one before.
    for (std::size_t i = 1; i < elements.size(); ++i)
        EXPECT_TRUE(elements[i].rect.left > elements[i - 1].rect.left ||
                    elements[i].rect.top > elements[i - 1].rect.top);
}

TEST_F(TodayItemTest, BatteryIsReadEveryFiveSecondsAndABackupWithoutBatteryShowsUnknown) {
    PanelSettings settings;
    settings.showBattBackup = true;
    ASSERT_TRUE(settings.save());
    start();
    ASSERT_NE(find(ElementKind::BatteryBackup), nullptr);
    EXPECT_EQ(find(ElementKind::BatteryBackup)->status, u"???") << "flag 128: no battery";
    EXPECT_EQ(find(ElementKind::BatteryMain)->level, 80);

    writeSupply("BAT0", "Battery", {{"capacity", "35"}, {"status", "Charging"}});
    // The battery now reads 35 % charging, but only 2000 ms passed since the first read, under
    // kPowerIntervalMs, so the old 80 % stays until the clock moves another 5000 ms.
    refreshAfter(2000);
    EXPECT_EQ(find(ElementKind::BatteryMain)->status, u"80 %") << "read at most every 5 s";
    refreshAfter(kPowerIntervalMs);
    EXPECT_EQ(find(ElementKind::BatteryMain)->status, u"35 %");
    EXPECT_TRUE(find(ElementKind::BatteryMain)->charging);
}

// Cards of known space: "\\Small" has 1536 bytes free, "\\Medium" 50 k, "\\Large" 150 k.
Result<fs::DiskSpace> cardSpace(WStringView folder) {
    // Total is four times free, so each card's level, its free share, is 25 %.
    const std::uint64_t free = folder == u"\\Small"    ? 1536
                               : folder == u"\\Medium" ? 50 * 1024
                                                       : 150 * 1024;
    return fs::DiskSpace{
        .freeBytesAvailable = free, .totalBytes = 4 * free, .totalFreeBytes = free};
}

// Per formatSize, 1536 B reads 1.5k, 50×1024 B 50k, and 150×1024 B 0.1M.
TEST_F(TodayItemTest, StorageTextsShowTheirUnits) {
    for (const char* name : {"Small", "Medium", "Large"})
        ASSERT_TRUE(fs::MountTable::addMount(fs::Mount{.devicePath = u"\\" + text::fromUtf8(name),
                                                       .hostFolder = device.hostFolder(name),
                                                       .storageCard = true}));
    setSpaceReader(&cardSpace);
    start();
    struct Case {
        std::u16string_view card, text;
    };
    for (const Case& c :
         {Case{u"Small", u"F:1.5k"}, Case{u"Medium", u"F:50k"}, Case{u"Large", u"F:0.1M"}}) {
        const PanelElement* card = findLabel(c.card);
        ASSERT_NE(card, nullptr) << testing::utf8(c.card);
        EXPECT_EQ(card->status, c.text);
        EXPECT_EQ(card->level, 25);
    }
}

TEST_F(TodayItemTest, CardsComeWithTheNotificationAndGoAtTheNextRefresh) {
    const std::filesystem::path card = device.hostFolder("card");
    start();
    EXPECT_EQ(findLabel(u"Storage Card"), nullptr);

    ASSERT_TRUE(fs::MountTable::addMount(
        fs::Mount{.devicePath = u"\\Storage Card", .hostFolder = card, .storageCard = true}));
    // sendMessage returns only after the item handled the notification, so the card is visible
    // right away; a removed mount has no notification and is noticed at the storage scan after
    // kStorageIntervalMs.
    ui::sendMessage(HomeScreen::of(screen)->item(), shellnotify::Message, shellnotify::DriveAdded);
    const PanelElement* shown = findLabel(u"Storage Card");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->kind, ElementKind::StorageSD) << "a card by its name";
    EXPECT_EQ(shown->target, u"\\Storage Card");
    EXPECT_TRUE(shown->status.starts_with(u"F:"));

    ASSERT_TRUE(fs::MountTable::removeMount(u"\\Storage Card"));
    refreshAfter(kStorageIntervalMs);
    EXPECT_EQ(findLabel(u"Storage Card"), nullptr);
}

TEST_F(TodayItemTest, AScreenOfAnotherSizeTakesTheSkinsOtherVariant) {
    HomeScreen& home = start();
    EXPECT_EQ(item().skin()->folder(), u"\\Windows\\TodaySkins\\DefaultVGA\\");
    // The item reloads its skin for the new size at once, while its width follows at the next
    // refresh question.
    ui::setScreenSize({320, 240});
    driver.waitForIdle();
    EXPECT_EQ(item().skin()->folder(), u"\\Windows\\TodaySkins\\Default\\");
    refreshAfter(10);
    EXPECT_EQ(ui::clientRect(home.item()).width(), 320);
    for (const PanelElement& element : item().elements())
        EXPECT_LE(element.rect.right, 320);
}

TEST(FirstLoadTest, WaitsTwoSecondsAfterTheFirstQuestionUnlessTheMachineHasSettled) {
    struct Case {
        std::uint32_t first, now, uptime;
        bool due;
    };
    // The last case wraps: 0x700 − 0xFFFFFF00 in 32 bits is 0x800 = 2048 ms, at least the 2000 ms
    // delay, so the load is due; at 2999 only 1999 ms have passed.
    const Case cases[] = {
        {1000, 1000, 5000, false},
        {1000, 2999, 5000, false},
        {1000, 3000, 5000, true},
        {1000, 1000, kSettledUptimeMs + 1, true},
        {0xFFFFFF00u, 0x00000700u, 0, true},  // the clock wrapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstLoadDue(c.first, c.now, c.uptime), c.due) << c.now;
}

TEST_F(TodayItemTest, StorageManagerProfilesNameTheCardKind) {
    // A folder named in the PCMCIA profile counts as a CF card; "SD-Karte" gives SD and "Flash"
    // built-in storage.
    ASSERT_TRUE(registry::writeString(
        RootKey::LocalMachine, u"System\\StorageManager\\Profiles\\PCMCIA", u"Folder", u"Disk"));
    EXPECT_EQ(cardKind(u"Disk"), ElementKind::StorageCF);
    EXPECT_EQ(cardKind(u"SD-Karte"), ElementKind::StorageSD);
    EXPECT_EQ(cardKind(u"Flash"), ElementKind::StorageBuiltIn);
}

TEST_F(TodayItemTest, UpdateEventReloadsOnlyAtTheNextHeightQuestion) {
    HomeScreen& home = start();
    const std::uint32_t height = home.record().height;
    ASSERT_NE(find(ElementKind::BatteryMain), nullptr);

    PanelSettings settings = PanelSettings::load();
    settings.allowBattStats = false;
    settings.allowApplicationsDocuments = false;
    ASSERT_TRUE(settings.save());
    // The signal alone changes nothing; the item reloads when the host next asks for its height.
    signalPanelUpdate();
    driver.waitForIdle();
    EXPECT_NE(find(ElementKind::BatteryMain), nullptr) << "nothing happens before the question";

    // The record is passed by pointer so the item can write its new height there, and the answer 1
    // says the height changed, now lower without batteries and shortcuts.
    EXPECT_EQ(
        ui::sendMessage(home.item(), todaymsg::QueryRefreshCache,
                        reinterpret_cast<ui::WParam>(&const_cast<TodayListItem&>(home.record()))),
        1);
    EXPECT_EQ(find(ElementKind::BatteryMain), nullptr);
    EXPECT_EQ(find(ElementKind::Shortcut), nullptr);
    EXPECT_LT(home.record().height, height);
}

TEST_F(TodayItemTest, TapsCycleTheStorageTextAndStartShortcutsAndTheExplorer) {
    const std::filesystem::path args = recorder(device.install() / "Recorder.exe");
    const std::filesystem::path explorerArgs = recorder(device.store() / "Apps" / "Explorer.exe");
    ASSERT_TRUE(registry::writeString(RootKey::LocalMachine, u"Software\\Apps\\Zavro Explorer",
                                      u"InstallDir", u"\\Apps\\"));
    TestDevice::writeHostFile(device.store() / "My Documents" / "Rec.lnk",
                              "30#\"\\Windows\\Recorder.exe\" -open \"a b.txt\"\r\n");
    const std::vector<WString> shortcuts = {u"\\My Documents\\Rec.lnk", WString(kSeparator),
                                            u"My Documents"};
    ASSERT_TRUE(saveShortcuts(shortcuts));
    start();

    // The status text of a storage cycles its four modes.
    const PanelElement* storage = find(ElementKind::StorageMain);
    ASSERT_NE(storage, nullptr);
    const ElementSkin& layout = item().skin()->skin().element(ElementKind::StorageMain);
    // Two pixels inside the status rectangle hit the status text, whose taps cycle Free → Used →
    // Total → Percent → Free.
    const ui::Point status = ui::clientToScreen(HomeScreen::of(screen)->item(),
                                                {storage->rect.left + layout.statusRect.left + 2,
                                                 storage->rect.top + layout.statusRect.top + 2});
    for (std::u16string_view prefix : {u"U:", u"T:", u"%", u"F:"}) {
        driver.tap(status);
        EXPECT_NE(find(ElementKind::StorageMain)->status.find(prefix), WString::npos)
            << testing::utf8(prefix);
    }
    // Taps also move the host's selection to the item.
    EXPECT_TRUE(HomeScreen::of(screen)->itemSelected()) << "the pen took the selection";

    const PanelElement* link = findLabel(u"Rec");
    ASSERT_NE(link, nullptr);
    driver.tap(centreOf(*link));
    EXPECT_EQ(waitForFile(args), "-open\na b.txt\n");

    const PanelElement* folder = findLabel(u"My Documents");
    ASSERT_NE(folder, nullptr);
    // A folder shortcut opens in the explorer found through the InstallDir value,
    // \Apps\Explorer.exe in the store.
    driver.tap(centreOf(*folder));
    EXPECT_EQ(waitForFile(explorerArgs), "\\My Documents\n");

    std::filesystem::remove(explorerArgs);
    const ui::Rect& box = find(ElementKind::StorageMain)->rect;
    // A point near the bottom-left, outside the status text, opens the main storage's root "\" in
    // the explorer.
    driver.tap(ui::clientToScreen(HomeScreen::of(screen)->item(), {box.left + 6, box.bottom - 6}));
    EXPECT_EQ(waitForFile(explorerArgs), "\\\n") << "a tap beside the text opens the storage";
}

TEST_F(TodayItemTest, StoragePropertiesComeFromTheCoreWhenTheSettingAsks) {
    std::filesystem::copy_file(std::filesystem::path(ZAVRO_INSTALL_DIR) / "NamespaceCore.dll",
                               device.install() / "NamespaceCore.dll");
    ASSERT_TRUE(fs::MountTable::addMount(fs::Mount{
        .devicePath = u"\\SD Card", .hostFolder = device.hostFolder("sd"), .storageCard = true}));
    PanelSettings settings;
    // Action 1 asks for the core's properties dialog instead of the explorer.
    settings.storageAction = 1;
    ASSERT_TRUE(settings.save());
    start();
    ASSERT_NE(findLabel(u"SD Card"), nullptr);
    const ui::Rect& box = findLabel(u"SD Card")->rect;
    WString shown;
    // The callback runs once the modal dialog is up and idle, reads its title and closes it with
    // Escape so the tap returns.
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = ui::getActiveWindow();
        shown = ui::getWindowText(dialog);
        driver.key(ui::vk::Escape);
    });
    driver.tap(ui::clientToScreen(HomeScreen::of(screen)->item(), {box.left + 6, box.bottom - 6}));
    driver.waitForIdle();
    EXPECT_EQ(shown, u"Свойства") << "the core's properties dialog, over the home screen";
}

TEST_F(TodayItemTest, BatteryAndMemoryTapsOpenTheirSettings) {
    const std::filesystem::path power = recorder(device.install() / "Power.exe");
    const std::filesystem::path panel = recorder(device.install() / "CtlPnl.exe");
    start();
    driver.tap(centreOf(*find(ElementKind::BatteryMain)));
    // The battery tap starts Power.exe without arguments; the memory tap starts the control panel
    // at "4,0".
    EXPECT_EQ(waitForFile(power), "");
    const ui::Rect& memory = find(ElementKind::ProgramMemory)->rect;
    driver.tap(
        ui::clientToScreen(HomeScreen::of(screen)->item(), {memory.left + 6, memory.bottom - 6}));
    EXPECT_EQ(waitForFile(panel), "cplmain.cpl\n4,0\n");

    // Without the power programs, the control panel's power page.
    std::filesystem::remove(device.install() / "Power.exe");
    std::filesystem::remove(panel);
    driver.tap(centreOf(*find(ElementKind::BatteryMain)));
    EXPECT_EQ(waitForFile(panel), "cplmain.cpl\n3,0\n");
}

TEST_F(TodayItemTest, ShortcutsShowTheirFileTypeIconsFromTheCore) {
    const std::vector<WString> shortcuts = {u"\\Windows\\QuickView.exe", WString(kSeparator),
                                            u"\\My Documents", u"\\Gone.txt"};
    ASSERT_TRUE(saveShortcuts(shortcuts));
    std::filesystem::copy_file(std::filesystem::path(ZAVRO_INSTALL_DIR) / "NamespaceCore.dll",
                               device.install() / "NamespaceCore.dll");
    start();
    const PanelElement* program = findLabel(u"QuickView");
    const PanelElement* folder = findLabel(u"My Documents");
    ASSERT_NE(program, nullptr);
    ASSERT_NE(folder, nullptr);
    // The program's icon comes from the core at 32 pixels wide; a missing file gets no icon.
    EXPECT_EQ(program->icon.width(), 32);
    ASSERT_TRUE(folder->icon.valid());
    EXPECT_FALSE(findLabel(u"Gone")->icon.valid());
    // The folder's icon is drawn where the skin puts it, at the skin's size.
    const ElementSkin& layout = item().skin()->skin().element(ElementKind::Shortcut);
    const ui::Bitmap& drawn = item().render();
    // The pixel at the icon's centre must differ from the plain background near the element's
    // lower-left corner.
    const ui::Color inIcon =
        drawn.pixel(folder->rect.left + layout.fileIconPos.x + layout.fileIconSize / 2,
                    folder->rect.top + layout.fileIconPos.y + layout.fileIconSize / 2);
    EXPECT_NE(inIcon, drawn.pixel(folder->rect.left + 4, folder->rect.bottom - 4));
}

TEST_F(TodayItemTest, KeysMoveTheSelectionAndActOnTheFocusedElement) {
    const std::filesystem::path args = recorder(device.install() / "Recorder.exe");
    ASSERT_TRUE(saveShortcuts(std::vector<WString>{u"\\Windows\\Recorder.exe"}));
    PanelSettings settings;
    settings.allowBattStats = false;
    settings.allowStorageStats = false;
    ASSERT_TRUE(settings.save());
    HomeScreen& home = start();
    // With batteries and storages off, the elements are Settings and the one shortcut.
    ASSERT_EQ(item().elements().size(), 2u);

    // Down moves the host's selection onto the item, Right moves the focus to the shortcut, Return
    // starts it, and a second Down leaves the item.
    driver.key(ui::vk::Down);
    EXPECT_TRUE(home.itemSelected());
    driver.key(ui::vk::Right);
    driver.key(ui::vk::Return);
    EXPECT_EQ(waitForFile(args), "");
    EXPECT_TRUE(std::filesystem::exists(args));
    driver.key(ui::vk::Down);
    EXPECT_FALSE(home.itemSelected()) << "up and down leave the item";
}

TEST_F(TodayItemTest, HostileSkinStillDraws) {
    const std::filesystem::path folder = device.install() / "TodaySkins" / "Odd";
    TestDevice::writeHostFile(
        folder / "skin.ini",
        "[General]\r\nIndicatorStates=0\r\nIndicator=Level\r\n[Background]\r\nMarginHor=9999\r\n"
        "[BatteryMain]\r\nNumStates=0\r\nIndicatorPos=1,1\r\nStatusRect=0,0,99999,99999\r\n"
        "[StorageMain]\r\nIconPos=-50,-50\r\nAlpha=..\\..\\Default\\StorageMain\r\n");
    std::filesystem::copy_file(device.install() / "TodaySkins" / "Default" / "BatteryMain.png",
                               folder / "BatteryMain.png");
    std::filesystem::copy_file(device.install() / "TodaySkins" / "Default" / "Level.png",
                               folder / "Level.png");
    // A picture far taller than any screen.
    ASSERT_TRUE(ui::Bitmap::create(8, 5000).savePng(folder / "StorageMain.png"));
    std::vector<WString> many(400, u"\\Windows\\QuickView.exe");
    ASSERT_TRUE(saveShortcuts(many));
    PanelSettings settings;
    settings.skin = u"Odd";
    ASSERT_TRUE(settings.save());
    HomeScreen& home = start();
    ASSERT_NE(item().skin(), nullptr);
    const ui::Bitmap& drawn = item().render();
    EXPECT_EQ(drawn.width(), ui::clientRect(home.item()).width());
    // 640 is the test screen's taller side; the height answered, each element and the bitmap stay
    // within it.
    EXPECT_LE(home.record().height, 640u) << "the item's bitmap stays within the screen";
    EXPECT_LE(find(ElementKind::StorageMain)->rect.height(), 640);
    EXPECT_LE(drawn.height(), 640);
}

TEST_F(TodayItemTest, OptionsSaveTheSwitchesAndTellThePanel) {
    HomeScreen& home = start();
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = ui::getActiveWindow();
        ASSERT_EQ(ui::getWindowText(dialog), u"Zavro Today Плугин");
        EXPECT_EQ(ui::getWindowText(ui::getDialogItem(dialog, options::SkinList)), u"Default");
        // The tap clears the battery switch, and Ok saves it and signals the panel.
        driver.tap(ui::getDialogItem(dialog, options::ShowBatteries));
        driver.tap(ui::getDialogItem(dialog, ui::id::Ok));
    });
    home.showOptions();
    driver.waitForIdle();
    EXPECT_FALSE(PanelSettings::load().allowBattStats);
    // The saved setting reaches the item only at the next refresh question.
    EXPECT_NE(find(ElementKind::BatteryMain), nullptr);
    refreshAfter(10);
    EXPECT_EQ(find(ElementKind::BatteryMain), nullptr);
}

TEST_F(TodayItemTest, MoreSkinsStartsTheInstallerForSkinsAndCloses) {
    const std::filesystem::path args = recorder(device.install() / "WebInstaller.exe");
    HomeScreen& home = start();
    ui::WindowHandle options = ui::kNoWindow;
    ui::whenIdle([&] {
        options = ui::getActiveWindow();
        driver.tap(ui::getDialogItem(options, options::MoreSkins));
    });
    home.showOptions();
    driver.waitForIdle();
    EXPECT_FALSE(ui::isWindow(options));
    // The installer gets "-app=Today" and "-skins", and the options dialog is closed afterwards.
    EXPECT_EQ(waitForFile(args), "-app=Today\n-skins\n");
}

TEST_F(TodayItemTest, ShortcutPageAddsMovesAndDeletesAndTheOptionsStoreTheList) {
    ASSERT_TRUE(saveShortcuts(std::vector<WString>{u"\\a.exe", u"\\b.exe", u"\\c.exe"}));
    HomeScreen& home = start();
    std::vector<WString> shown;
    // The outer callback runs with the options dialog up; the inner one runs once the
    // EditShortcuts tap has opened the shortcut page.
    ui::whenIdle([&] {
        const ui::WindowHandle options = ui::getActiveWindow();
        ui::whenIdle([&] {
            const ui::WindowHandle shortcuts = ui::getActiveWindow();
            auto select = [&](int index) {
                ui::sendDialogItemMessage(shortcuts, page::ShortcutList,
                                          ui::listbox::msg::SetCurSel,
                                          static_cast<ui::WParam>(index));
            };
            select(0);
            driver.tap(ui::getDialogItem(shortcuts, page::MoveDown));  // b a c
            select(2);
            driver.tap(ui::getDialogItem(shortcuts, page::MoveUp));  // b c a
            select(0);
            driver.tap(ui::getDialogItem(shortcuts, page::Delete));  // c a
            // The add menu's last entry is the separator.
            ui::whenIdle([&] {
                driver.key(ui::vk::Up);
                driver.key(ui::vk::Return);
            });
            driver.tap(ui::getDialogItem(shortcuts, page::Add));  // c a ---
            const ui::WindowHandle list = ui::getDialogItem(shortcuts, page::ShortcutList);
            const auto count = ui::sendMessage(list, ui::listbox::msg::GetCount);
            for (int i = 0; i < count; ++i) {
                char16_t text[64] = {};
                ui::sendMessage(list, ui::listbox::msg::GetText, static_cast<ui::WParam>(i),
                                reinterpret_cast<ui::LParam>(text));
                shown.emplace_back(text);
            }
            driver.tap(ui::getDialogItem(shortcuts, ui::id::Ok));
        });
        driver.tap(ui::getDialogItem(options, options::EditShortcuts));
        driver.tap(ui::getDialogItem(options, ui::id::Ok));
    });
    home.showOptions();
    driver.waitForIdle();
    // The page shows the separator by its text, while the stored list keeps kSeparator.
    EXPECT_EQ(shown, (std::vector<WString>{u"\\c.exe", u"\\a.exe", u"Разделитель"}));
    EXPECT_EQ(loadShortcuts(), (std::vector<WString>{u"\\c.exe", u"\\a.exe", WString(kSeparator)}));
    refreshAfter(10);
    ASSERT_NE(findLabel(u"c"), nullptr) << "the panel reloaded the new list";
}

TEST_F(TodayItemTest, StoragePageHidesStoragesAndPicksTheModeAndAction) {
    HomeScreen& home = start();
    ui::whenIdle([&] {
        const ui::WindowHandle options = ui::getActiveWindow();
        ui::whenIdle([&] {
            const ui::WindowHandle storages = ui::getActiveWindow();
            const ui::WindowHandle memory = driver.findByText(storages, u"Память");
            ASSERT_NE(memory, ui::kNoWindow);
            // The first storage check box carries page::FirstStorage, and ShowFree + 3 is the
            // fourth mode button, Percent, in the order nextMode cycles.
            EXPECT_EQ(ui::getControlId(memory), page::FirstStorage);
            driver.tap(memory);
            driver.tap(ui::getDialogItem(storages, page::ShowFree + 3));
            driver.tap(ui::getDialogItem(storages, page::ShowProperties));
            driver.tap(ui::getDialogItem(storages, ui::id::Ok));
        });
        driver.tap(ui::getDialogItem(options, options::EditStorages));
        driver.tap(ui::getDialogItem(options, ui::id::Ok));
    });
    home.showOptions();
    driver.waitForIdle();
    const PanelSettings settings = PanelSettings::load();
    EXPECT_EQ(settings.hideStorages, std::vector<WString>{u"Память"});
    EXPECT_EQ(settings.storageDisplayMode, StorageMode::Percent);
    // ShowProperties stores action 1, the same value the properties test sets by hand.
    EXPECT_EQ(settings.storageAction, 1u);
    refreshAfter(10);
    EXPECT_EQ(find(ElementKind::ProgramMemory), nullptr);
    EXPECT_TRUE(find(ElementKind::StorageMain)->status.ends_with(u"%"));
}

TEST_F(TodayItemTest, StartMenuProgramsAreListedByNameWithoutIconsOrThosePresent) {
    const std::filesystem::path programs = device.store() / "Windows" / "Start Menu" / "Programs";
    for (const char* name : {"Notes.lnk", "icon.lnk", "Mail.lnk", "readme.txt", "Games/Chess.lnk",
                             "Games/Deep/Go.lnk"})
        TestDevice::writeHostFile(programs / name, "1#x");
    const std::vector<WString> present = {u"\\Windows\\Start Menu\\Programs\\mail.lnk"};
    // Links are found in Programs and one subfolder level only, so Games\Deep\Go.lnk is left out,
    // and so are icon.lnk and non-links; "mail.lnk" already present removes Mail.lnk regardless of
    // case, and the rest come sorted by full path.
    EXPECT_EQ(startMenuPrograms(present),
              (std::vector<WString>{u"\\Windows\\Start Menu\\Programs\\Games\\Chess.lnk",
                                    u"\\Windows\\Start Menu\\Programs\\Notes.lnk"}));
}

}  // namespace
}  // namespace zavro::today
