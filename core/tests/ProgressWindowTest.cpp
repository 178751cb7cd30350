/*
 * Drives the core's progress window through the messages it is sent and a test driver that taps
 * controls and turns the screen. The tests cover bar positions that add, set, step and ignore
 * overflow; main ranges wider than 32 bits; label lines and cancelling; layout across a screen
 * turn; and how long paths are cut. Each test creates its window from a record and destroys it
 * itself.
 */
#include <gtest/gtest.h>

#include "core/ProgressWindow.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/ProgressMessages.h"
#include "support/WindowClasses.h"

namespace zavro::core {
namespace {

using namespace progressWindow;
namespace pm = support::msg;

class ProgressWindowTest : public ::testing::Test {
protected:
    // The record opens with its own size. `range` is the main bar's maximum, and `multi` picks the
    // creator that shows the overall bar.
    ui::WindowHandle create(bool multi, std::uint32_t range = 1000) {
        const ZProgressWindowRecord record{
            sizeof(ZProgressWindowRecord), ui::kNoWindow, nullptr, range, 0, 0, 0};
        return multi ? ZShellCreateMultiProgressWnd(&record)
                     : ZShellCreateSinglProgressWnd(&record);
    }
    static ui::LResult position(ui::WindowHandle window, int bar) {
        // The position is read from the bar's dialog item itself, not from the window's own state.
        return ui::sendDialogItemMessage(window, bar, support::progress::GetPos);
    }
    ui::TestDriver m_driver;
};

TEST_F(ProgressWindowTest, BarsAddSetStepAndIgnoreValuesPastTheEnd) {
    const ui::WindowHandle window = create(true, 1000);
    ASSERT_NE(window, ui::kNoWindow);
    EXPECT_TRUE(ui::isVisible(ui::getDialogItem(window, OverallBar)));
    // The value goes in wParam, and an lParam of 1 adds it: 100 then 250 give 350. A result of 0
    // means the window has not been cancelled.
    EXPECT_EQ(ui::sendMessage(window, pm::ProgressMainPos, 100, 1), 0);
    EXPECT_EQ(ui::sendMessage(window, pm::ProgressMainPos, 250, 1), 0);
    EXPECT_EQ(position(window, MainBar), 350);
    ui::sendMessage(window, pm::ProgressMainPos, 2000, 0);  // not below the maximum: ignored
    EXPECT_EQ(position(window, MainBar), 350);
    // A value of -1 with lParam 0 steps by one: 350 becomes 351.
    ui::sendMessage(window, pm::ProgressMainPos, static_cast<ui::WParam>(-1), 0);
    EXPECT_EQ(position(window, MainBar), 351);
    // The overall bar gets a range from 5 to 10. Adding 2 gives 7, so its position starts at the
    // low end.
    ui::sendMessage(window, pm::ProgressOverallRange, 5, 10);
    ui::sendMessage(window, pm::ProgressOverallPos, 2, 1);
    EXPECT_EQ(position(window, OverallBar), 7);
    ui::destroyWindow(window);

    const ui::WindowHandle single = create(false);
    EXPECT_FALSE(ui::isVisible(ui::getDialogItem(single, OverallBar)));
    ui::destroyWindow(single);
    // A record whose size field is not sizeof(ZProgressWindowRecord) is refused, and no window is
    // made.
    const ZProgressWindowRecord wrongSize{12, ui::kNoWindow, nullptr, 1, 0, 0, 0};
    EXPECT_EQ(ZShellCreateSinglProgressWnd(&wrongSize), ui::kNoWindow);
}

// A copy of 2 GiB or more keeps the bar in proportion to the bytes done.
TEST_F(ProgressWindowTest, RangesBeyondThirtyTwoBitsKeepTheirProportion) {
    const ui::WindowHandle window = create(true);
    constexpr std::uint64_t kThreeGiB = std::uint64_t{3} << 30;
    // The 64-bit range travels in lParam.
    ui::sendMessage(window, pm::ProgressMainRange, 0, static_cast<ui::LParam>(kThreeGiB));
    support::ProgressRange range;
    ui::sendDialogItemMessage(window, MainBar, support::progress::GetRange, 0,
                              reinterpret_cast<ui::LParam>(&range));
    // The bar's own high end is scaled down from 3 GiB, so the checks compare fractions, not raw
    // positions.
    ASSERT_GT(range.high, 0);
    const auto fraction = [&] { return double(position(window, MainBar)) / range.high; };
    for (int i = 0; i < 3; ++i)
        ui::sendMessage(window, pm::ProgressMainPos, std::uint64_t{1} << 29, 1);
    EXPECT_NEAR(fraction(), 0.5, 0.001);
    ui::sendMessage(window, pm::ProgressMainPos, kThreeGiB - 1, 0);
    EXPECT_NEAR(fraction(), 1.0, 0.001);
    ui::destroyWindow(window);
}

TEST_F(ProgressWindowTest, LabelsLinesAndCancel) {
    const ui::WindowHandle window = create(false);
    ui::sendMessage(window, pm::ProgressStatus, 0,
                    reinterpret_cast<ui::LParam>(u"Копировать файл..."));
    ui::sendMessage(window, pm::ProgressFirstLabel, 0, reinterpret_cast<ui::LParam>(u"Из"));
    ui::sendMessage(window, pm::ProgressFirstLine, 0,
                    reinterpret_cast<ui::LParam>(u"\\Temp\\a.txt"));
    EXPECT_EQ(ui::getDialogItemText(window, Status), u"Копировать файл...");
    // The line joins the label, ": " and the path.
    EXPECT_EQ(ui::getDialogItemText(window, FirstLine), u"Из: \\Temp\\a.txt");

    m_driver.tap(ui::getDialogItem(window, Cancel));
    m_driver.waitForIdle();
    // Once Cancel has been tapped, the position message returns 1, which tells the sender to stop.
    EXPECT_EQ(ui::sendMessage(window, pm::ProgressMainPos, 1, 1), 1);
    ui::destroyWindow(window);
}

TEST_F(ProgressWindowTest, TheCoresWindowFillsTheScreenAndFollowsItsTurns) {
    const ui::WindowHandle window = create(true);
    const auto widthOf = [](ui::WindowHandle w) {
        const ui::Rect r = ui::windowRect(w);
        return r.right - r.left;
    };
    std::vector<ui::Rect> areas;
    for (int turn = 0; turn < 2; ++turn) {
        const ui::Rect area = ui::workArea();
        areas.push_back(area);
        // The window covers the work area exactly in both orientations.
        EXPECT_EQ(ui::windowRect(window), area) << "turn " << turn;
        // The bars run across the window, whichever way the screen stands.
        EXPECT_GT(widthOf(ui::getDialogItem(window, MainBar)), widthOf(window) * 9 / 10);
        const ui::Rect cancel = ui::windowRect(ui::getDialogItem(window, Cancel));
        EXPECT_LE(cancel.bottom, area.bottom);
        m_driver.rotate();
    }
    EXPECT_GT(areas[1].width(), areas[0].width());  // portrait, then landscape
    ui::destroyWindow(window);
}

TEST(ProgressLine, LongPathsAreCutFromTheLeft) {
    // The result never exceeds the width and is cut from the left behind "...". Here 4 + 3 + 13 =
    // 20 characters keep "\december.txt", and "abcdef" cut to 5 keeps "...ef".
    EXPECT_EQ(lineText(u"Из: ", u"\\a\\b.txt", 20), u"Из: \\a\\b.txt");
    EXPECT_EQ(lineText(u"Из: ", u"\\My Documents\\Reports\\2026\\december.txt", 20),
              u"Из: ...\\december.txt");
    EXPECT_EQ(lineText(u"", u"abcdef", 5), u"...ef");
}

}  // namespace
}  // namespace zavro::core
