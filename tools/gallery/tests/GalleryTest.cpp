#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/device/DeviceFolders.h"
#include "platform/sys/Process.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace zavro::ui {
namespace {

using zavro::testing::builtProgram;
using zavro::testing::runProgram;

// The gallery in both orientations, as people see it: the title strip on top, the menu bar at
// the bottom, white work areas.
TEST(Gallery, HeadlessScreenshotsShowBothOrientations) {
    zavro::testing::TempDir temp;
    struct Case {
        const char* screen;
        int width;
        int height;
    };
    for (const Case c : {Case{"480x640", 480, 640}, Case{"640x480", 640, 480}}) {
        const auto shot = temp / (std::string(c.screen) + ".png");
        const auto result = runProgram(builtProgram("zavro-gallery"),
                                       {"--device", (temp / "device").string(), "--headless",
                                        "--screen", c.screen, "--screenshot", shot.string()});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto bitmap = Bitmap::loadPng(shot);
        ASSERT_TRUE(bitmap.ok());
        EXPECT_EQ(bitmap->width(), c.width);
        EXPECT_EQ(bitmap->height(), c.height);
        EXPECT_EQ(bitmap->pixel(c.width - 3, 3), rgb(16, 82, 164));               // the title strip
        EXPECT_EQ(bitmap->pixel(c.width - 3, c.height - 3), rgb(236, 236, 236));  // the bar
    }
}

TEST(Gallery, RefusesMalformedDeviceOptions) {
    const auto result = runProgram(builtProgram("zavro-gallery"), {"--screen", "wide"});
    EXPECT_EQ(result.exitCode, 2);
}

// Another program of the device finds the gallery's window by class and posts it a command.
TEST(Gallery, WindowsOfAnotherProgramAreFoundAndPostedTo) {
    zavro::testing::TempDir temp;
    device::setDeviceFolder(temp / "device");
    auto gallery = sys::Process::startHost(builtProgram("zavro-gallery"),
                                           {"--device", (temp / "device").string(), "--headless"});
    ASSERT_TRUE(gallery.ok());
    // The gallery runs until told to stop: stop it whatever the outcome.
    const std::unique_ptr<sys::Process, void (*)(sys::Process*)> stop(
        &*gallery, [](sys::Process* p) {
            if (!p->wait(0))
                kill(p->id(), SIGTERM);
        });
    WindowHandle found = kNoWindow;
    for (int i = 0; i < 500 && found == kNoWindow; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        found = findWindow(u"ZavroGallery");
    }
    ASSERT_NE(found, kNoWindow);
    EXPECT_EQ(findWindow(u"ZavroGallery", u"Control gallery"), found);
    EXPECT_EQ(findWindow(u"ZavroGallery", u"Another title"), kNoWindow);
    EXPECT_TRUE(postMessage(found, msg::Command, id::Ok, 0));
    EXPECT_TRUE(gallery->wait(10000));
    EXPECT_EQ(gallery->exitCode(), 0u);
    // Once the program is gone its window is no longer found.
    EXPECT_EQ(findWindow(u"ZavroGallery"), kNoWindow);
}

// The same on the SDL backend under a virtual X server.
TEST(Gallery, SdlSmokeUnderXvfb) {
    if (!std::filesystem::exists("/usr/bin/xvfb-run"))
        GTEST_SKIP() << "Xvfb is not installed";
    zavro::testing::TempDir temp;
    const auto shot = temp / "sdl.png";
    const auto result =
        runProgram("/usr/bin/xvfb-run",
                   {"-a", "-s", "-screen 0 1024x768x24", builtProgram("zavro-gallery").string(),
                    "--device", (temp / "device").string(), "--screenshot", shot.string()},
                   {{"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto bitmap = Bitmap::loadPng(shot);
    ASSERT_TRUE(bitmap.ok());
    EXPECT_EQ(bitmap->width(), 480);
    EXPECT_EQ(bitmap->pixel(477, 3), rgb(16, 82, 164));
}

}  // namespace
}  // namespace zavro::ui
