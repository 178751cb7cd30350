/*
 * Table tests for the pure functions that decide what a change marks for refresh. markForChange
 * works from the shown folder, the changed path and the event kind; markForFolder handles a
 * watched folder; touchesSearch handles a search's results. Paths compare without case and match
 * only at separator boundaries.
 */
#include <gtest/gtest.h>

#include "ChangeMarks.h"

namespace zavro::explorer {
namespace {

TEST(ChangeMarksTest, ARecordMarksByWhereTheItemLies) {
    struct Case {
        const char16_t* current;
        const char16_t* path;
        std::uint32_t event;
        bool tree;
        bool list;
        const char16_t* node;  // null: none
    };
    using namespace changeEvent;
    // Traced with \Temp shown: \Temp\a.txt lies in the shown folder and marks tree and list, while
    // \Temp\Sub\Deeper\a.txt marks only the tree. \Temporary shares the prefix but not the
    // separator, so it counts as elsewhere. Folder events and item updates outside name a parent
    // as the node, and a folder removed at the top names the root.
    const Case cases[] = {
        {u"\\Temp", u"\\Temp\\a.txt", Create, true, true, nullptr},
        {u"\\Temp", u"\\TEMP\\A.TXT", Delete, true, true, nullptr},  // paths compare without case
        {u"\\Temp", u"\\Temp", UpdateFolder, true, true, nullptr},
        {u"\\Temp", u"\\Temp\\Sub\\Deeper\\a.txt", Create, true, false, nullptr},
        {u"\\Temp", u"\\Temporary\\a.txt", UpdateItem, false, false, u"\\Temporary"},
        {u"\\Temp", u"\\Other\\a.txt", Create, false, false, nullptr},
        {u"\\Temp", u"\\Other\\a.txt", Delete, false, false, nullptr},
        {u"\\Temp", u"\\Other\\Sub", MakeFolder, false, false, u"\\Other"},
        {u"\\Temp", u"\\Card", RemoveFolder, false, false, u"\\"},
        {u"\\", u"\\Temp\\a.txt", Create, true, false, nullptr},
        {u"\\", u"\\a.txt", Create, true, true, nullptr},
    };
    for (const Case& c : cases) {
        const ChangeMark mark = markForChange(c.current, c.path, c.event);
        // Failures are tagged with the length of the case's path.
        const auto path = ::testing::PrintToString(std::u16string(c.path).size());
        EXPECT_EQ(mark.tree, c.tree) << path;
        EXPECT_EQ(mark.list, c.list) << path;
        EXPECT_EQ(mark.node.has_value(), c.node != nullptr) << path;
        if (mark.node && c.node) {
            EXPECT_EQ(*mark.node, c.node);
        }
    }
}

TEST(ChangeMarksTest, AWatchedFolderMarksTheListOnlyWhenShown) {
    // A watched folder equal to the shown one, whatever its case, marks tree and list with no
    // node; one below it or the root is named as the node itself.
    const ChangeMark shown = markForFolder(u"\\Temp", u"\\temp");
    EXPECT_TRUE(shown.tree);
    EXPECT_TRUE(shown.list);
    EXPECT_FALSE(shown.node);
    const ChangeMark below = markForFolder(u"\\Temp", u"\\Temp\\Sub");
    EXPECT_FALSE(below.list);
    EXPECT_EQ(below.node, WString(u"\\Temp\\Sub"));
    EXPECT_EQ(markForFolder(u"\\Temp", u"\\").node, WString(u"\\"));
}

TEST(ChangeMarksTest, SearchResultsAreTouchedByChangesUnderTheFolderSearched) {
    struct Case {
        const char16_t* searched;
        const char16_t* path;
        bool touches;
    };
    // An empty searched folder or an empty path touches nothing; the root covers every path.
    const Case cases[] = {
        {u"\\Temp", u"\\Temp\\Sub\\Deeper\\a.txt", true},
        {u"\\Temp", u"\\temp", true},
        {u"\\Temp", u"\\Temporary\\a.txt", false},
        {u"\\Temp", u"\\Other", false},
        {u"\\", u"\\Other\\a.txt", true},
        {u"", u"\\Temp", false},
        {u"\\Temp", u"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(touchesSearch(c.searched, c.path), c.touches)
            << ::testing::PrintToString(std::u16string(c.path).size());
}

}  // namespace
}  // namespace zavro::explorer
