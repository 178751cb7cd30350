/*
 * Tests the exported C entry points end to end: create an engine, encrypt with a window as the
 * progress target, then destroy it. A window class registered for the test records the progress
 * messages it receives and cancels on the second chunk. The test then checks the order of those
 * messages and that the cancelled encryption left no output file.
 */
#include <vector>

#include <gtest/gtest.h>

#include "crypt/CipherEngine.h"
#include "crypt/CipherExports.h"
#include "platform/fs/MountTable.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "support/ProgressMessages.h"
#include "testing/TestDevice.h"

namespace zavro::crypt {
namespace {

using testing::TestDevice;

// A stand-in for the progress window: records the messages and cancels on the second chunk.
std::vector<std::uint32_t> g_messages;
// Counts ProgressMainPos messages across the window's life; it is global because the window
// procedure is a free function, and it is never reset.
int g_chunks = 0;

ui::LResult progressProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                         ui::LParam lParam) {
    // Only messages between ProgressOverallPos and ProgressStatus are treated as progress; every
    // other message goes to the default procedure.
    if (message >= support::msg::ProgressOverallPos && message <= support::msg::ProgressStatus) {
        g_messages.push_back(message);
        // Returning 1 on the second ProgressMainPos is the cancel answer.
        return message == support::msg::ProgressMainPos && ++g_chunks == 2 ? 1 : 0;
    }
    return ui::defWindowProc(window, message, wParam, lParam);
}

TEST(CipherExports, ProgressGoesToTheWindowAndItsCancelStopsTheRun) {
    ui::TestDriver driver;
    TestDevice device;
    ASSERT_TRUE(ui::registerClass({u"TestProgress", &progressProc, 0, 0, std::nullopt}));
    const ui::WindowHandle window =
        ui::createWindow({u"TestProgress", u"", 0, 0, {0, 0, 100, 100}});
    ASSERT_NE(window, ui::kNoWindow);
    TestDevice::writeHostFile(device.store() / "big.bin", std::string(100000, 'x'));

    ZCryptEngine* engine = ZCryptCreate();
    ZCryptPasswordRecord record{u"pw", 0};
    // 100000 bytes take more than one 32768-byte chunk, so the second chunk's message arrives and
    // cancels the run.
    EXPECT_EQ(ZCryptEncryptFile(engine, u"\\big.bin", &record, window, 0), result::Cancelled);
    ZCryptDestroy(engine);
    // Nothing follows the cancelling ProgressMainPos, so the engine stops sending as soon as it is
    // told to cancel.
    EXPECT_EQ(g_messages, (std::vector<std::uint32_t>{
                              support::msg::ProgressOverallRange, support::msg::ProgressMainPos,
                              support::msg::ProgressOverallPos, support::msg::ProgressMainPos}));
    // The cancelled run leaves no encrypted file behind.
    EXPECT_FALSE(std::filesystem::exists(device.store() / "big_bin.zxf"));
    ui::destroyWindow(window);
    ui::unregisterClass(u"TestProgress");
}

}  // namespace
}  // namespace zavro::crypt
