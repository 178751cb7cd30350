/*
 * Drags the vertical scroll bar thumb of five kinds of control: a bare scroll bar, a list box, a
 * multi-line edit, an owner-data list view and a tree view. Each `Case` makes a control with 100
 * rows scrolled to the top, and reads that control's position in its own terms. The single test
 * takes the thumb just below the upper arrow and moves the pen down by half the client height, by
 * the whole height, and by twice that, then back up. It checks that the position rises, stops at
 * the end, retraces the same values and rests at 0 after the pen lifts. `toldPosition` reads the
 * fixture's recorded `scrolls`, and `treeRows` maps tree items back to row numbers.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include "../../src/ui/Metrics.h"
#include "UiFixture.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/TreeView.h"

namespace zavro::ui::testing {
namespace {

namespace sb = scrollbar::sb;

// This is the text of every row in the list box, the edit and the tree.
constexpr WStringView kRow = u"row";

// Every control with a vertical scroll bar of its own: the thumb, taken at the top of its track,
// follows the pen, stops at the ends, and comes back to the top with the pen.
class ThumbDragTest : public UiFixture {
protected:
    struct Case {
        const char* name;
        std::function<WindowHandle()> make;  // scrolled to the top, 100 rows
        // Reads the top row, or for the bare bar the last told position; it must answer 0 right
        // after `make`.
        std::function<int(WindowHandle)> position;
    };

    // The position the parent was last told of by a scroll bar control.
    int toldPosition() const {
        // The search runs newest first, so the latest ThumbTrack or ThumbPosition wins; other
        // scroll codes are passed over.
        for (auto it = scrolls.rbegin(); it != scrolls.rend(); ++it) {
            if (it->first == sb::ThumbTrack || it->first == sb::ThumbPosition)
                return it->second;
        }
        // With nothing told yet the answer is 0, the same as the top position.
        return 0;
    }

    // Holds the item handles in insertion order, so an item's index here is its row number.
    std::vector<treeview::TreeItem> treeRows;
};

TEST_F(ThumbDragTest, TheThumbFollowsThePenFromWhereItWasTaken) {
    const std::vector<Case> cases = {
        {"scroll bar",
         [this] {
             const WindowHandle bar =
                 control(scrollbar::kClassName, scrollbar::style::Vertical, {0, 0, 24, 300}, 1);
             scrollbar::ScrollInfo info;
             // A range of 0 to 99 with a page of 10 gives the bare bar the same 100 rows as the
             // other controls.
             info.mask = scrollbar::sif::Range | scrollbar::sif::Page;
             info.max = 99;
             info.page = 10;
             sendMessage(bar, scrollbar::msg::SetScrollInfo, 1, toLParam(&info));
             return bar;
         },
         [this](WindowHandle) { return toldPosition(); }},
        {"list box",
         [this] {
             const WindowHandle list = control(listbox::kClassName, 0, {0, 0, 200, 300}, 2);
             for (int i = 0; i < 100; ++i)
                 sendMessage(list, listbox::msg::AddString, 0, toLParam(kRow.data()));
             return list;
         },
         [](WindowHandle w) {
             return static_cast<int>(sendMessage(w, listbox::msg::GetTopIndex));
         }},
        {"multi-line edit",
         [this] {
             WString text;
             for (int i = 0; i < 100; ++i)
                 text += WString(kRow) + u"\r\n";
             return control(edit::kClassName, edit::style::MultiLine | style::VScroll,
                              {0, 0, 200, 300}, 3, text);
         },
         [](WindowHandle w) {
             return static_cast<int>(sendMessage(w, edit::msg::GetFirstVisibleLine));
         }},
        {"list view",
         [this] {
             const WindowHandle list =
                 control(listview::kClassName,
                           listview::style::Report | listview::style::OwnerData |
                               listview::style::NoColumnHeader,
                           {0, 0, 200, 300}, 4);
             listview::Column column{};
             column.mask = listview::lvcf::Width;
             column.width = 150;
             sendMessage(list, listview::msg::InsertColumn, 0, toLParam(&column));
             sendMessage(list, listview::msg::SetItemCount, 100, 0);
             return list;
         },
         [](WindowHandle w) {
             return static_cast<int>(sendMessage(w, listview::msg::GetTopIndex));
         }},
        {"tree view",
         [this] {
             const WindowHandle tree =
                 control(treeview::kClassName, 0, {0, 0, 200, 300}, 5);
             // Clearing the list makes indices start at 0 for this tree.
             treeRows.clear();
             for (int i = 0; i < 100; ++i) {
                 WString text(kRow);
                 treeview::InsertStruct insert;
                 insert.item.mask = treeview::tvif::Text;
                 insert.item.text = text.data();
                 treeRows.push_back(static_cast<treeview::TreeItem>(
                     sendMessage(tree, treeview::msg::InsertItem, 0, toLParam(&insert))));
             }
             return tree;
         },
         [this](WindowHandle w) {
             const auto top = static_cast<treeview::TreeItem>(sendMessage(
                 w, treeview::msg::GetNextItem, treeview::tvgn::FirstVisible, 0));
             // The index of the first visible item in `treeRows` is the top row; an item that is
             // not found gives 100, the end of the list.
             return static_cast<int>(std::find(treeRows.begin(), treeRows.end(), top) -
                                     treeRows.begin());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing `scrolls` lets `toldPosition` see only this control's notifications.
        scrolls.clear();
        const WindowHandle w = c.make();
        ASSERT_NE(w, kNoWindow);
        // Layout and painting finish before the starting position is read.
        driver.waitForIdle();
        ASSERT_EQ(c.position(w), 0);
        const Rect client = clientRect(w);
        // The bar width is capped at the client width in case the client is narrower than a
        // standard bar.
        const int barWidth = std::min(client.width(), detail::scrollBarWidth());
        // The thumb sits just below the upper arrow, a square as wide as the bar.
        const Point taken = clientToScreen(w, {client.right - barWidth / 2, barWidth + 2});
        // Moves the pen `dy` pixels below the point where the thumb was taken, then reads the
        // position straight away.
        const auto penAt = [&](int dy) {
            driver.penMove({taken.x, taken.y + dy});
            return c.position(w);
        };
        driver.penDown(taken);
        const int halfway = penAt(client.height() / 2);
        EXPECT_GT(halfway, 0);
        const int end = penAt(client.height());
        EXPECT_GT(end, halfway);
        EXPECT_EQ(penAt(client.height() * 2), end);  // the thumb stops at the end of its track
        // Returning to the same offset gives the same position, so the position follows the pen's
        // offset, not its path.
        EXPECT_EQ(penAt(client.height() / 2), halfway);
        EXPECT_EQ(penAt(0), 0);
        driver.penUp(taken);
        // The pen lifts where it was taken, so the control stays at the top.
        EXPECT_EQ(c.position(w), 0);
        destroyWindow(w);
    }
}

}  // namespace
}  // namespace zavro::ui::testing
