/*
 * Tests for NavigationHistory: the cap on how many entries it keeps, stepping back and forward
 * through an Opener callback that may refuse an entry, and dropping later entries when a folder is
 * added after going back. FakeFolders supplies that opener: it records every path asked for,
 * refuses paths in its missing set, and remembers the last path it opened.
 */
#include <set>

#include <gtest/gtest.h>

#include "NavigationHistory.h"

namespace zavro::explorer {
namespace {

using Entry = NavigationHistory::Entry;

// Gives a distinct entry for each n. The path holds the character u'0' + n % 40 and then n 'x's,
// so folder(1) is "\F1_x", and folder(41) differs from it by length.
Entry folder(int n) {
    return {u"\\F" + WString(std::u16string(1, static_cast<char16_t>(u'0' + n % 40))) + u"_" +
                WString(static_cast<std::size_t>(n), u'x'),
            0x10};
}

// Opens whatever is not in `missing`, and records what was asked.
struct FakeFolders {
    std::set<WString> missing;
    std::vector<WString> asked;
    WString current;
    NavigationHistory::Opener opener() {
        // The lambda captures this, so the FakeFolders must outlive every opener it hands out.
        return [this](const Entry& entry) {
            asked.push_back(entry.path);
            // A refused path is still recorded in asked.
            if (missing.contains(entry.path))
                return false;
            current = entry.path;
            return true;
        };
    }
};

TEST(NavigationHistoryTest, KeepsTheLast64WholePaths) {
    NavigationHistory history;
    const Entry longOne{u"\\" + WString(3000, u'a'), 0x10};
    history.add(longOne);
    // Together with longOne this makes 71 adds. With a cap of 64, the seven oldest are dropped
    // (longOne and folder(1) to folder(6)), so folder(7) is first.
    for (int n = 1; n <= 70; ++n)
        history.add(folder(n));
    ASSERT_EQ(history.entries().size(), NavigationHistory::kMaxEntries);
    EXPECT_EQ(history.entries().front(), folder(7));
    EXPECT_EQ(history.entries().back(), folder(70));

    NavigationHistory fresh;
    fresh.add(longOne);
    fresh.add(folder(1));
    FakeFolders folders;
    ASSERT_TRUE(fresh.goBack(folders.opener()));
    // One backslash plus 3000 'a's: going back from folder(1) opens longOne with its whole path.
    EXPECT_EQ(folders.current.size(), 3001u);
}

TEST(NavigationHistoryTest, BackAndForwardSkipWhatCannotBeOpened) {
    NavigationHistory history;
    for (int n = 1; n <= 4; ++n)
        history.add(folder(n));
    FakeFolders folders;
    folders.missing = {folder(2).path, folder(3).path};
    EXPECT_FALSE(history.canGoForward());
    // Back from folder(4) tries folder(3) and folder(2), which are refused, and then opens
    // folder(1). position() counts from 1 here, so folder(1) gives 1 and folder(4) gives 4.
    ASSERT_TRUE(history.goBack(folders.opener()));
    EXPECT_EQ(folders.current, folder(1).path);
    EXPECT_EQ(history.position(), 1u);
    EXPECT_FALSE(history.canGoBack());
    ASSERT_TRUE(history.goForward(folders.opener()));
    EXPECT_EQ(folders.current, folder(4).path);
    EXPECT_EQ(history.position(), 4u);

    // Nothing earlier opens: the position stays where it was.
    folders.missing.insert(folder(1).path);
    // Folders 3, 2 and 1 are all refused, so goBack fails.
    EXPECT_FALSE(history.goBack(folders.opener()));
    EXPECT_EQ(history.position(), 4u);
}

TEST(NavigationHistoryTest, OpeningAfterBackDropsTheLaterEntries) {
    NavigationHistory history;
    for (int n = 1; n <= 3; ++n)
        history.add(folder(n));
    FakeFolders folders;
    // What the window reports while the history opens an entry is not added again.
    const auto opener = [&](const Entry& entry) {
        history.add(entry);
        return folders.opener()(entry);
    };
    ASSERT_TRUE(history.goBack(opener));
    ASSERT_TRUE(history.goBack(opener));
    EXPECT_EQ(history.entries().size(), 3u);
    // Two backs left the position at folder(1), so this add drops folder(2) and folder(3). The
    // second add equals the current entry and is ignored.
    history.add(folder(9));
    history.add(folder(9));  // the current folder again
    EXPECT_EQ(history.entries(), (std::vector<Entry>{folder(1), folder(9)}));
    EXPECT_FALSE(history.canGoForward());
    EXPECT_TRUE(history.canGoBack());
}

}  // namespace
}  // namespace zavro::explorer
