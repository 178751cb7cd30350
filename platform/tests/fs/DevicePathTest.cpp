/*
 * Checks the device path helpers. normalizePath turns a device path into one canonical backslash
 * form, or refuses it with err::InvalidName. The split and join helpers take such a path apart and
 * put it back together. isPathWithin compares paths without regard to case, and only at component
 * boundaries.
 */
#include <gtest/gtest.h>

#include "platform/fs/DevicePath.h"
#include "testing/TestDevice.h"

namespace zavro::fs {
namespace {

using zavro::testing::utf8;

TEST(DevicePath, NormalisesOrRefuses) {
    struct Case {
        WStringView input;
        WStringView expected;  // empty: refused with err::InvalidName
    };
    // Forward slashes, doubled or trailing separators and "." parts are folded away, and ".."
    // drops the part before it. A ".." that would climb above the root is refused, and so is an
    // embedded NUL, which needs the explicit length. "..." stays an ordinary name.
    const Case cases[] = {
        {u"\\My Documents\\a.txt", u"\\My Documents\\a.txt"},
        {u"/My Documents//a.txt/", u"\\My Documents\\a.txt"},
        {u"My Documents\\.\\a.txt", u"\\My Documents\\a.txt"},
        {u"\\a\\b\\..\\c", u"\\a\\c"},
        {u"\\a\\..", u"\\"},
        {u"", u"\\"},
        {u"\\", u"\\"},
        {u"\\..", u""},
        {u"\\a\\..\\..\\etc\\passwd", u""},
        {u"..\\x", u""},
        {u"\\a\\...", u"\\a\\..."},
        {WStringView(u"\\a\0b", 4), u""},
    };
    for (const Case& c : cases) {
        const auto result = normalizePath(c.input);
        if (c.expected.empty()) {
            EXPECT_EQ(result.error(), err::InvalidName) << utf8(c.input);
        } else {
            ASSERT_TRUE(result.ok()) << utf8(c.input);
            EXPECT_EQ(*result, c.expected) << utf8(c.input);
        }
    }
}

TEST(DevicePath, SplitsAndJoins) {
    EXPECT_EQ(pathComponents(u"\\"), std::vector<WString>{});
    EXPECT_EQ(pathComponents(u"\\a\\b c"), (std::vector<WString>{u"a", u"b c"}));
    EXPECT_EQ(parentPath(u"\\a\\b"), u"\\a");
    EXPECT_EQ(parentPath(u"\\a"), u"\\");
    EXPECT_EQ(pathName(u"\\a\\b"), u"b");
    EXPECT_EQ(pathName(u"\\"), u"");
    EXPECT_EQ(joinPath(u"\\", u"a"), u"\\a");
    EXPECT_EQ(joinPath(u"\\a", u"b"), u"\\a\\b");
}

TEST(DevicePath, TellsWhetherAPathLiesWithinAFolder) {
    EXPECT_TRUE(isPathWithin(u"\\Windows\\a.exe", u"\\WINDOWS"));
    EXPECT_TRUE(isPathWithin(u"\\Windows", u"\\windows"));
    EXPECT_TRUE(isPathWithin(u"\\anything", u"\\"));
    EXPECT_FALSE(isPathWithin(u"\\WindowsApps\\a", u"\\Windows"));
    EXPECT_FALSE(isPathWithin(u"\\Win", u"\\Windows"));
}

}  // namespace
}  // namespace zavro::fs
