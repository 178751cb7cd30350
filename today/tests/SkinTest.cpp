/*
 * Tests the skin description parser, integer reading and the lookup of skin folders. Skin::parse
 * reads INI-style text against a fixed 240×320 screen, which bounds coordinates and margins, and
 * each test checks the parsed fields, the defaults kept for absent or unreadable keys, and the
 * clamping of values outside their ranges. The folder tests build directories in the device store
 * and check which folder a name resolves to for each screen size.
 */
#include <gtest/gtest.h>

#include "Skin.h"
#include "SkinFolders.h"
#include "platform/registry/Settings.h"
#include "testing/TestDevice.h"

namespace zavro::today {
namespace {

// The screen every parse is measured against; the clamping checks below expect 240 and 320 as
// upper bounds.
constexpr ui::Size kScreen{240, 320};

// On a failed parse the test is marked failed but goes on with a default Skin, so the field checks
// still run.
Skin parsed(std::string_view text) {
    auto skin = Skin::parse(text, kScreen);
    EXPECT_TRUE(skin);
    return skin ? *skin : Skin{};
}

// The default battery indicator position is (-1,-1), and element fonts and colours stay unset so
// the general ones apply.
TEST(SkinTest, EmptyFileGivesEveryDefault) {
    const Skin skin = parsed("");
    EXPECT_EQ(skin.statusFont, SkinFont{});
    EXPECT_EQ(skin.labelFont.face, u"Tahoma");
    EXPECT_EQ(skin.labelFont.size, 9);
    EXPECT_TRUE(skin.labelFont.clearType);
    EXPECT_FALSE(skin.statusColor);
    EXPECT_EQ(skin.indicatorStates, 1);
    EXPECT_EQ(skin.indicatorOrder, 1);
    EXPECT_FALSE(skin.indicator);
    const ElementSkin& battery = skin.element(ElementKind::BatteryMain);
    EXPECT_EQ(battery.numStates, 1);
    EXPECT_EQ(battery.indicatorPos, (ui::Point{-1, -1}));
    EXPECT_EQ(battery.statusRect, ui::Rect{});
    EXPECT_FALSE(battery.statusFont);
    EXPECT_FALSE(battery.labelColor);
}

// Section names match regardless of case ("[general]" here, "[General]" elsewhere); an element's
// status font starts from face Tahoma, not from the general Courier New, and takes only its own
// size and bold.
TEST(SkinTest, ReadsGeneralBackgroundAndElementKeys) {
    const Skin skin = parsed(
        "; a comment\r\n[general]\r\nItemPaddingHor=3\r\nDefaultStatusFontFace=Courier New\r\n"
        "DefaultStatusFontSize=11\r\nDefaultStatusFontBold=1\r\nLabelTextColor=10,20,30\r\n"
        "StatusTextColor=1,2\r\nIndicator=Level\r\nIndicatorStates=4\r\nIndicatorVert=1\r\n"
        "[Background]\r\nMarginHor=5\r\nPaddingVert=2\r\n"
        "[StorageSD]\r\nStatusRect=1,2,60,20\r\nLabelRect=0,20,60,34\r\nNumStates=5\r\n"
        "StatusAlignHor=1\r\nStatusAlignVert=2\r\nIconPos=4,6\r\nIndicatorPos=2,30\r\n"
        "StatusFontSize=8\r\nStatusFontBold=1\r\nLabelTextColor=255,0,0\r\nAlpha=SDMask\r\n"
        "[Shortcut]\r\nFileIconPos=3,4\r\nFileIconSize=24\r\n");
    EXPECT_EQ(skin.itemPaddingHor, 3);
    EXPECT_EQ(skin.statusFont, (SkinFont{u"Courier New", 11, true, false, true}));
    EXPECT_EQ(skin.labelColor, ui::rgb(10, 20, 30));
    EXPECT_FALSE(skin.statusColor) << "two numbers are not a colour";
    EXPECT_EQ(skin.indicator, WString(u"Level"));
    EXPECT_EQ(skin.indicatorStates, 4);
    EXPECT_TRUE(skin.indicatorVert);
    EXPECT_EQ(skin.marginHor, 5);
    EXPECT_EQ(skin.paddingVert, 2);
    const ElementSkin& sd = skin.element(ElementKind::StorageSD);
    EXPECT_EQ(sd.statusRect, (ui::Rect{1, 2, 60, 20}));
    EXPECT_EQ(sd.numStates, 5);
    // The horizontal and vertical alignments share one value as hor + 4 × vert, here 1 + 4×2 = 9.
    EXPECT_EQ(sd.statusAlign, 1u + 4u * 2u);
    EXPECT_EQ(sd.iconPos, (ui::Point{4, 6}));
    EXPECT_EQ(sd.indicatorPos, (ui::Point{2, 30}));
    ASSERT_TRUE(sd.statusFont);
    EXPECT_EQ(*sd.statusFont, (SkinFont{u"Tahoma", 8, true, false, true}));
    EXPECT_FALSE(sd.labelFont);
    EXPECT_EQ(sd.labelColor, ui::rgb(255, 0, 0));
    EXPECT_EQ(sd.alpha, WString(u"SDMask"));
    // FileIconPos appears only under [Shortcut], so the SD element keeps the unset (-1,-1).
    EXPECT_EQ(sd.fileIconPos, (ui::Point{-1, -1}));
    const ElementSkin& shortcut = skin.element(ElementKind::Shortcut);
    EXPECT_EQ(shortcut.fileIconPos, (ui::Point{3, 4}));
    EXPECT_EQ(shortcut.fileIconSize, 24);
}

TEST(SkinTest, LinesEndAtLfAloneAsWellAsAtCrLf) {
    const Skin skin = parsed(
        "[General]\nItemPaddingHor=3\r\nItemPaddingVert=4\n[Background]\r\n"
        "MarginHor=5\n");
    EXPECT_EQ(skin.itemPaddingHor, 3);
    EXPECT_EQ(skin.itemPaddingVert, 4);
    EXPECT_EQ(skin.marginHor, 5);
}

TEST(SkinTest, HostileValuesAreClampedAndNamesKeptInTheFolder) {
    const Skin skin = parsed(
        "[General]\r\nIndicatorStates=0\r\nIndicator=..\\..\\secret\r\nIndicatorAlpha=/etc/x\r\n"
        "ItemPaddingHor=-7\r\n[Background]\r\nMarginVert=99999\r\nMarginHor=99999999999\r\n"
        "[BatteryMain]\r\nNumStates=0\r\nStatusRect=-5,-5,99999,99999999999\r\n"
        "LabelRect=50,40,10,5\r\nIconPos=-3,70000\r\nIndicatorPos=-1,5\r\nAlpha=..\r\n"
        "ChargeAlpha=C:Mask\r\nStatusAlignHor=9\r\nStatusFontSize=100000\r\n"
        "StatusTextColor=300,-2,7\r\n");
    // A state count of 0 becomes 1, and file names with ".." or a path are dropped instead of
    // kept.
    EXPECT_EQ(skin.indicatorStates, 1);
    EXPECT_FALSE(skin.indicator);
    EXPECT_FALSE(skin.indicatorAlpha);
    // Negative padding becomes 0 and a margin past the screen becomes its height, 320; a number
    // beyond int range leaves the default.
    EXPECT_EQ(skin.itemPaddingHor, 0);
    EXPECT_EQ(skin.marginVert, 320);
    EXPECT_EQ(skin.marginHor, 0) << "beyond the int range: the default";
    const ElementSkin& battery = skin.element(ElementKind::BatteryMain);
    EXPECT_EQ(battery.numStates, 1);
    // Rectangles are held within the 240×320 screen; a label rect whose right and bottom lie
    // before its left and top collapses to zero size at (50,40).
    EXPECT_EQ(battery.statusRect, (ui::Rect{0, 0, 240, 320}));
    EXPECT_EQ(battery.labelRect, (ui::Rect{50, 40, 50, 40}));
    // (-3,70000) is clamped to (0,320), but a point with -1 stays the unset (-1,-1) as a whole.
    EXPECT_EQ(battery.iconPos, (ui::Point{0, 320}));
    EXPECT_EQ(battery.indicatorPos, (ui::Point{-1, -1}));
    EXPECT_FALSE(battery.alpha);
    EXPECT_FALSE(battery.chargeAlpha);
    // A horizontal alignment of 9 is held at 2, the largest allowed, with vertical 0.
    EXPECT_EQ(battery.statusAlign, 2u);
    ASSERT_TRUE(battery.statusFont);
    EXPECT_LE(battery.statusFont->size, 72);
    // Each colour part is clamped to 0..255, so (300,-2,7) reads as (255,0,7).
    EXPECT_EQ(battery.statusColor, ui::rgb(255, 0, 7));
}

// readIntegers fills at most the array's length and returns how many numbers it read, stopping at
// the first text that is not a comma-separated number; leading spaces are allowed and a too-large
// number saturates at INT_MAX.
TEST(SkinTest, IntegersReadAsTheFormatDoes) {
    struct Case {
        std::u16string_view text;
        std::size_t count;
        int first;
    };
    const Case cases[] = {
        {u"1,2,3", 3, 1}, {u" -4, 5", 2, -4}, {u"7;8", 1, 7},
        {u"x,1", 0, 0},   {u"", 0, 0},        {u"99999999999999", 1, INT_MAX},
    };
    for (const Case& c : cases) {
        int values[3] = {};
        EXPECT_EQ(readIntegers(c.text, values), c.count);
        EXPECT_EQ(values[0], c.first);
    }
}

// The skins folder inside the device store, which skinsFolder prefers when it exists.
class SkinFolderTest : public ::testing::Test {
protected:
    testing::TestDevice device;
    std::filesystem::path skins = device.store() / "Program Files" / "Zavro" / "TodaySkins";
};

TEST_F(SkinFolderTest, VariantIsChosenPerScreenAndNothingIsDeleted) {
    std::filesystem::create_directories(skins / "Blue");
    std::filesystem::create_directories(skins / "BlueVGA");
    std::filesystem::create_directories(skins / "OnlyVGA");
    std::filesystem::create_directories(skins / "Plain");
    const WString folder = skinsFolder();
    EXPECT_EQ(folder, u"\\Program Files\\Zavro\\TodaySkins\\");

    // A 480×640 or 640×480 screen takes the "VGA" variant when present; the result keeps the
    // name's spelling as asked ("blueVGA") while the folder matches regardless of case.
    EXPECT_EQ(skinFolder(folder, u"Blue", {480, 640}), folder + u"BlueVGA\\");
    EXPECT_EQ(skinFolder(folder, u"Blue", {240, 320}), folder + u"Blue\\");
    EXPECT_EQ(skinFolder(folder, u"blue", {640, 480}), folder + u"blueVGA\\");
    // A skin with only one variant serves every screen size; ".." and unknown names give nothing.
    EXPECT_EQ(skinFolder(folder, u"Only", {240, 320}), folder + u"OnlyVGA\\");
    EXPECT_EQ(skinFolder(folder, u"Plain", {480, 640}), folder + u"Plain\\");
    EXPECT_FALSE(skinFolder(folder, u"Missing", {480, 640}));
    EXPECT_FALSE(skinFolder(folder, u"..", {480, 640}));
    EXPECT_TRUE(std::filesystem::is_directory(skins / "Blue"));
    EXPECT_TRUE(std::filesystem::is_directory(skins / "BlueVGA"));

    // The "VGA" folders fold into their base names, so each skin is listed once.
    EXPECT_EQ(skinNames(folder), (std::vector<WString>{u"Blue", u"Only", u"Plain"}));
}

// No skins folder exists in the store here, so the installed one under \Windows is used until the
// plugin's InstallDir value names another.
TEST_F(SkinFolderTest, InstalledSkinsServeWhenNoneAreStoredAndTheRegistryNamesAnother) {
    EXPECT_EQ(skinsFolder(), u"\\Windows\\TodaySkins\\");
    ASSERT_TRUE(registry::writeString(registry::RootKey::LocalMachine,
                                      u"Software\\Apps\\Zavro Today Plugin", u"InstallDir",
                                      u"\\Apps\\Z"));
    EXPECT_EQ(skinsFolder(), u"\\Apps\\Z\\TodaySkins\\");
}

}  // namespace
}  // namespace zavro::today
