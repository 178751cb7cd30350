/*
 * Tests list box and combo box behaviour: sorting and exact search, selection by tap and key,
 * multiple selection, drop-down picking, owner drawing by the parent and the editable combo.
 * Controls come from the fixture's control(), whose last argument is the id that codesOf reads
 * notifications for. notifications.clear() empties them between steps. add sends a string message
 * with a null-terminated copy of its text.
 */
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ListBox.h"

namespace zavro::ui {
namespace {

using testing::UiFixture;

// Copies the view into a WString, because a string view need not end in a terminator, and c_str
// does.
LResult add(WindowHandle w, std::uint32_t message, WStringView text) {
    const WString copy(text);
    return sendMessage(w, message, 0, toLParam(copy.c_str()));
}

class ListTest : public UiFixture {};

TEST_F(ListTest, ListBoxSortsSelectsAndNotifiesOnlyUserChanges) {
    const WindowHandle list =
        control(listbox::kClassName, listbox::style::Notify | listbox::style::Sort | style::Border,
                {10, 10, 300, 300}, 7);
    // Sorted ignoring case, the items read Apple, banana, fig, pear. So "FIG" is found at index 2.
    for (const auto* name : {u"pear", u"Apple", u"fig", u"banana"})
        add(list, listbox::msg::AddString, name);
    EXPECT_EQ(add(list, listbox::msg::FindStringExact, u"FIG"), 2);
    // A selection made by the program sends no notifications.
    EXPECT_EQ(sendMessage(list, listbox::msg::SetCurSel, 1), 1);
    EXPECT_TRUE(codesOf(7).empty());
    LResult height = sendMessage(list, listbox::msg::GetItemHeight);
    // The middle of the fourth row, height × 3 + height / 2, selects index 3 ("pear").
    driver.tap(list, {20, static_cast<int>(height * 3 + height / 2)});
    EXPECT_EQ(sendMessage(list, listbox::msg::GetCurSel), 3);
    EXPECT_EQ(codesOf(7),
              (std::vector<std::uint16_t>{listbox::notify::SetFocus, listbox::notify::SelChange}));
    // The same item again is no change; a double tap is.
    driver.tap(list, {20, static_cast<int>(height * 3 + height / 2)});
    // The second tap on the same item reports DoubleClick and no new SelChange.
    EXPECT_EQ(codesOf(7).back(), listbox::notify::DoubleClick);
    driver.key(vk::Up);
    EXPECT_EQ(sendMessage(list, listbox::msg::GetCurSel), 2);
    EXPECT_EQ(codesOf(7).back(), listbox::notify::SelChange);
    // Deleting the selection leaves none.
    sendMessage(list, listbox::msg::DeleteString, 2);
    EXPECT_EQ(sendMessage(list, listbox::msg::GetCurSel), listbox::kError);
    EXPECT_EQ(sendMessage(list, listbox::msg::GetCount), 3);
}

TEST_F(ListTest, MultipleSelectionTogglesItems) {
    const WindowHandle list =
        control(listbox::kClassName, listbox::style::Notify | listbox::style::MultipleSel,
                {10, 10, 300, 300}, 8);
    for (const auto* name : {u"a", u"b", u"c"})
        add(list, listbox::msg::AddString, name);
    const auto height = static_cast<int>(sendMessage(list, listbox::msg::GetItemHeight));
    // Taps on a, then c, then a again. The second tap clears a, leaving only c selected.
    driver.tap(list, {20, height / 2});
    driver.tap(list, {20, height * 2 + height / 2});
    driver.tap(list, {20, height / 2});
    EXPECT_EQ(sendMessage(list, listbox::msg::GetSelCount), 1);
    EXPECT_EQ(sendMessage(list, listbox::msg::GetSel, 2), 1);
}

TEST_F(ListTest, DropDownListPicksFromItsList) {
    const WindowHandle combo =
        control(combobox::kClassName, combobox::style::DropDownList, {10, 10, 300, 300}, 9);
    for (const auto* name : {u"one", u"two", u"three"})
        add(combo, combobox::msg::AddString, name);
    // Although the rectangle asks for 290 pixels of height, the closed control stays under 100.
    EXPECT_LT(windowRect(combo).height(), 100);
    driver.tap(combo);
    EXPECT_EQ(sendMessage(combo, combobox::msg::GetDroppedState), 1);
    EXPECT_EQ(codesOf(9),
              (std::vector<std::uint16_t>{combobox::notify::SetFocus, combobox::notify::DropDown}));
    notifications.clear();
    // The list lies below the field; its second item is picked.
    const Rect field = windowRect(combo);
    // The item height is taken as the field height less 6. The list starts one pixel below the
    // field, so this taps the middle of its second item.
    const int itemHeight = field.height() - 6;
    driver.tap({field.left + 20, field.bottom + 1 + itemHeight + itemHeight / 2});
    EXPECT_EQ(sendMessage(combo, combobox::msg::GetDroppedState), 0);
    EXPECT_EQ(sendMessage(combo, combobox::msg::GetCurSel), 1);
    EXPECT_EQ(getWindowText(combo), u"two");
    // Picking reports SelEndOk, then CloseUp, then SelChange.
    EXPECT_EQ(codesOf(9),
              (std::vector<std::uint16_t>{combobox::notify::SelEndOk, combobox::notify::CloseUp,
                                          combobox::notify::SelChange}));
    // A tap elsewhere closes it without a change; keys step through the items.
    notifications.clear();
    driver.tap(combo);
    // Tapping elsewhere closes the list with SelEndCancel and no SelChange.
    driver.tap({400, 500});
    EXPECT_EQ(codesOf(9), (std::vector<std::uint16_t>{combobox::notify::DropDown,
                                                      combobox::notify::SelEndCancel,
                                                      combobox::notify::CloseUp}));
    setFocus(combo);
    // Down steps from "two" to the next item, "three".
    driver.key(vk::Down);
    EXPECT_EQ(getWindowText(combo), u"three");
}

// Owner-drawn items reach the parent as msg::DrawItem records with the item's state and data.
TEST_F(ListTest, OwnerDrawnItemsAreDrawnByTheParent) {
    // One record per DrawItem call: the control type, item id, state bits and item data.
    struct Drawn {
        std::uint32_t type;
        std::uint32_t item;
        std::uint32_t state;
        std::uintptr_t data;
    };
    // Static, so the captureless window procedure can append to it. It is cleared at the start of
    // each run.
    static std::vector<Drawn> s_drawn;
    s_drawn.clear();
    registerClass(
        {u"OwnerDrawHost",
         [](WindowHandle w, std::uint32_t m, WParam wp, LParam lp) noexcept -> LResult {
             // Each item is filled with red, so the button's colour can be checked on screen.
             if (m == msg::DrawItem) {
                 const auto* r = fromLParam<DrawItemRecord>(lp);
                 s_drawn.push_back({r->controlType, r->itemId, r->itemState, r->itemData});
                 r->dc->fillSolidRect(r->rect, rgb(200, 0, 0));
                 return 1;
             }
             return defWindowProc(w, m, wp, lp);
         },
         0, 0, std::nullopt});
    const WindowHandle owner = createWindow(
        {u"OwnerDrawHost", u"", style::Child | style::Visible, 0, {0, 0, 480, 600}, parent});
    const WindowHandle list =
        createWindow({listbox::kClassName,
                      u"",
                      style::Child | style::Visible | listbox::style::OwnerDrawFixed,
                      0,
                      {10, 10, 200, 200},
                      owner,
                      21});
    for (const auto* name : {u"a", u"b"})
        add(list, listbox::msg::AddString, name);
    // Item 1 gets data 77 and is selected, so its record must carry both.
    sendMessage(list, listbox::msg::SetItemData, 1, 77);
    sendMessage(list, listbox::msg::SetCurSel, 1);
    const WindowHandle button =
        createWindow({u"Button",
                      u"",
                      style::Child | style::Visible | button::style::OwnerDraw,
                      0,
                      {210, 10, 300, 40},
                      owner,
                      22});
    driver.waitForIdle();
    // Searches from the newest record so the latest draw of an item counts. If none matches, it
    // returns an all-zero Drawn.
    const auto find = [](std::uint32_t type, std::uint32_t item) {
        for (auto it = s_drawn.rbegin(); it != s_drawn.rend(); ++it) {
            if (it->type == type && it->item == item)
                return *it;
        }
        return Drawn{};
    };
    EXPECT_EQ(find(odt::ListBox, 1).data, 77u);
    EXPECT_TRUE(find(odt::ListBox, 1).state & ods::Selected);
    EXPECT_FALSE(find(odt::ListBox, 0).state & ods::Selected);
    // The button is drawn as item 0.
    EXPECT_EQ(find(odt::Button, 0).type, odt::Button);
    EXPECT_EQ(driver.pixel(driver.centreOf(button)), rgb(200, 0, 0));
    // Pressing the button draws it pressed.
    driver.penDown(driver.centreOf(button));
    EXPECT_TRUE(find(odt::Button, 0).state & ods::Selected);
    driver.penUp(driver.centreOf(button));
    EXPECT_FALSE(find(odt::Button, 0).state & ods::Selected);
}

TEST_F(ListTest, DropDownComboEditsItsText) {
    const WindowHandle combo =
        control(combobox::kClassName, combobox::style::DropDown, {10, 10, 300, 300}, 10);
    add(combo, combobox::msg::AddString, u"first");
    setFocus(combo);
    // Typing into the drop-down combo's field sends EditChange.
    driver.type(u"abc");
    EXPECT_EQ(getWindowText(combo), u"abc");
    EXPECT_EQ(codesOf(10).back(), combobox::notify::EditChange);
    // Selecting an item by program replaces the typed text with that item's text.
    sendMessage(combo, combobox::msg::SetCurSel, 0);
    EXPECT_EQ(getWindowText(combo), u"first");
}

}  // namespace
}  // namespace zavro::ui
