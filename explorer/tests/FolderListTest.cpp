/*
 * Tests FolderList, the stored lists of folders of kinds Bookmarks, SendTo and NetPaths, as loaded
 * from and saved to the registry. The store helper writes a raw Count and the PathN, NameN and
 * FlagN values under the bookmarks key, so loading can be checked against hand-made data. The
 * paths helper reduces a loaded list to its paths for comparison.
 */
#include <gtest/gtest.h>

#include "FolderList.h"
#include "platform/registry/Settings.h"
#include "platform/text/Format.h"
#include "testing/TestDevice.h"

namespace zavro::explorer {
namespace {

using registry::RootKey;
constexpr WStringView kBookmarks = u"Software\\ZAVRO\\Explorer\\OptionsBookmarks";

class FolderListTest : public ::testing::Test {
protected:
    static void store(std::uint32_t count, std::initializer_list<const char16_t*> paths) {
        // ASSERT in a void helper returns only from the helper, so a failed write stops the
        // storing but not the calling test.
        ASSERT_TRUE(registry::writeDword(RootKey::LocalMachine, kBookmarks, u"Count", count).ok());
        unsigned index = 0;
        for (const char16_t* path : paths) {
            // A null path writes no Path value but still writes Name and Flag, making an entry
            // that lacks only its path.
            if (path)
                (void)registry::writeString(RootKey::LocalMachine, kBookmarks,
                                            text::format(u"Path%u", index), path);
            (void)registry::writeString(RootKey::LocalMachine, kBookmarks,
                                        text::format(u"Name%u", index), u"n");
            (void)registry::writeString(RootKey::LocalMachine, kBookmarks,
                                        text::format(u"Flag%u", index), u"FT");
            ++index;
        }
    }
    static std::vector<WString> paths(const FolderList& list) {
        std::vector<WString> out;
        for (const auto& entry : list.entries())
            out.push_back(entry.path);
        return out;
    }
    testing::TestDevice device;
};

TEST_F(FolderListTest, AMissingKeyGivesTheDefaultsMyDocumentsFirst) {
    const FolderList bookmarks = FolderList::load(FolderList::Kind::Bookmarks);
    ASSERT_EQ(bookmarks.entries().size(), 2u);
    EXPECT_EQ(bookmarks.entries()[0].path, u"\\My Documents");
    EXPECT_FALSE(bookmarks.entries()[1].sendsShortcut());
    const FolderList sendTo = FolderList::load(FolderList::Kind::SendTo);
    ASSERT_EQ(sendTo.entries().size(), 2u);
    EXPECT_EQ(sendTo.entries()[1].path, u"\\Windows\\Start Menu");
    EXPECT_EQ(sendTo.entries()[1].flags, u"FTFFF");
    EXPECT_TRUE(FolderList::load(FolderList::Kind::NetPaths).entries().empty());
}

TEST_F(FolderListTest, StoredEntriesAreReadWithinTheirCountAndLimits) {
    store(5, {u"\\a", u"\\b\\", u"\\c\\\\", nullptr, u"\\e"});
    const FolderList list = FolderList::load(FolderList::Kind::Bookmarks);
    EXPECT_EQ(paths(list), (std::vector<WString>{u"\\a", u"\\b", u"\\c\\\\", u"\\e"}));
    // A short flag string has its missing positions off.
    EXPECT_EQ(list.entries()[0].flags, u"FTFFF");
    // A count beyond the list's length reads no more than it holds.
    store(0xFFFFFFFF, {u"\\0", u"\\1", u"\\2", u"\\3", u"\\4", u"\\5", u"\\6", u"\\7", u"\\8",
                       u"\\9", u"\\10", u"\\11", u"\\12", u"\\13", u"\\14", u"\\15"});
    // Sixteen entries are stored under the largest count, and the load stops at
    // kMaxFolderListLength.
    EXPECT_EQ(FolderList::load(FolderList::Kind::Bookmarks).entries().size(), kMaxFolderListLength);
}

TEST_F(FolderListTest, AddingToTheFrontMovesDuplicatesAndDropsTheOldest) {
    // A key with Count 0 gives an empty list, not the two defaults a missing key gives.
    store(0, {});
    FolderList list = FolderList::load(FolderList::Kind::Bookmarks);
    for (int n = 0; n < 15; ++n)
        list.addToFront({text::format(u"\\f%d", n), u"x"});
    // Fifteen additions keep fourteen: \f0, the oldest, is dropped, and \f1 is now last.
    ASSERT_EQ(list.entries().size(), 14u);
    EXPECT_EQ(list.entries().front().path, u"\\f14");
    EXPECT_EQ(list.entries().back().path, u"\\f1");
    list.addToFront({u"\\F5\\", u"again"});
    EXPECT_EQ(list.entries().size(), 14u);
    EXPECT_EQ(list.entries().front().path, u"\\F5");
    EXPECT_EQ(list.entries().front().name, u"again");
    ASSERT_TRUE(list.save());
    EXPECT_EQ(paths(FolderList::load(FolderList::Kind::Bookmarks)), paths(list));
    // The entries were added without flags and are saved with all five positions off.
    EXPECT_EQ(registry::readString(RootKey::LocalMachine, kBookmarks, u"Flag0"), WString(u"FFFFF"));
}

}  // namespace
}  // namespace zavro::explorer
