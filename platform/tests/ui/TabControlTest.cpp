/*
 * Tests the tab control both through its messages and through simulated taps and keys, using the
 * notification fixture's `reply` hook and its recorded notifications. `makeTabs` builds a 240x200
 * control with three tabs, and stores each title's length as that tab's parameter. `tabRect` and
 * `tapTab` turn a tab index into its rectangle and a tap at that rectangle's centre. The tests
 * cover vetoed and quiet selection changes, text cut to a small buffer, the display area for top
 * and bottom tabs, hit testing, and squeezing tabs into a narrow row.
 */
#include "NotifyFixture.h"
#include "platform/ui/TabControl.h"

namespace zavro::ui::tabcontrol {
namespace {

class TabControlTest : public ui::testing::NotifyFixture {
protected:
    WindowHandle makeTabs(std::uint32_t extraStyle) {
        const WindowHandle tabs = control(kClassName, extraStyle, {0, 0, 240, 200}, 3);
        // The first title has five characters, so tab 0 carries a parameter of 5 and is the one
        // cut short by the four-character buffer further down.
        for (const char16_t* title : {u"Общие", u"Files", u"View"}) {
            WString text(title);
            Item item;
            item.mask = tcif::Text | tcif::Param;
            item.text = text.data();
            // The parameter is the title's length, which GetItem reads back for tab 0 as 5.
            item.lParam = static_cast<LParam>(text.size());
            sendMessage(tabs, msg::InsertItem, 99, toLParam(&item));  // past the end: appended
        }
        return tabs;
    }
    static Rect tabRect(WindowHandle tabs, int index) {
        Rect r;
        // GetItemRect answers 1 for a tab that exists; on failure the default `Rect` is returned
        // unchanged.
        EXPECT_EQ(sendMessage(tabs, msg::GetItemRect, static_cast<WParam>(index), toLParam(&r)), 1);
        return r;
    }
    void tapTab(WindowHandle tabs, int index) {
        const Rect r = tabRect(tabs, index);
        driver.tap(tabs, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
};

TEST_F(TabControlTest, TapsAndKeysAskBeforeChangingAndSetCurSelIsQuiet) {
    const WindowHandle tabs = makeTabs(0);
    EXPECT_EQ(sendMessage(tabs, msg::GetItemCount), 3);
    EXPECT_EQ(sendMessage(tabs, msg::GetCurSel), 0);
    bool veto = true;
    // A nonzero answer to SelChanging refuses the change while `veto` is set; every other code
    // gets 0.
    reply = [&](NotifyHeader& h) -> LResult { return h.code == tcn::SelChanging && veto; };
    tapTab(tabs, 2);
    EXPECT_EQ(sendMessage(tabs, msg::GetCurSel), 0);
    // A refused change sends only the asking notification, never SelChange.
    EXPECT_EQ(codes({tcn::SelChanging, tcn::SelChange}),
              (std::vector<std::uint32_t>{tcn::SelChanging}));
    veto = false;
    recorded.clear();
    tapTab(tabs, 2);
    // Left moves from tab 2 to tab 1, and a key change asks first just like a tap, which gives the
    // second pair of notifications.
    driver.key(vk::Left);
    EXPECT_EQ(sendMessage(tabs, msg::GetCurSel), 1);
    EXPECT_EQ(codes({tcn::SelChanging, tcn::SelChange}),
              (std::vector<std::uint32_t>{tcn::SelChanging, tcn::SelChange, tcn::SelChanging,
                                          tcn::SelChange}));
    recorded.clear();
    // The selection was 1 before this call, and the call answers 1; an index past the three tabs,
    // such as 7, answers -1.
    EXPECT_EQ(sendMessage(tabs, msg::SetCurSel, 0), 1);
    EXPECT_EQ(sendMessage(tabs, msg::SetCurSel, 7), -1);
    // Selection changes made by message send neither SelChanging nor SelChange.
    EXPECT_TRUE(codes({tcn::SelChanging, tcn::SelChange}).empty());

    char16_t buffer[4] = {};
    Item item;
    item.mask = tcif::Text | tcif::Param;
    item.text = buffer;
    // Four characters of room hold three characters and the terminator, so the five-character
    // title comes back as its first three characters.
    item.textMax = 4;
    ASSERT_EQ(sendMessage(tabs, msg::GetItem, 0, toLParam(&item)), 1);
    EXPECT_EQ(WString(buffer), u"Общ");  // cut to the buffer
    EXPECT_EQ(item.lParam, 5);
    // Deleting a tab before the selection keeps the same tab selected.
    sendMessage(tabs, msg::SetCurSel, 2);
    sendMessage(tabs, msg::DeleteItem, 0);
    // The old third tab is now the second, so the index drops from 2 to 1.
    EXPECT_EQ(sendMessage(tabs, msg::GetCurSel), 1);
}

TEST_F(TabControlTest, TabsSitAtTheTopOrBottomOfTheDisplayArea) {
    for (const bool bottom : {false, true}) {
        SCOPED_TRACE(bottom);
        const WindowHandle tabs = makeTabs(bottom ? style::Bottom : 0);
        const Rect tab = tabRect(tabs, 1);
        Rect area = clientRect(tabs);
        // AdjustRect with 0 shrinks a window rectangle to the display area, which starts where the
        // tab row ends.
        sendMessage(tabs, msg::AdjustRect, 0, toLParam(&area));
        if (bottom) {
            EXPECT_EQ(tab.bottom, 200);
            EXPECT_EQ(area.bottom, tab.top);
        } else {
            EXPECT_EQ(tab.top, 0);
            EXPECT_EQ(area.top, tab.bottom);
        }
        // AdjustRect with 1 grows the display area back, so the round trip gives the client
        // rectangle again.
        sendMessage(tabs, msg::AdjustRect, 1, toLParam(&area));
        EXPECT_EQ(area, clientRect(tabs));
        HitTestInfo hit;
        hit.point = {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
        EXPECT_EQ(sendMessage(tabs, msg::HitTest, 0, toLParam(&hit)), 1);
        // The middle of the 240x200 control lies in the display area, not on a tab, so HitTest
        // answers -1 with Nowhere.
        hit.point = {120, 100};
        EXPECT_EQ(sendMessage(tabs, msg::HitTest, 0, toLParam(&hit)), -1);
        EXPECT_EQ(hit.flags, tcht::Nowhere);
        // Each pass destroys its control, so the second pass starts from a fresh one with the
        // other style.
        destroyWindow(tabs);
    }
}

TEST_F(TabControlTest, TabsTooWideForTheRowAreSqueezedIntoIt) {
    // At 100 pixels wide, five copies of the long title cannot fit at their natural width.
    const WindowHandle tabs = control(kClassName, 0, {0, 0, 100, 60}, 4);
    for (int i = 0; i < 5; ++i) {
        WString text = u"A long tab title";
        Item item;
        item.mask = tcif::Text;
        item.text = text.data();
        sendMessage(tabs, msg::InsertItem, static_cast<WParam>(i), toLParam(&item));
    }
    EXPECT_LE(tabRect(tabs, 4).right, 100);
    // The last tab still lies to the right of the fourth, so the tabs keep their order inside the
    // row.
    EXPECT_GT(tabRect(tabs, 4).left, tabRect(tabs, 3).left);
}

}  // namespace
}  // namespace zavro::ui::tabcontrol
