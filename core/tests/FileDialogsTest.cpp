/*
 * Tests the file dialogs' result writing and the system-information gauges. The free tests call
 * the result helpers directly. writeMultiplePaths and writeSinglePath fill the caller's
 * ZOpenFileName buffer, and the name and extension helpers shape what the save dialog returns. The
 * fixture tests open the open, save, browse and system-information dialogs with a callback queued
 * by ui::whenIdle, which reads or sets controls and then closes the dialog so the blocking call
 * returns. The SysInfoGauges tests check the text and gauge helpers on given values and on a
 * power-supply folder built on the host.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "../src/FileDialogResults.h"
#include "../src/SysInfoPages.h"
#include "CoreTestDevice.h"
#include "core/FileDialogs.h"
#include "core/ShellTreeView.h"
#include "core/SysInfoDialog.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/sys/SystemStatus.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Window.h"

namespace zavro::core {
namespace {

using namespace fileDialog;
namespace lv = ui::listview;

// Pairs of display name and pattern; the literal's own NUL adds the empty string that ends the
// list, so filterIndex 1 picks *.txt and 2 picks *.*.
constexpr char16_t kFilter[] = u"Text\0*.txt\0All Files (*.*)\0*.*\0";

// The strings of a double-NUL-terminated list.
std::vector<WString> stringsOf(const char16_t* buffer) {
    std::vector<WString> strings;
    // Each step moves past the string just added and its NUL, so the loop stops at the first empty
    // string, which the buffer must hold.
    for (const char16_t* text = buffer; *text; text += strings.back().size() + 1)
        strings.emplace_back(text);
    return strings;
}

TEST(FileDialogResults, MultiplePathsAreSortedRunsOfFolderAndNames) {
    char16_t buffer[64];
    ZOpenFileName record;
    record.file = buffer;
    record.maxFile = 64;
    // Paths are grouped by folder and sorted: each run is the folder followed by its names, and
    // customData gets the file count, 3.
    ASSERT_TRUE(writeMultiplePaths(record, {u"\\Temp\\b.txt", u"\\Docs\\c.txt", u"\\Temp\\a.txt"}));
    EXPECT_EQ(stringsOf(buffer),
              (std::vector<WString>{u"\\Docs", u"c.txt", u"\\Temp", u"a.txt", u"b.txt"}));
    EXPECT_EQ(record.customData, 3);
    // At the root the folder is "\" itself.
    ASSERT_TRUE(writeMultiplePaths(record, {u"\\x.txt", u"\\y.txt"}));
    EXPECT_EQ(stringsOf(buffer), (std::vector<WString>{u"\\", u"x.txt", u"y.txt"}));
}

TEST(FileDialogResults, AnswersThatDoNotFitFailAndNameNoOtherFile) {
    // "\Docs" "c.txt" "\Temp" "a.txt" "b.txt" and the end: 6+6+6+6+6+1 = 31 characters.
    const std::vector<WString> paths{u"\\Temp\\b.txt", u"\\Docs\\c.txt", u"\\Temp\\a.txt"};
    char16_t buffer[64];
    ZOpenFileName record;
    record.file = buffer;
    // 31 is the exact fit for these three paths.
    record.maxFile = 31;
    EXPECT_TRUE(writeMultiplePaths(record, paths));
    // At 30 the last name no longer fits: the call fails and sets maxFile to 0, keeping the runs
    // that did fit.
    record.maxFile = 30;
    EXPECT_FALSE(writeMultiplePaths(record, paths));
    EXPECT_EQ(record.maxFile, 0u);
    // What was written still ends with an empty string.
    EXPECT_EQ(stringsOf(buffer), (std::vector<WString>{u"\\Docs", u"c.txt", u"\\Temp", u"a.txt"}));

    const WString single = u"\\Temp\\report.txt";
    record.maxFile = static_cast<std::uint32_t>(single.size());  // one short of its NUL
    // The 16 characters plus NUL need 17: with 16 the call fails, clears maxFile and leaves an
    // empty string; with 17 it writes the whole path.
    EXPECT_FALSE(writeSinglePath(record, single));
    EXPECT_EQ(record.maxFile, 0u);
    EXPECT_EQ(buffer[0], 0);
    record.maxFile = static_cast<std::uint32_t>(single.size() + 1);
    EXPECT_TRUE(writeSinglePath(record, single));
    EXPECT_EQ(WString(buffer), single);
}

TEST(FileDialogResults, SaveNamesAndExtensions) {
    struct Case {
        WStringView patterns;
        WStringView extension;
    };
    // The extension comes from the last pattern of a semicolon list, and is empty when that
    // pattern's extension is a wildcard or absent, as with *.*, *.t?t and *.
    for (const Case& c : {Case{u"*.txt", u".txt"}, Case{u"*.txt;*.doc", u".doc"}, Case{u"*.*", u""},
                          Case{u"*.t?t", u""}, Case{u"*", u""}})
        EXPECT_EQ(extensionOfPatterns(c.patterns), c.extension) << testing::utf8(c.patterns);
    // The root folder "\" is not given a second backslash.
    EXPECT_EQ(joinFolderAndName(u"\\", u"a.txt"), u"\\a.txt");
    EXPECT_EQ(joinFolderAndName(u"\\Temp", u"a.txt"), u"\\Temp\\a.txt");
    EXPECT_TRUE(hasExtension(u"a.txt"));
    EXPECT_FALSE(hasExtension(u"a"));
    // A trailing dot counts as no extension.
    EXPECT_FALSE(hasExtension(u"a."));
}

class FileDialogsTest : public ::testing::Test {
protected:
    CoreTestDevice m_device;
    ui::TestDriver m_driver;

    // Creates the parent folders on the host first, so the file can be made in a folder the device
    // does not have yet.
    void makeFile(const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        testing::TestDevice::writeHostFile(path, "x");
    }

    // The texts of the open dialog's list rows.
    std::vector<WString> listRows() {
        std::vector<WString> rows;
        // Reads from the active window, so it must run while the open dialog is up.
        const ui::WindowHandle dialog = ui::getActiveWindow();
        const ui::WindowHandle list = ui::getDialogItem(dialog, control::OpenList);
        const auto count = ui::sendMessage(list, lv::msg::GetItemCount);
        for (int i = 0; i < count; ++i) {
            // Each row's text is copied into a 260-character buffer through the list's item
            // record.
            char16_t text[260] = {};
            lv::Item item;
            item.text = text;
            item.textMax = 260;
            ui::sendMessage(list, lv::msg::GetItemText, static_cast<ui::WParam>(i),
                            reinterpret_cast<ui::LParam>(&item));
            rows.emplace_back(text);
        }
        return rows;
    }
};

TEST_F(FileDialogsTest, OpenStartsInThePatternsFolderWithTheFilterApplied) {
    makeFile(m_device.store() / "My Documents" / "a.txt");
    makeFile(m_device.store() / "My Documents" / "b.doc");
    // A folder with a pattern as the starting file: the dialog opens in that folder and lists only
    // matching files, so b.doc is left out.
    char16_t buffer[260] = u"\\My Documents\\*.txt";
    ZOpenFileName record;
    record.filter = kFilter;
    record.file = buffer;
    record.maxFile = 260;
    std::vector<WString> rows;
    ui::whenIdle([&] {
        rows = listRows();
        // The button is found by its label across all windows; closing this way makes the call
        // return 0.
        m_driver.tap(m_driver.findByText(ui::kNoWindow, u"Отмена"));
    });
    EXPECT_EQ(ZShellGetOpenFileName(&record), 0);
    EXPECT_EQ(rows, std::vector<WString>{u"a"});  // the name column hides extensions
}

TEST_F(FileDialogsTest, OpenAllReturnsEveryFileInTheMultiFormat) {
    for (const char* name : {"c.txt", "a.txt", "b.txt"})
        makeFile(m_device.store() / "Temp" / name);
    char16_t buffer[260] = u"\\Temp";
    ZOpenFileName record;
    record.filter = kFilter;
    record.file = buffer;
    record.maxFile = 260;
    record.flags = flag::AllowMultiSelect;
    // The multi-select button takes every file of the folder: the call returns 1 and writes the
    // folder, then the sorted names.
    ui::whenIdle([&] { m_driver.tap(m_driver.findByText(ui::kNoWindow, u"Открыть Все")); });
    ASSERT_EQ(ZShellGetOpenFileName(&record), 1);
    EXPECT_EQ(stringsOf(buffer), (std::vector<WString>{u"\\Temp", u"a.txt", u"b.txt", u"c.txt"}));
    EXPECT_EQ(record.customData, 3);
    // One character short: no success, and the size field says so.
    record.maxFile = 6 + 6 + 6 + 6;
    ui::whenIdle([&] { m_driver.tap(m_driver.findByText(ui::kNoWindow, u"Открыть Все")); });
    // The answer needs 6 + 6 + 6 + 6 characters plus the final empty string, 25 in all, so 24
    // fails and maxFile becomes 0. The buffer still starts with \Temp, so this run lists the same
    // folder.
    EXPECT_EQ(ZShellGetOpenFileName(&record), 0);
    EXPECT_EQ(record.maxFile, 0u);
}

TEST_F(FileDialogsTest, SaveAppendsTheTypesExtensionToATypedName) {
    (void)registry::writeDword(registry::RootKey::LocalMachine, u"Software\\ZAVRO\\Shell\\OpenDlg",
                               u"ShowFileExt", 0);
    struct Case {
        WStringView typed;
        std::uint32_t type;
        WStringView expected;
    };
    // report with type 1 gets .txt; a name with its own extension is trimmed and kept; type 2
    // (*.*) adds nothing; a typed path replaces the starting folder \Temp\. ShowFileExt is 0 for
    // every case.
    for (const Case& c : {Case{u"report", 1, u"\\Temp\\report.txt"},
                          Case{u"  report.log ", 1, u"\\Temp\\report.log"},
                          Case{u"report", 2, u"\\Temp\\report"},
                          Case{u"\\My Documents\\report", 1, u"\\My Documents\\report.txt"}}) {
        char16_t buffer[260] = u"\\Temp\\";
        ZOpenFileName record;
        record.filter = kFilter;
        record.filterIndex = c.type;
        record.file = buffer;
        record.maxFile = 260;
        ui::whenIdle([&] {
            const ui::WindowHandle dialog = ui::getActiveWindow();
            ui::setDialogItemText(dialog, control::SaveName, c.typed);
            // Sending the OK command directly accepts the typed name without tapping a button.
            ui::sendMessage(dialog, ui::msg::Command, ui::id::Ok);
        });
        ASSERT_EQ(ZShellGetSaveFileName(&record), 1) << testing::utf8(c.typed);
        EXPECT_EQ(WString(buffer), c.expected);
    }
}

TEST_F(FileDialogsTest, SaveAtTheRootMakesNoNetworkPath) {
    char16_t buffer[260] = u"\\x.txt";
    ZOpenFileName record;
    record.file = buffer;
    record.maxFile = 260;
    ui::whenIdle([&] { ui::sendMessage(ui::getActiveWindow(), ui::msg::Command, ui::id::Ok); });
    ASSERT_EQ(ZShellGetSaveFileName(&record), 1);
    // The root and the name join with a single leading backslash; a doubled one would read as a
    // network path.
    EXPECT_EQ(WString(buffer), u"\\x.txt");
}

TEST_F(FileDialogsTest, BrowseLeavesTheNetworkOutWhenAsked) {
    for (const bool noNetwork : {false, true}) {
        char16_t buffer[260] = {};
        ZOpenFileName record;
        record.file = buffer;
        record.maxFile = 260;
        record.flags = noNetwork ? flag::NoNetwork : 0;
        int roots = 0;
        ui::whenIdle([&] {
            const ui::WindowHandle tree =
                ui::getDialogItem(ui::getActiveWindow(), control::BrowseTree);
            // Counts root nodes by walking from Root through Next until the handle is 0.
            for (auto node = ui::sendMessage(tree, ui::treeview::msg::GetNextItem,
                                             ui::treeview::tvgn::Root, 0);
                 node; node = ui::sendMessage(tree, ui::treeview::msg::GetNextItem,
                                              ui::treeview::tvgn::Next, node))
                ++roots;
            ui::sendMessage(ui::getActiveWindow(), ui::msg::Command, ui::id::Ok);
        });
        ASSERT_EQ(ZShellBrowseForFolder(&record, nullptr), 1);
        EXPECT_EQ(WString(buffer), u"\\");
        // Without NoNetwork the tree has a second root beside "\"; OK returns "\" in both runs.
        EXPECT_EQ(roots, noNetwork ? 1 : 2);
    }
}

TEST(SysInfoGauges, SizesTimesAndEmptyTotals) {
    // Sizes are given in megabytes and the second argument is the count of decimals: 2048 becomes
    // 2.0GB, while 1000 stays in MB.
    EXPECT_EQ(sysinfo::sizeText(2048, 1), u"2.0GB");
    EXPECT_EQ(sysinfo::sizeText(1000, 1), u"1000.0MB");
    EXPECT_EQ(sysinfo::sizeText(512.5, 2), u"512.50MB");
    // Seconds become hours and minutes: 3*3600 + 7*60 = 11220 gives 03:07, and the unknown time
    // gives empty text.
    EXPECT_EQ(sysinfo::timeText(3 * 3600 + 7 * 60), u"03:07");
    EXPECT_EQ(sysinfo::timeText(sysinfo::kUnknownTime), u"");
    sysinfo::Gauge empty;
    // A default gauge with nothing in it reports 0 percent.
    EXPECT_EQ(sysinfo::percentOf(empty), 0);
}

TEST(SysInfoGauges, BatteriesComeFromThePowerSupplyFolder) {
    // A plain TestDevice, as this test has no fixture; its temp folder holds a power-supply folder
    // with only a mains supply online.
    const testing::TestDevice device;
    const std::filesystem::path mains = device.temp() / "supplies" / "AC";
    std::filesystem::create_directories(mains);
    testing::TestDevice::writeHostFile(mains / "type", "Mains\n");
    testing::TestDevice::writeHostFile(mains / "online", "1\n");
    sys::setPowerSupplyFolder(device.temp() / "supplies");
    const auto gauges = sysinfo::powerGauges(sys::powerStatus());
    // Put back to the default right after reading, before any expectation can fail.
    sys::setPowerSupplyFolder({});
    // With only mains power, neither battery gauge shows.
    EXPECT_FALSE(gauges[0].visible);
    EXPECT_FALSE(gauges[1].visible);

    sys::PowerStatus power;
    // Charging at 40 percent shows the main gauge with its charging label; the backup's low flag
    // alone makes its gauge 50 used.
    power.batteryFlag = sys::battery::Charging;
    power.batteryLifePercent = 40;
    power.backupBatteryFlag = sys::battery::Low;
    const auto shown = sysinfo::powerGauges(power);
    ASSERT_TRUE(shown[0].visible);
    EXPECT_EQ(sysinfo::firstValue(shown[0]), u"Заряд");
    EXPECT_EQ(sysinfo::percentOf(shown[0]), 40);
    ASSERT_TRUE(shown[1].visible);
    EXPECT_EQ(shown[1].used, 50);  // only the low flag
    // A desktop knows no times: they stay blank.
    power.batteryFlag = sys::battery::High;
    // With the High flag the first value is blank.
    EXPECT_EQ(sysinfo::firstValue(sysinfo::powerGauges(power)[0]), u"");
}

TEST(SysInfoGauges, PlatformNames) {
    // Version 4.21 gives the SE line and 4.20 the plain one; a non-empty first argument is put in
    // front, and 5.2 gives 5.0.
    EXPECT_EQ(sysinfo::platformLine(u"", {4, 21, 0}), u"Windows Mobile 2003 SE");
    EXPECT_EQ(sysinfo::platformLine(u"Acme", {4, 20, 0}), u"Acme Windows Mobile 2003");
    EXPECT_EQ(sysinfo::platformLine(u"", {5, 2, 0}), u"Windows Mobile 5.0");
}

TEST_F(FileDialogsTest, SysInfoShowsACardMountedWhileItIsOpen) {
    // A host folder that is mounted as a card only while the dialog is open.
    const std::filesystem::path card = m_device.temp() / "card";
    std::filesystem::create_directories(card);
    int before = 0;
    int after = 0;
    const auto visibleGauges = [] {
        int count = 0;
        // Counts visible gauges among the six ids from FirstMemoryGauge on every page of the
        // dialog.
        for (const ui::WindowHandle page : ui::childWindows(ui::getActiveWindow()))
            for (int id = sysinfo::control::FirstMemoryGauge;
                 id < sysinfo::control::FirstMemoryGauge + 6; ++id)
                count += ui::isVisible(ui::getDialogItem(page, id)) ? 1 : 0;
        return count;
    };
    ui::whenIdle([&] {
        before = visibleGauges();
        (void)fs::MountTable::addMount({u"\\SD Card", card, false, true, false, true});
        // Advancing the clock by 5000 ms before counting again lets the open dialog show the card
        // mounted just above, so the count goes from 2 to 3.
        m_driver.advanceTime(5000);
        after = visibleGauges();
        ui::sendMessage(ui::getActiveWindow(), ui::msg::Command, ui::id::Cancel);
    });
    (void)ZShellGetSysInfoDialog(ui::kNoWindow);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 3);
    // The card icon is chosen from the mount's name.
    EXPECT_EQ(sysinfo::cardIcon(u"SD Card"), sysinfo::CardIcon::Sd);
    EXPECT_EQ(sysinfo::cardIcon(u"CF1"), sysinfo::CardIcon::Cf);
}

}  // namespace
}  // namespace zavro::core
