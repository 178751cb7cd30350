/*
 * Exercises wildcard matching and FileFinder listings over folders that TestDevice builds on the
 * host. The fixture's find helper follows the platform protocol: findFirst fills the first
 * FindData and returns a finder or null, then findNext runs until it returns false, after which
 * the last error must be err::NoMoreFiles. The tests cover listing order, the fields of a record,
 * the error codes, mount points merged into a folder, and the names-only listing agreeing with the
 * full one.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Case.h"
#include "testing/TestDevice.h"

namespace zavro::fs {
namespace {

using zavro::testing::TestDevice;
using zavro::testing::utf8;

// "*.*" also matches a name with no dot, and "*.txt" needs the name to end in ".txt", not just
// contain it. "?" stands for exactly one character, and case is ignored.
TEST(Wildcard, MatchesAsThePlatformDoes) {
    struct Case {
        WStringView pattern;
        WStringView name;
        bool matches;
    };
    const Case cases[] = {
        {u"*", u"anything.txt", true},
        {u"*", u".hidden", true},
        {u"*.*", u"README", true},
        {u"*.*", u"a.b.c", true},
        {u"*.txt", u"NOTES.TXT", true},
        {u"*.txt", u"notes.txt.bak", false},
        {u"*.txt", u"txt", false},
        {u"a?c", u"abc", true},
        {u"a?c", u"ac", false},
        {u"a?c", u"abbc", false},
        {u"a*.*", u"abc", true},
        {u"b*.*", u"abc", false},
        {u"report.*", u"report", true},
        {u"*b*", u"abc", true},
        {u"*x*", u"abc", false},
        {u"\u0444*", u"\u0424\u0430\u0439\u043b", true},
        {u"exact.txt", u"EXACT.txt", true},
        {u"exact.txt", u"exact.txt2", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesWildcard(c.pattern, c.name), c.matches)
            << utf8(c.pattern) << " vs " << utf8(c.name);
    }
}

// Each test gets a fresh TestDevice. SetUp places six five-byte files, one of them dot-prefixed,
// and one folder under My Documents, so listing that folder yields seven entries.
class FileFinderTest : public ::testing::Test {
protected:
    TestDevice m_device;

    void SetUp() override {
        const auto docs = m_device.store() / "My Documents";
        for (const char* name : {"b.txt", "A.doc", "_under", "c", ".dot", "Z.TXT"}) {
            TestDevice::writeHostFile(docs / name, "12345");
        }
        std::filesystem::create_directories(docs / "Folder");
    }

    // Returns an empty list when findFirst fails, leaving its error for the caller; otherwise it
    // gathers names until findNext reports the end.
    std::vector<WString> find(WStringView pattern) {
        std::vector<WString> names;
        FindData data;
        auto finder = FileFinder::findFirst(pattern, data);
        if (!finder)
            return names;
        do {
            names.push_back(data.name);
        } while (finder->findNext(data));
        EXPECT_EQ(lastError(), err::NoMoreFiles);
        return names;
    }
};

// The order compares without regard to case, so "b.txt" comes before "c" and "Folder", and
// "_under" follows "Z.TXT". "*.*" yields the same seven entries, since it matches dotless names
// too.
TEST_F(FileFinderTest, ListsInNameOrderWithoutDotEntries) {
    EXPECT_EQ(find(u"\\My Documents\\*"), (std::vector<WString>{u".dot", u"A.doc", u"b.txt", u"c",
                                                                u"Folder", u"Z.TXT", u"_under"}));
    EXPECT_EQ(find(u"\\my documents\\*.txt"), (std::vector<WString>{u"b.txt", u"Z.TXT"}));
    EXPECT_EQ(find(u"\\My Documents\\*.*").size(), 7u);
    EXPECT_EQ(find(u"\\My Documents\\B.TXT"), (std::vector<WString>{u"b.txt"}));
}

// Names that agree for a long way, or differ in case alone, or only past their twelfth
// character, still list in the order of a plain comparison without regard to case.
TEST_F(FileFinderTest, LongNamesSharingTheirBeginningListInNameOrder) {
    const WString names[] = {
        u"report-2024-final.txt",
        u"REPORT-2024-FINAL.TXT2",
        u"report-2024-",
        u"Report-2024-final.txt.bak",
        u"report-2024-a",
        u"report-2024",
        u"\u0444\u0430\u0439\u043b-\u0434\u043b\u0438\u043d\u043d\u043e\u0435-\u0438\u043c\u044f-1",
        u"\u0424\u0410\u0419\u041b-\u0434\u043b\u0438\u043d\u043d\u043e\u0435-\u0438\u043c\u044f-0",
        u"report-2024-final.tx",
        u"report-2024_final"};
    const auto folder = m_device.store() / "Sorted";
    for (const WString& name : names)
        TestDevice::writeHostFile(folder / utf8(name), "1");
    std::vector<WString> expected(std::begin(names), std::end(names));
    // Names that tie under the case-blind comparison fall back to a plain comparison of code
    // units, so the expected order is total.
    std::sort(expected.begin(), expected.end(), [](const WString& a, const WString& b) {
        const int compared = text::compareNoCase(a, b);
        return compared != 0 ? compared < 0 : a < b;
    });
    EXPECT_EQ(find(u"\\Sorted\\*"), expected);
}

// SetUp wrote b.txt with five bytes and no attributes, so it reports size 5 and attr::Normal. Its
// write time must be no later than now and within the last 600 seconds of ticks.
TEST_F(FileFinderTest, FillsTheFindRecord) {
    FindData data;
    auto finder = FileFinder::findFirst(u"\\My Documents\\b.txt", data);
    ASSERT_TRUE(finder);
    EXPECT_EQ(data.size, 5u);
    EXPECT_EQ(data.attributes, attr::Normal);
    const sys::FileTime now = sys::currentFileTime();
    EXPECT_LE(data.lastWriteTime, now);
    EXPECT_GT(data.lastWriteTime.ticks, now.ticks - 600 * sys::kTicksPerSecond);
    EXPECT_GT(data.creationTime.ticks, 0u);

    finder = FileFinder::findFirst(u"\\My Documents\\Folder", data);
    ASSERT_TRUE(finder);
    EXPECT_EQ(data.attributes, attr::Directory);
    EXPECT_EQ(data.size, 0u);

    finder = FileFinder::findFirst(u"\\My Documents\\.dot", data);
    ASSERT_TRUE(finder);
    EXPECT_EQ(data.attributes, attr::Hidden);
}

// findFirst returns null and sets the last error. A folder that exists but has no match gives
// FileNotFound, and a missing folder or one that is really a file gives PathNotFound. A climb
// above the root or a wildcard in a folder part gives InvalidName.
TEST_F(FileFinderTest, ReportsThePlatformsErrors) {
    struct Case {
        WStringView pattern;
        ErrorCode error;
    };
    const Case cases[] = {
        {u"\\My Documents\\*.none", err::FileNotFound},
        {u"\\My Documents\\missing.txt", err::FileNotFound},
        {u"\\Nowhere\\*", err::PathNotFound},
        {u"\\My Documents\\b.txt\\*", err::PathNotFound},
        {u"\\..\\*", err::InvalidName},
        {u"\\My*\\*", err::InvalidName},
    };
    for (const Case& c : cases) {
        FindData data;
        // Resetting the last error first proves that findFirst itself set it.
        setLastError(err::Success);
        EXPECT_EQ(FileFinder::findFirst(c.pattern, data), nullptr) << utf8(c.pattern);
        EXPECT_EQ(lastError(), c.error) << utf8(c.pattern);
    }
}

// The mount shows as one entry, Music, in place of the host's MUSIC. So "m*" finds only that
// entry, and the full listing grows from seven to eight.
TEST_F(FileFinderTest, MountPointsAreMergedIntoTheirFolder) {
    const auto music = m_device.hostFolder("music");
    // A host folder of the same name is hidden by the mount.
    std::filesystem::create_directories(m_device.store() / "My Documents" / "MUSIC");
    ASSERT_TRUE(MountTable::addMount({u"\\My Documents\\Music", music}).ok());
    EXPECT_EQ(find(u"\\My Documents\\m*"), (std::vector<WString>{u"Music"}));
    EXPECT_EQ(find(u"\\My Documents\\*").size(), 8u);
}

// A listing by names alone holds what the full listing holds, in its order and of the same kinds:
// files, folders, links to either, and mount points; links that lead nowhere are left out of both.
TEST_F(FileFinderTest, ListingByNamesHoldsTheItemsOfTheFullListing) {
    const auto docs = m_device.store() / "My Documents";
    std::filesystem::create_symlink(docs / "b.txt", docs / "to file");
    std::filesystem::create_symlink(docs / "Folder", docs / "to folder");
    std::filesystem::create_symlink(docs / "nothing", docs / "to nothing");
    std::filesystem::create_directories(docs / "MUSIC");
    ASSERT_TRUE(MountTable::addMount({u"\\My Documents\\Music", m_device.hostFolder("music")}));

    const auto full = FileFinder::list(u"\\My Documents");
    const auto names = FileFinder::listNames(u"\\My Documents");
    ASSERT_TRUE(full.ok() && names.ok());
    // Only the folder and reparse-point bits are compared, because the names-only listing is
    // checked for kind, not for sizes or times.
    constexpr std::uint32_t kKind = attr::Directory | attr::ReparsePoint;
    const auto kinds = [](const std::vector<FindData>& items) {
        std::vector<std::pair<WString, std::uint32_t>> kinds;
        for (const FindData& item : items)
            kinds.emplace_back(item.name, item.attributes & kKind);
        return kinds;
    };
    EXPECT_EQ(kinds(*names), kinds(*full));
    const auto kindOf = [&](WStringView name) {
        const auto item = std::find_if(names->begin(), names->end(),
                                       [&](const FindData& data) { return data.name == name; });
        return item == names->end() ? std::optional<std::uint32_t>()
                                    : std::optional(item->attributes & kKind);
    };
    // A link to a file shows as a reparse point, a link to a folder carries both bits, the mount
    // is a plain folder, and a dangling link is absent.
    EXPECT_EQ(kindOf(u"b.txt"), 0u);
    EXPECT_EQ(kindOf(u"Music"), attr::Directory);
    EXPECT_EQ(kindOf(u"to file"), attr::ReparsePoint);
    EXPECT_EQ(kindOf(u"to folder"), kKind);
    EXPECT_EQ(kindOf(u"to nothing"), std::nullopt);
    EXPECT_EQ(FileFinder::listNames(u"\\My Documents\\Nowhere").error(), err::PathNotFound);
}

}  // namespace
}  // namespace zavro::fs
