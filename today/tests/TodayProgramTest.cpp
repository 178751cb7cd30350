#include <filesystem>

#include <gtest/gtest.h>

#include "PanelSettings.h"
#include "platform/device/DeviceFolders.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Bitmap.h"
#include "testing/RunProgram.h"
#include "testing/TempDir.h"

// zavro-today as a person starts it: the real HomePanel.dll, found in \Windows and called by its
// ordinals.
namespace zavro::today {
namespace {

using testing::builtProgram;
using testing::runProgram;

class TodayProgramTest : public ::testing::Test {
protected:
    testing::ProgramOutput run(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--device", device.string(), "--headless", "--screenshot",
                                         shot.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runProgram(builtProgram("zavro-today"), args, {{"ZAVRO_LANG", "en"}});
    }
    testing::TempDir temp;
    std::filesystem::path device = temp / "device";
    std::filesystem::path shot = temp / "shot.png";
};

TEST_F(TodayProgramTest, ShowsThePanelOfTheLibraryWithItsSkin) {
    const auto result = run({});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto picture = ui::Bitmap::loadPng(shot);
    ASSERT_TRUE(picture);
    // The settings element of the installed skin: a light tile with a dark gear, where the
    // screen alone would show its pale watermark.
    const ui::Color gear = picture->pixel(52, 48);
    EXPECT_LT(ui::redOf(gear) + ui::greenOf(gear) + ui::blueOf(gear), 300);

    // The panel wrote the defaults of a fresh device.
    device::setDeviceFolder(device);
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine, kShortcutsKey, u"0000"),
              WString(defaultShortcuts()[0]));
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine, kSettingsKey, u"Skin"),
              std::nullopt)
        << "settings are only read";
}

TEST_F(TodayProgramTest, OpensTheOptionsAndRefusesALibraryWithoutTheItem) {
    const auto options = run({"--options"});
    EXPECT_EQ(options.exitCode, 0) << options.err;
    auto picture = ui::Bitmap::loadPng(shot);
    ASSERT_TRUE(picture);
    // The dialog's caption bar crosses the top of the screen.
    const ui::Color caption = picture->pixel(240, 10);
    EXPECT_GT(ui::blueOf(caption), ui::redOf(caption) + 40);

    const auto missing = run({"--library", "Missing.dll"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Missing.dll"), std::string::npos);
}

}  // namespace
}  // namespace zavro::today
