/*
 * Checks the pure text and number helpers behind the panel's status lines against tables of
 * literal inputs and expected outputs: size formatting, storage texts per mode, battery texts per
 * flag, animation frames and indicator fill. Nothing here touches a window or the registry.
 */
#include <gtest/gtest.h>

#include "IndicatorTexts.h"
#include "PanelPainter.h"
#include "platform/sys/SystemStatus.h"
#include "testing/TestDevice.h"

namespace zavro::today {
namespace {

TEST(IndicatorTextsTest, SizesTakeTheUnitThatKeepsThemBelowAHundred) {
    struct Case {
        std::uint64_t bytes;
        std::u16string_view text;
    };
    // Values under ten in their unit keep one decimal and larger ones keep none; reaching 100
    // moves to the next unit, so 100 B is 0.1k and 150×1024 B is 0.1M. T is the last unit, so
    // 5<<50 bytes stays 5120T.
    const Case cases[] = {
        {0, u"0.0B"},        {99, u"99B"},          {100, u"0.1k"},        {1536, u"1.5k"},
        {50 * 1024, u"50k"}, {150 * 1024, u"0.1M"}, {1ULL << 30, u"1.0G"}, {5ULL << 50, u"5120T"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatSize(c.bytes), c.text) << c.bytes;
}

TEST(IndicatorTextsTest, StorageTextsInEveryMode) {
    EXPECT_EQ(storageStatus(StorageMode::Free, 1536, 4096), u"F:1.5k");
    // Used is total minus free, 4096−1024 = 3072 = 3.0k, and the percent mode shows that used
    // share, 3072/4096 = 75 %.
    EXPECT_EQ(storageStatus(StorageMode::Used, 1024, 4096), u"U:3.0k");
    EXPECT_EQ(storageStatus(StorageMode::Total, 1024, 4096), u"T:4.0k");
    EXPECT_EQ(storageStatus(StorageMode::Percent, 1024, 4096), u"75 %");
    // A total of zero has no percentage to divide by.
    EXPECT_EQ(storageStatus(StorageMode::Percent, 0, 0), u"100 %");
    EXPECT_EQ(percentFree(10, 0), 0);
    EXPECT_EQ(nextMode(StorageMode::Percent), StorageMode::Free);
}

TEST(IndicatorTextsTest, BatteryTextsByPercentageAndFlag) {
    using namespace sys::battery;
    struct Case {
        std::uint8_t flag;
        std::uint8_t percent;
        std::u16string_view text;
    };
    const Case cases[] = {
        {High, 80, u"80 %"},
        {High, PercentUnknown, u"High"},
        {Low, PercentUnknown, u"Low"},
        {Critical, PercentUnknown, u"Crit."},
        {Low | Charging, PercentUnknown, u"Low Charg."},
        {0, PercentUnknown, u"???"},
        {NoBattery, PercentUnknown, u"???"},
        {Unknown, PercentUnknown, u"???"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(batteryStatus(c.flag, c.percent), c.text) << int{c.flag};
}

TEST(IndicatorTextsTest, FramesAndIndicatorFillFollowTheLevel) {
    // With 5 states a level of 39 gives 39×5/100 = 1.95, so frame 1; 100 would be 5 and is held at
    // the last frame, 4; one state and negative levels give frame 0.
    EXPECT_EQ(frameForLevel(5, 0), 0);
    EXPECT_EQ(frameForLevel(5, 39), 1);
    EXPECT_EQ(frameForLevel(5, 100), 4);
    EXPECT_EQ(frameForLevel(1, 100), 0);
    EXPECT_EQ(frameForLevel(4, -1), 0);
    // filledLength takes (length, level, states): with 4 states a level of 50 fills 40×50/100 = 20
    // pixels, while one state fills the whole 40 already at 50.
    EXPECT_EQ(filledLength(40, 50, 1), 40);
    EXPECT_EQ(filledLength(40, 50, 4), 20);
    EXPECT_EQ(filledLength(40, 100, 4), 40);
    EXPECT_EQ(filledLength(40, 0, 4), 0);
}

}  // namespace
}  // namespace zavro::today
