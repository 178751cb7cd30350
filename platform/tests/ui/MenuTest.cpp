/*
 * Drives modal menus, the bottom menu bar and message boxes through the test driver and checks
 * what each call returns. The menu and box calls block until they are answered, so each test
 * queues its taps and keys with whenIdle before the call, and the queued lambda finds its targets
 * among the open windows. rowOf works out row rectangles from the system font and the screen DPI,
 * so it depends on sampleMenu's layout, where the separator is the third row. Tests that turn the
 * screen set portrait again before they finish.
 */
#include "UiFixture.h"
#include "platform/sys/SystemTexts.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Static.h"

namespace zavro::ui {
namespace {

using testing::UiFixture;

// Command ids of the sample menus; separators and pop-up entries use 0, which trackPopupMenu also
// returns when nothing is chosen.
enum : std::uint32_t { kOpen = 100, kSave = 101, kSmall = 110, kLarge = 111, kDeep = 120 };

MenuTemplateItem item(std::uint32_t flags, std::uint32_t id, const char16_t* text,
                      std::vector<MenuTemplateItem> items = {}) {
    return {flags, id, text, std::move(items)};
}

// File: Open, Save (greyed), ---, View > (Small, Large), More > (Deep)
std::vector<MenuTemplateItem> sampleMenu() {
    return {item(mf::String, kOpen, u"&Open"), item(mf::Grayed, kSave, u"Save"),
            item(mf::Separator, 0, u""),
            item(mf::Popup, 0, u"View", {item(0, kSmall, u"Small"), item(0, kLarge, u"Large")}),
            item(mf::Popup, 0, u"More", {item(0, kDeep, u"Deep")})};
}

class MenuTest : public UiFixture {
protected:
    // The screen rectangle of a row of the open pop-up menu level (0 = first).
    Rect rowOf(int level, int row) {
        // Each pop-up is inserted at the front, which reverses topLevelWindows' order, so level 0
        // is the root menu and level 1 the sub-menu opened from it.
        std::vector<WindowHandle> menus;
        for (const WindowHandle w : topLevelWindows()) {
            if (getClassName(w) == u"PopupMenu")
                menus.insert(menus.begin(), w);
        }
        const Rect r = windowRect(menus.at(static_cast<std::size_t>(level)));
        int y = r.top + 1;
        // A row is the font height plus 8 pixels at 96 DPI, scaled to the screen; at 192 DPI that
        // adds 16 pixels instead.
        const int height = Font::system().metrics().height + 8 * screenDpi() / 96;
        for (int i = 0; i < row; ++i)
            y += i == 2 ? 7 * screenDpi() / 96 : height;
        return {r.left + 1, y, r.right - 1, y + height};
    }
    Point middle(const Rect& r) { return {r.left + r.width() / 2, r.top + r.height() / 2}; }
};

TEST_F(MenuTest, TrackingChoosesEnabledItemsAndOpensSubMenus) {
    const MenuHandle menu = menuFromTemplate(sampleMenu());
    struct Case {
        std::vector<std::pair<int, int>> taps;  // level, row
        int expected;
    };
    // Each case lists its taps in order; a tap on a pop-up row opens level 1, whose rows are
    // counted from its own top.
    const Case cases[] = {
        {{{0, 0}}, kOpen},
        {{{0, 1}, {0, 0}}, kOpen},  // a greyed item does nothing; the menu stays
        {{{0, 3}, {1, 1}}, kLarge},
        {{{0, 4}, {1, 0}}, kDeep},
    };
    for (const Case& c : cases) {
        // The taps wait in the queue until trackPopupMenu has opened the menu; with ReturnCmd it
        // returns the chosen id.
        whenIdle([&] {
            for (const auto& [level, row] : c.taps)
                driver.tap(middle(rowOf(level, row)));
        });
        EXPECT_EQ(trackPopupMenu(menu, tpm::ReturnCmd, {20, 20}, parent), c.expected);
    }
    // A tap outside dismisses; keys walk and choose.
    whenIdle([&] { driver.tap({470, 590}); });
    EXPECT_EQ(trackPopupMenu(menu, tpm::ReturnCmd, {20, 20}, parent), 0);
    // Down highlights the first row, Open, and Return chooses it.
    whenIdle([&] {
        driver.key(vk::Down);
        driver.key(vk::Return);
    });
    EXPECT_EQ(trackPopupMenu(menu, tpm::ReturnCmd, {20, 20}, parent), static_cast<int>(kOpen));
    // Without ReturnCmd the owner gets the command.
    whenIdle([&] { driver.tap(middle(rowOf(0, 0))); });
    // Without ReturnCmd the call returns 1, and waitForIdle lets the queued command reach the
    // owner before it is counted.
    EXPECT_EQ(trackPopupMenu(menu, 0, {20, 20}, parent), 1);
    driver.waitForIdle();
    EXPECT_EQ(codesOf(kOpen).size(), 1u);
    destroyMenu(menu);
}

TEST_F(MenuTest, CheckRadioAndGreyMarks) {
    const MenuHandle menu = menuFromTemplate(sampleMenu());
    // Position 3 is View, because the separator takes position 2.
    const MenuHandle view = subMenu(menu, 3);
    // Checks kLarge as the radio choice of the range kSmall to kLarge, which clears kSmall.
    EXPECT_TRUE(checkMenuRadioItem(view, kSmall, kLarge, kLarge, mf::ByCommand));
    // ByCommand on the root menu also finds ids inside its sub-menus.
    EXPECT_EQ(menuState(menu, kLarge, mf::ByCommand) & (mf::Checked | mf::RadioCheck),
              static_cast<int>(mf::Checked | mf::RadioCheck));
    EXPECT_EQ(menuState(menu, kSmall, mf::ByCommand) & mf::Checked, 0);
    // checkMenuItem and enableMenuItem return the previous state flags, and -1 for an id the menu
    // does not hold.
    EXPECT_EQ(checkMenuItem(menu, kOpen, mf::Checked), 0);
    EXPECT_EQ(checkMenuItem(menu, kOpen, mf::Unchecked), static_cast<int>(mf::Checked));
    EXPECT_EQ(enableMenuItem(menu, kSave, mf::Enabled), static_cast<int>(mf::Grayed));
    EXPECT_EQ(checkMenuItem(menu, 999, mf::Checked), -1);
    // Destroying the menu takes its sub-menus with it.
    destroyMenu(menu);
    EXPECT_FALSE(isMenu(view));
}

TEST_F(MenuTest, TemplatesRoundTripAndNestingIsBounded) {
    const auto items = sampleMenu();
    const auto bytes = encodeMenuTemplate(items);
    const auto back = decodeMenuTemplate(bytes);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back->size(), items.size());
    EXPECT_EQ((*back)[3].items[1].id, kLarge);
    // Dropping the last two bytes must make decoding fail instead of giving a partial menu.
    EXPECT_FALSE(decodeMenuTemplate(std::span(bytes).first(bytes.size() - 2)).ok());
    std::vector<MenuTemplateItem> deep{item(mf::Popup, 0, u"x")};
    // Forty wraps around the first pop-up give 41 nested levels; they encode, but decoding refuses
    // that depth.
    for (int i = 0; i < 40; ++i)
        deep = {item(mf::Popup, 0, u"x", deep)};
    EXPECT_FALSE(decodeMenuTemplate(encodeMenuTemplate(deep)).ok());
}

TEST_F(MenuTest, ASubMenuThatOpensUnderThePenIsNotChosenByTheSameTap) {
    // Too wide to stand beside its menu on either side, the sub-menu covers the row tapped.
    const std::vector<MenuTemplateItem> wide{
        item(mf::Popup, 0, u"Send",
             {item(0, kDeep, u"An entry far too wide to stand beside its menu on either side")})};
    const MenuHandle menu = menuFromTemplate(wide);
    // Counts the pop-ups that contain the pen point while the pen is down; 2 means the sub-menu
    // opened over the root row that was tapped.
    int coveringMenus = 0;
    whenIdle([&] {
        // Desktops report the resting pen again once a window appears under it.
        const Point pen = middle(rowOf(0, 0));
        driver.penDown(pen);
        driver.penMove(pen);
        for (const WindowHandle w : topLevelWindows())
            coveringMenus += getClassName(w) == u"PopupMenu" && windowRect(w).contains(pen);
        // Lifting over the sub-menu must not choose its entry; the two Escapes close both levels,
        // so tracking returns 0.
        driver.penUp(pen);
        driver.key(vk::Escape);
        driver.key(vk::Escape);
    });
    EXPECT_EQ(trackPopupMenu(menu, tpm::ReturnCmd, {150, 100}, parent), 0);
    EXPECT_EQ(coveringMenus, 2);
    destroyMenu(menu);
}

TEST_F(MenuTest, HoldingThePenOpensAContextMenuWhoseFirstItemIsNotChosenByLifting) {
    // Statics, because the window procedure is a lambda without captures; they are reset here
    // since they persist from one run to the next.
    static MenuHandle s_menu = kNoMenu;
    static int s_result = -1;
    s_menu = menuFromTemplate(sampleMenu());
    s_result = -1;
    registerClass({u"ContextWindow",
                   [](WindowHandle w, std::uint32_t m, WParam wp, LParam lp) noexcept -> LResult {
                       if (m == msg::LButtonDown) {
                           const Point p = pointFromLParam(lp);
                           // Only a press that the recognizer takes as a hold opens the menu, at
                           // the pen's screen position and owned by this window.
                           if (recognizeGesture({w, p}) == gn::ContextMenu)
                               s_result =
                                   trackPopupMenu(s_menu, tpm::ReturnCmd, clientToScreen(w, p), w);
                           return 0;
                       }
                       return defWindowProc(w, m, wp, lp);
                   },
                   0, 0, std::nullopt});
    const WindowHandle w = createWindow(
        {u"ContextWindow", u"", style::Child | style::Visible, 0, {0, 0, 400, 400}, parent});
    // The menu opens under the pen; lifting it there chooses nothing, a tap then chooses.
    whenIdle([&] { driver.tap(middle(rowOf(0, 0))); });
    driver.tapAndHold(clientToScreen(w, {50, 50}));
    EXPECT_EQ(s_result, static_cast<int>(kOpen));
    destroyMenu(s_menu);
}

TEST_F(MenuTest, MenuBarSendsCommandsAndDropsItsMenus) {
    // The bar's menu holds a plain item, shown as a button, and a pop-up whose contents are
    // sampleMenu.
    const MenuHandle menu = menuFromTemplate(std::vector<MenuTemplateItem>{
        item(mf::String, kSave, u"Done"), item(mf::Popup, 0, u"Menu", sampleMenu())});
    MenuBarButton check;
    check.command = kSmall;
    check.style = tbstyle::Check;
    check.text = u"C";
    const WindowHandle bar = createMenuBar({parent, menu, {check}});
    ASSERT_NE(bar, kNoWindow);
    EXPECT_EQ(windowRect(bar).bottom, screenSize().cy);
    const Rect r = windowRect(bar);
    // The buttons lie side by side: "Done", "Menu", then the check button.
    const auto widthOf = [](const char16_t* text) {
        // Measures text with the system font on a 1×1 scratch bitmap; each button is its text
        // width plus scaled(16).
        const Bitmap scratch = Bitmap::create(1, 1);
        DeviceContext dc(scratch);
        dc.selectFont(Font::system());
        return dc.textExtent(text).cx + scaled(16);
    };
    // Each tap point lies 5 pixels inside its button: the second button starts after Done, the
    // third after Done and Menu.
    const int menuButtonX = widthOf(u"Done") + 5;
    const int checkX = widthOf(u"Done") + widthOf(u"Menu") + 5;
    // "Done" sends its command at once.
    driver.tap({r.left + 10, r.top + r.height() / 2});
    EXPECT_EQ(codesOf(kSave).size(), 1u);
    // "Menu" drops its pop-up upwards; its first item is chosen.
    whenIdle([&] {
        const Rect row = rowOf(0, 0);
        // The pop-up's first row must end at or above the bar's top, so the pop-up opened upwards.
        EXPECT_LE(row.bottom, r.top + 1);
        driver.tap(middle(row));
    });
    driver.tap({r.left + menuButtonX, r.top + r.height() / 2});
    EXPECT_EQ(codesOf(kOpen).size(), 1u);
    // The check button turns on and off with taps, and sends its command each time.
    driver.tap({r.left + checkX, r.top + r.height() / 2});
    EXPECT_EQ(sendMessage(bar, tb::IsButtonChecked, kSmall), 1);
    driver.tap({r.left + checkX, r.top + r.height() / 2});
    EXPECT_EQ(sendMessage(bar, tb::IsButtonChecked, kSmall), 0);
    EXPECT_EQ(codesOf(kSmall).size(), 2u);
    // It moves to the new bottom when the screen turns, and goes with its owner.
    driver.rotate();
    EXPECT_EQ(windowRect(bar).bottom, screenSize().cy);
    EXPECT_EQ(windowRect(bar).width(), screenSize().cx);
    // Orientation persists after the test, so portrait is set again before the owner is destroyed.
    setOrientation(Orientation::Portrait);
    destroyWindow(parent);
    EXPECT_FALSE(isWindow(bar));
}

TEST_F(MenuTest, MessageBoxResults) {
    // Sets English so that the buttons looked up by text below carry these labels.
    sys::setSystemLanguage(sys::SystemLanguage::English);
    struct Case {
        std::uint32_t flags;
        std::uint32_t key;
        const char16_t* tap;
        int expected;
    };
    // Each case answers with a key or by tapping the button with the given text; DefButton2 makes
    // Return choose No.
    const Case cases[] = {
        {mb::Ok, vk::Escape, nullptr, id::Ok},
        {mb::OkCancel, vk::Escape, nullptr, id::Cancel},
        {mb::YesNo | mb::IconQuestion, vk::Return, nullptr, id::Yes},
        {mb::YesNo | mb::DefButton2, vk::Return, nullptr, id::No},
        {mb::YesNoCancel | mb::IconExclamation, 0, u"No", id::No},
        {mb::AbortRetryIgnore | mb::IconHand, 0, u"Ignore", id::Ignore},
        {mb::RetryCancel | mb::Topmost, 0, u"Retry", id::Retry},
    };
    for (const Case& c : cases) {
        whenIdle([&] {
            if (c.key == vk::Escape) {
                // Escape does nothing in a Yes/No box; here it answers.
                driver.key(vk::Escape);
            } else if (c.key) {
                driver.key(c.key);
            } else {
                driver.tap(driver.findByText(kNoWindow, c.tap));
            }
        });
        EXPECT_EQ(messageBox(parent, u"Replace the file?", u"Copy", c.flags), c.expected)
            << c.flags;
    }
    // Escape in a Yes/No box is ignored until a button is chosen.
    whenIdle([&] {
        driver.key(vk::Escape);
        // The box is the active window; Yes is found by its dialog id because Escape left the box
        // open.
        driver.tap(getDialogItem(getActiveWindow(), id::Yes));
    });
    EXPECT_EQ(messageBox(parent, u"Sure?", u"", mb::YesNo), id::Yes);
}

// The badge's corners show the box, never what the screen held before it.
TEST_F(MenuTest, AMessageBoxPaintsAllOfItsIcon) {
    // A black pop-up covering the work area lies behind the box, so any icon corner left unpainted
    // would show black.
    const WindowHandle dark =
        createWindow({u"Static", u"", style::Visible | style::Popup | staticctl::style::BlackRect,
                      0, workArea()});
    driver.waitForIdle();
    Color corner{};
    whenIdle([&] {
        constexpr int kIconId = 0x7F10;  // the box's icon
        const WindowHandle icon = getDialogItem(getActiveWindow(), kIconId);
        const Point topLeft = clientToScreen(icon, {0, 0});
        // Samples the screen pixel at the icon's top-left while the box is open, then Return
        // closes it.
        corner = driver.screenshot().pixel(topLeft.x, topLeft.y);
        driver.key(vk::Return);
    });
    messageBox(parent, u"Replace the file?", u"Copy", mb::Ok | mb::IconQuestion);
    // The corner must be the static background colour, not the black behind the box.
    EXPECT_EQ(corner, sysColor(color::Static));
    destroyWindow(dark);
}

TEST_F(MenuTest, MessageBoxButtonsSpeakTheProgramsLanguage) {
    std::vector<WString> labels;
    for (const sys::SystemLanguage language :
         {sys::SystemLanguage::Russian, sys::SystemLanguage::English}) {
        // English comes last, so later tests run with it.
        sys::setSystemLanguage(language);
        whenIdle([&] {
            // Reads the three button labels of each box before Escape cancels it.
            for (const int button : {id::Yes, id::No, id::Cancel})
                labels.push_back(getWindowText(getDialogItem(getActiveWindow(), button)));
            driver.key(vk::Escape);
        });
        EXPECT_EQ(messageBox(parent, u"Save?", u"", mb::YesNoCancel), id::Cancel);
    }
    EXPECT_EQ(labels, (std::vector<WString>{u"Да", u"Нет", u"Отмена", u"Yes", u"No", u"Cancel"}));
    // Months are counted from 1, and week-day index 6 gives Sunday's short name.
    EXPECT_EQ(sys::monthName(3), u"March");
    EXPECT_EQ(sys::weekDayName(6), u"Su");
    EXPECT_EQ(sys::monthName(13), u"");
}

}  // namespace
}  // namespace zavro::ui
