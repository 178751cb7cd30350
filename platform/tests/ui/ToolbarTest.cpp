/*
 * Tests the toolbar made by `createCommandBar`. It covers commands sent for taps, check and
 * check-group states, disabling and hiding, squeezing a crowded row, drop-down notifications, tips
 * shown while a button is held, and a menu inserted into the command bar. `makeToolbar` builds a
 * bar with a two-image strip and seven buttons in all the styles used here. `buttonRect` maps a
 * command to its index and then to its rectangle, and `tapButton` taps that rectangle's centre.
 * Results are read from the fixture's `commands` and recorded notifications and from its `reply`
 * hook.
 */
#include <vector>

#include "NotifyFixture.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Toolbar.h"

namespace zavro::ui {
namespace {

// These are the command identifiers; `kLeft` and `kRight` share one check group.
enum : int { kPlain = 10, kCheck = 11, kLeft = 12, kRight = 13, kDrop = 14, kText = 15 };

class ToolbarTest : public testing::NotifyFixture {
protected:
    static Rect buttonRect(WindowHandle bar, int command) {
        // GetItemRect takes an index, so the command is turned into an index first.
        const auto index = sendMessage(bar, tb::CommandToIndex, static_cast<WParam>(command));
        Rect r;
        EXPECT_EQ(sendMessage(bar, tb::GetItemRect, static_cast<WParam>(index), toLParam(&r)), 1);
        return r;
    }
    void tapButton(WindowHandle bar, int command) {
        const Rect r = buttonRect(bar, command);
        driver.tap(bar, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    WindowHandle makeToolbar() {
        // The identifier 7 comes back later as `idFrom` in the drop-down notification.
        const WindowHandle bar = createCommandBar(parent, 7);
        // A strip of two 16x16 images, red and blue, on the transparent light grey.
        Bitmap strip = Bitmap::create(32, 16);
        {
            DeviceContext dc(strip);
            dc.fillSolidRect({0, 0, 32, 16}, kLightGray);
            // The red square covers 2 to 14 inside the first 16-pixel image, so a grey border is
            // left around it.
            dc.fillSolidRect({2, 2, 14, 14}, rgb(255, 0, 0));
            dc.fillSolidRect({18, 2, 30, 14}, rgb(0, 0, 255));
        }
        AddBitmap add;
        add.bitmap = strip.handle();
        // Two images are added from the strip; the first gets index 0, which is the answer here.
        EXPECT_EQ(sendMessage(bar, tb::AddBitmap, 2, toLParam(&add)), 0);
        const ToolbarButton buttons[] = {
            {0, kPlain},
            {-1, 0, tbstate::Enabled, tbstyle::Separator},
            {1, kCheck, tbstate::Enabled, tbstyle::Check},
            {0, kLeft, tbstate::Enabled | tbstate::Checked, tbstyle::CheckGroup},
            {1, kRight, tbstate::Enabled, tbstyle::CheckGroup},
            {0, kDrop, tbstate::Enabled, tbstyle::DropDown},
            {-1, kText, tbstate::Enabled, tbstyle::Button, 0, u"Вид"},
        };
        sendMessage(bar, tb::AddButtons, std::size(buttons), toLParam(buttons));
        return bar;
    }
};

TEST_F(ToolbarTest, ButtonsSendCommandsAndKeepTheirStates) {
    const WindowHandle bar = makeToolbar();
    // The count of 7 includes the separator.
    EXPECT_EQ(sendMessage(bar, tb::ButtonCount), 7);
    // The bar lies across the top of its parent; its images show, grey left out.
    EXPECT_EQ(windowRect(bar).top, 0);
    EXPECT_EQ(windowRect(bar).width(), 480);
    // Painting has to finish before pixels are read.
    driver.waitForIdle();
    const Rect plain = buttonRect(bar, kPlain);
    const Point centre{(plain.left + plain.right) / 2, (plain.top + plain.bottom) / 2};
    EXPECT_EQ(driver.pixel(centre), rgb(255, 0, 0));
    // The red square spans about 6 pixels either side of the centre, so 7 pixels left falls in the
    // grey border, which shows as the button face.
    EXPECT_EQ(driver.pixel({centre.x - 7, centre.y}), sysColor(color::ButtonFace));

    // Tapping `kRight` moves the group's check away from `kLeft`, which started checked.
    for (const int command : {kPlain, kCheck, kRight, kText})
        tapButton(bar, command);
    EXPECT_EQ(commands, (std::vector<int>{kPlain, kCheck, kRight, kText}));
    EXPECT_EQ(sendMessage(bar, tb::IsButtonChecked, kCheck), 1);
    // One checked button per group.
    EXPECT_EQ(sendMessage(bar, tb::IsButtonChecked, kLeft), 0);
    EXPECT_EQ(sendMessage(bar, tb::IsButtonChecked, kRight), 1);
    tapButton(bar, kCheck);
    // A second tap on the check button clears Checked and leaves only Enabled.
    EXPECT_EQ(sendMessage(bar, tb::GetState, kCheck), tbstate::Enabled);

    // A disabled button does nothing; a hidden one gives its place to the next.
    commands.clear();
    // A last argument of 0 disables the button, and a 1 in HideButton below hides it.
    sendMessage(bar, tb::EnableButton, kPlain, 0);
    tapButton(bar, kPlain);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(sendMessage(bar, tb::IsButtonEnabled, kPlain), 0);
    const int checkLeft = buttonRect(bar, kCheck).left;
    sendMessage(bar, tb::HideButton, kPlain, 1);
    EXPECT_EQ(sendMessage(bar, tb::IsButtonHidden, kPlain), 1);
    EXPECT_LT(buttonRect(bar, kCheck).left, checkLeft);
    // An unknown command such as 999 gets -1.
    EXPECT_EQ(sendMessage(bar, tb::GetState, 999), -1);
}

TEST_F(ToolbarTest, ARowWiderThanTheBarNarrowsItsImageButtonsToFit) {
    // This second bar has identifier 8 and a single 16x16 red image.
    const WindowHandle bar = createCommandBar(parent, 8);
    Bitmap strip = Bitmap::create(16, 16);
    {
        DeviceContext dc(strip);
        dc.fillSolidRect({0, 0, 16, 16}, rgb(255, 0, 0));
    }
    AddBitmap add;
    add.bitmap = strip.handle();
    sendMessage(bar, tb::AddBitmap, 1, toLParam(&add));
    std::vector<ToolbarButton> buttons;
    // Twenty buttons with commands 100 to 119 all share image 0; at natural width they would run
    // past the row.
    for (int i = 0; i < 20; ++i)
        buttons.push_back({0, 100 + i});
    sendMessage(bar, tb::AddButtons, buttons.size(), toLParam(buttons.data()));
    // The row is as wide as the parent's client area.
    const int row = clientRect(parent).width();
    for (int i = 0; i < 20; ++i) {
        const Rect r = buttonRect(bar, 100 + i);
        EXPECT_LE(r.right, row) << i;
        EXPECT_GE(r.width(), 16) << i;  // never narrower than its image
    }
}

TEST_F(ToolbarTest, DropDownButtonsTellWhereTheyAre) {
    const WindowHandle bar = makeToolbar();
    ToolbarNotify seen;
    // The notification starts with its header, so the cast reaches the drop-down fields; the whole
    // notification is copied out while the call lasts.
    reply = [&](NotifyHeader& h) -> LResult {
        if (h.code == tbn::DropDown)
            seen = reinterpret_cast<ToolbarNotify&>(h);
        return 0;
    };
    tapButton(bar, kDrop);
    // A tap on a drop-down button sends only DropDown and no command.
    EXPECT_EQ(codes(), (std::vector<std::uint32_t>{tbn::DropDown}));
    EXPECT_EQ(seen.item, kDrop);
    EXPECT_EQ(seen.header.idFrom, 7u);
    const Rect r = buttonRect(bar, kDrop);
    // The rectangle given is the button's rectangle moved by the bar's window position.
    EXPECT_EQ(seen.button, r.offset(windowRect(bar).left, windowRect(bar).top));
    EXPECT_TRUE(commands.empty());
}

// A button held still shows its tip (the parent's, else its text) until the pen lifts, and sends
// nothing.
TEST_F(ToolbarTest, AHeldButtonShowsItsTipInsteadOfActing) {
    const WindowHandle bar = makeToolbar();
    int asked = 0;
    reply = [&](NotifyHeader& h) -> LResult {
        auto& tip = reinterpret_cast<ToolbarTipNotify&>(h);
        // Only `kPlain` gets a tip from the parent; `kText` has to fall back to its own text.
        if (h.code == tbn::GetInfoTip && tip.item == kPlain) {
            ++asked;
            std::u16string(u"Plain").copy(tip.text, 5);
        }
        return 0;
    };
    for (const int command : {kPlain, kText}) {
        const Rect r = buttonRect(bar, command);
        const Point centre = clientToScreen(bar, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        driver.holdDown(centre);
        // The tip window is found by its class name and must exist while the pen is held.
        const WindowHandle tip = findWindow(u"ZFloatingPicture");
        ASSERT_NE(tip, kNoWindow) << command;
        EXPECT_TRUE(isVisible(tip));
        // The tip is placed away from the pen point.
        EXPECT_FALSE(windowRect(tip).contains(centre));
        driver.penUp(centre);
        // Lifting the pen removes the tip window.
        EXPECT_EQ(findWindow(u"ZFloatingPicture"), kNoWindow);
    }
    // The parent is asked once, for `kPlain` only, and neither hold sends a command.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(commands.empty());
    // After the holds, a plain tap still sends its command.
    tapButton(bar, kPlain);
    EXPECT_EQ(commands, (std::vector<int>{kPlain}));
}

TEST_F(ToolbarTest, TheCommandBarDropsItsMenuBelowItself) {
    const WindowHandle bar = makeToolbar();
    // The File pop-up holds Open (301) and Close (302), and Go (303) is a plain item.
    const MenuTemplateItem menuItems[] = {
        {mf::Popup, 0, u"File", {{0, 301, u"Open", {}}, {0, 302, u"Close", {}}}},
        {0, 303, u"Go", {}},
    };
    ASSERT_TRUE(commandBarInsertMenu(bar, menuFromTemplate(menuItems), 0));
    // The two menu items become buttons in front of the seven, which makes 9.
    EXPECT_EQ(sendMessage(bar, tb::ButtonCount), 9);
    EXPECT_GT(commandBarHeight(bar), 0);
    // "File" opens its pop-up under the bar; its second item is chosen.
    Rect file;
    // Index 0 is now the File button.
    sendMessage(bar, tb::GetItemRect, 0, toLParam(&file));
    // This runs once the pop-up is open and the bar waits; it taps near the pop-up's bottom, on
    // Close (302).
    whenIdle([&] {
        WindowHandle popup = kNoWindow;
        for (const WindowHandle w : topLevelWindows()) {
            if (getClassName(w) == u"PopupMenu")
                popup = w;
        }
        ASSERT_NE(popup, kNoWindow);
        const Rect r = windowRect(popup);
        // The pop-up may overlap the bar by one pixel at most.
        EXPECT_GE(r.top, windowRect(bar).bottom - 1);
        driver.tap({r.left + 10, r.bottom - 6});
    });
    driver.tap(bar, {file.left + 5, file.top + 5});
    Rect go;
    sendMessage(bar, tb::GetItemRect, 1, toLParam(&go));
    // Go has no pop-up, so a tap sends 303 straight away.
    driver.tap(bar, {go.left + 5, go.top + 5});
    EXPECT_EQ(commands, (std::vector<int>{302, 303}));
    // The menu stays attached to the bar after its items are used.
    EXPECT_NE(commandBarMenu(bar), kNoMenu);
}

}  // namespace
}  // namespace zavro::ui
