/*
 * Tests dialog behaviour on one sample template: tab and arrow navigation, default and cancel
 * keys, modal owner handling, template encoding, child pages, full-screen setup and scrolling of a
 * dialog taller than the screen. Every dialog here runs sampleProc, which appends each command id
 * to the DialogLog that SetUp points g_log at. For OK and Cancel, sampleProc ends the dialog with
 * 100 or 200. Modal tests pass their input to whenIdle before calling dialogBoxIndirect, because
 * that call returns only when the dialog has ended.
 */
#include <algorithm>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"

namespace zavro::ui {
namespace {

using testing::UiFixture;

// Control ids for the template's items. The label keeps id -1, and OK and Cancel use id::Ok and
// id::Cancel.
enum : int { kName = 10, kSmall = 11, kLarge = 12, kKeep = 13, kOff = 14 };

// Tab stops sit on Name, Small, Keep, Off and the two buttons. Large has no TabStop and Off is
// Disabled, so Tab visits five controls. Group starts a new group at Name, Small, Keep and OK, so
// Small and Large form one radio group.
DialogTemplate sampleTemplate() {
    const std::uint32_t tab = style::TabStop;
    DialogTemplate t;
    t.style = style::Popup | style::Caption | ds::Center;
    t.caption = u"Sample";
    t.fontFace = u"Tahoma";
    t.fontPoints = 8;
    t.rect = {0, 0, 160, 100};
    t.items = {
        {WString(staticctl::kClassName), u"&Name:", 0, 0, {4, 4, 40, 14}, -1},
        {WString(edit::kClassName),
         u"",
         style::Border | tab | style::Group,
         0,
         {44, 4, 150, 16},
         kName},
        {WString(button::kClassName),
         u"Small",
         button::style::AutoRadioButton | tab | style::Group,
         0,
         {4, 22, 80, 32},
         kSmall},
        {WString(button::kClassName),
         u"Large",
         button::style::AutoRadioButton,
         0,
         {4, 34, 80, 44},
         kLarge},
        {WString(button::kClassName),
         u"Keep",
         button::style::AutoCheckBox | tab | style::Group,
         0,
         {4, 48, 80, 58},
         kKeep},
        {WString(button::kClassName),
         u"Off",
         button::style::PushButton | tab | style::Disabled,
         0,
         {90, 48, 150, 60},
         kOff},
        {WString(button::kClassName),
         u"OK",
         button::style::DefPushButton | tab | style::Group,
         0,
         {40, 80, 90, 94},
         id::Ok},
        {WString(button::kClassName),
         u"Cancel",
         button::style::PushButton | tab,
         0,
         {100, 80, 150, 94},
         id::Cancel},
    };
    // Every item gets Visible here, added to the styles listed above.
    for (auto& item : t.items)
        item.style |= style::Visible;
    return t;
}

// commands holds the low word of each Command's wParam in arrival order. initFocusOwn makes
// InitDialog pick the focus itself.
struct DialogLog {
    std::vector<int> commands;
    bool initFocusOwn = false;
};
// A global, because sampleProc is a plain function with no state of its own. It is set only
// between SetUp and TearDown.
DialogLog* g_log = nullptr;

// InitDialog normally returns 1, which leaves the first tab stop (kName) focused. With
// initFocusOwn it focuses kKeep and returns 0 so that choice stands.
LResult sampleProc(WindowHandle dialog, std::uint32_t message, WParam wParam, LParam) noexcept {
    switch (message) {
        case msg::InitDialog:
            if (g_log->initFocusOwn) {
                setFocus(getDialogItem(dialog, kKeep));
                return 0;
            }
            return 1;
        case msg::Command:
            // The low word of a Command's wParam is the control id.
            g_log->commands.push_back(loWord(wParam));
            // Only OK and Cancel end the dialog, with 100 and 200 respectively; other commands
            // leave it open.
            if (loWord(wParam) == id::Ok || loWord(wParam) == id::Cancel)
                endDialog(dialog, loWord(wParam) == id::Ok ? 100 : 200);
            return 1;
        default:
            return 0;
    }
}

class DialogTest : public UiFixture {
protected:
    // g_log is set after the base SetUp and cleared before the base TearDown.
    void SetUp() override {
        UiFixture::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        g_log = nullptr;
        UiFixture::TearDown();
    }
    // Waiting for idle lets showing and initial focus finish before a test reads the focus.
    WindowHandle modeless() {
        const WindowHandle d = createDialogIndirect(sampleTemplate(), parent, sampleProc);
        showWindow(d, sw::Show);
        driver.waitForIdle();
        return d;
    }
    int focusedId() { return getControlId(getFocus()); }

    DialogLog log;
};

// From kName the walk is Small, Keep, OK, Cancel and then wraps back to kName. Large and Off are
// skipped.
TEST_F(DialogTest, TabWalksTheTabStopsAndSkipsDisabledControls) {
    const WindowHandle d = modeless();
    EXPECT_EQ(focusedId(), kName);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        driver.key(vk::Tab);
        order.push_back(focusedId());
    }
    EXPECT_EQ(order, (std::vector<int>{kSmall, kKeep, id::Ok, id::Cancel, kName}));
    // The second argument adds Shift, so this steps back from kName to Cancel.
    driver.key(vk::Tab, true);
    EXPECT_EQ(focusedId(), id::Cancel);
    // Marks d as used.
    static_cast<void>(d);
}

// Small and Large are auto radio buttons in one group, so Down moves to Large, checks it and
// unchecks Small.
TEST_F(DialogTest, ArrowsMoveWithinARadioGroupAndCheckIt) {
    const WindowHandle d = modeless();
    driver.tap(getDialogItem(d, kSmall));
    EXPECT_EQ(isDialogButtonChecked(d, kSmall), button::kChecked);
    driver.key(vk::Down);
    EXPECT_EQ(focusedId(), kLarge);
    EXPECT_EQ(isDialogButtonChecked(d, kLarge), button::kChecked);
    EXPECT_EQ(isDialogButtonChecked(d, kSmall), button::kUnchecked);
    // Keep starts the next group, so Down from Large wraps back to Small.
    driver.key(vk::Down);
    EXPECT_EQ(focusedId(), kSmall);
    // The check box is its own group: taps toggle it.
    driver.tap(getDialogItem(d, kKeep));
    driver.tap(getDialogItem(d, kKeep));
    driver.tap(getDialogItem(d, kKeep));
    // Three taps leave an odd count, so the box ends up checked, and each tap logs one command.
    EXPECT_EQ(isDialogButtonChecked(d, kKeep), button::kChecked);
    EXPECT_EQ(std::count(log.commands.begin(), log.commands.end(), kKeep), 3);
}

// Focus starts in the edit, so Return goes to the DefPushButton OK and gives 100. Escape gives
// Cancel's 200.
TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    whenIdle([&] {
        driver.type(u"abc");
        driver.key(vk::Return);
    });
    EXPECT_EQ(dialogBoxIndirect(sampleTemplate(), parent, sampleProc), 100);
    EXPECT_TRUE(isEnabled(parent));
    whenIdle([&] { driver.key(vk::Escape); });
    EXPECT_EQ(dialogBoxIndirect(sampleTemplate(), parent, sampleProc), 200);
    // A focused push button takes Enter itself.
    whenIdle([&] {
        // Shift+Tab from kName lands on Cancel, so Return presses Cancel rather than OK.
        driver.key(vk::Tab, true);
        driver.key(vk::Return);
    });
    EXPECT_EQ(dialogBoxIndirect(sampleTemplate(), parent, sampleProc), 200);
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerUntilItEnds) {
    bool ownerDisabled = false;
    whenIdle([&] {
        // This is read while the modal loop is running.
        ownerDisabled = !isEnabled(parent);
        // Taps on the disabled owner do nothing.
        driver.tap({5, 590});
        // Only OK ends the dialog, so the result of 100 shows the tap on the owner changed
        // nothing.
        driver.tap(driver.findByText(kNoWindow, u"OK"));
    });
    EXPECT_EQ(dialogBoxIndirect(sampleTemplate(), parent, sampleProc), 100);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(isEnabled(parent));
    // When the dialog ends, the owner is enabled again and becomes active.
    EXPECT_EQ(getActiveWindow(), parent);
}

// Another program asking the owner forward (a second start handing over its folder) finds the
// dialog in front, not hidden behind the window it holds.
TEST_F(DialogTest, TheOwnerOfAModalDialogComesForwardWithTheDialogInFront) {
    // Captured inside the modal loop, where the active window is the dialog.
    WindowHandle dialog = kNoWindow;
    whenIdle([&] {
        dialog = getActiveWindow();
        setForegroundWindow(parent);
        // Bringing the owner forward keeps the dialog active and first among the top-level
        // windows.
        EXPECT_EQ(getActiveWindow(), dialog);
        EXPECT_EQ(topLevelWindows().front(), dialog);
        driver.key(vk::Escape);
    });
    EXPECT_EQ(dialogBoxIndirect(sampleTemplate(), parent, sampleProc), 200);
    EXPECT_NE(dialog, parent);
}

// InitDialog sets the focus on kKeep and returns 0, so the usual first-tab-stop focus (kName) is
// not applied.
TEST_F(DialogTest, InitDialogMayChooseTheFocus) {
    log.initFocusOwn = true;
    modeless();
    EXPECT_EQ(focusedId(), kKeep);
}

// Items 1 and 6 are the edit and OK, and OK's style includes the Visible bit added after the list.
// Each truncated copy (3 bytes, half, all but the last byte) must fail to decode, and << cut names
// the length that failed.
TEST_F(DialogTest, TemplatesRoundTripAndBrokenOnesAreRefused) {
    const DialogTemplate t = sampleTemplate();
    const auto bytes = t.encode();
    const auto back = DialogTemplate::decode(bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->caption, t.caption);
    ASSERT_EQ(back->items.size(), t.items.size());
    EXPECT_EQ(back->items[1].rect, t.items[1].rect);
    EXPECT_EQ(back->items[6].style, t.items[6].style);
    for (const std::size_t cut : {std::size_t{3}, bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(DialogTemplate::decode(std::span(bytes).first(cut)).ok()) << cut;
}

TEST_F(DialogTest, PagesJoinTheTabOrderAndAnswerNotifications) {
    // A sheet-like dialog holding a page made from a child template.
    const WindowHandle sheet = modeless();
    DialogTemplate page;
    page.style = style::Child | style::Visible;
    // The page sits between the Keep row (48–60) and the OK row (80–94).
    page.rect = {0, 62, 160, 78};
    page.items = {{WString(edit::kClassName),
                   u"",
                   style::Visible | style::Border | style::TabStop,
                   0,
                   {4, 2, 100, 14},
                   50}};
    // Static, so the captureless lambda can read it. Changing it between calls changes the page's
    // Apply answer.
    static LResult s_apply = pspret::NoError;
    const WindowHandle p = createDialogIndirect(
        page, sheet, [](WindowHandle w, std::uint32_t m, WParam, LParam l) noexcept -> LResult {
            // Apply is answered by storing s_apply as the message result. Any other notification
            // returns 0.
            if (m == msg::Notify && fromLParam<PageNotify>(l)->header.code == psn::Apply) {
                setWindowLong(w, wl::MessageResult, s_apply);
                return 1;
            }
            return 0;
        });
    ASSERT_NE(p, kNoWindow);
    EXPECT_EQ(getParent(p), sheet);
    // The page comes after the sheet's own controls (it was made after them).
    setFocus(getDialogItem(sheet, id::Cancel));
    // Tab from Cancel goes into the page's edit (id 50), then wraps to the sheet's first stop,
    // kName.
    driver.key(vk::Tab);
    EXPECT_EQ(getFocus(), getDialogItem(p, 50));
    driver.key(vk::Tab);
    EXPECT_EQ(focusedId(), kName);
    driver.key(vk::Tab, true);
    EXPECT_EQ(getFocus(), getDialogItem(p, 50));
    // notifyPage returns what the page stored for Apply. SetActive is not handled, so it gives 0.
    EXPECT_EQ(notifyPage(sheet, p, psn::Apply), pspret::NoError);
    s_apply = pspret::Invalid;
    EXPECT_EQ(notifyPage(sheet, p, psn::Apply), pspret::Invalid);
    EXPECT_EQ(notifyPage(sheet, p, psn::SetActive), 0);
}

TEST_F(DialogTest, FullScreenInitialisationFillsTheWorkArea) {
    const WindowHandle d = modeless();
    // Both flags are passed: one fills the work area and one adds the done button.
    initDialogFullScreen(d, shidif::SizeDialogFullScreen | shidif::DoneButton);
    EXPECT_EQ(windowRect(d), workArea());
    // The caption's ok button sends the ok command.
    const Rect r = windowRect(d);
    log.commands.clear();
    // The point 10 pixels in from the top-right corner is where the done button is tapped. It must
    // log exactly one Ok command.
    driver.tap({r.right - 10, r.top + 10});
    EXPECT_EQ(log.commands, (std::vector<int>{id::Ok}));
}

TEST_F(DialogTest, ADialogTallerThanTheScreenScrollsItsControlsIntoView) {
    // Counts the dialog's child windows whose class is the scroll bar class.
    const auto scrollBars = [](WindowHandle dialog) {
        const std::vector<WindowHandle> children = childWindows(dialog);
        return std::count_if(children.begin(), children.end(), [](WindowHandle w) {
            return getClassName(w) == scrollbar::kClassName;
        });
    };
    // A dialog that fits stays as it is.
    EXPECT_EQ(scrollBars(modeless()), 0);

    // Its buttons far below the screen's edge.
    DialogTemplate tall = sampleTemplate();
    // 600 units tall, with OK and Cancel moved down 500 units to rows 580–594.
    tall.rect = {0, 0, 160, 600};
    for (auto& item : tall.items) {
        if (item.id == id::Ok || item.id == id::Cancel)
            item.rect = item.rect.offset(0, 500);
    }
    const WindowHandle d = createDialogIndirect(tall, parent, sampleProc);
    showWindow(d, sw::Show);
    driver.waitForIdle();
    const Rect area = workArea();
    const Rect shown = windowRect(d);
    // The window is kept inside the work area and gets one scroll bar, and OK starts at or below
    // the visible bottom.
    EXPECT_GE(shown.top, area.top);
    EXPECT_LE(shown.bottom, area.bottom);
    EXPECT_EQ(scrollBars(d), 1);
    const WindowHandle ok = getDialogItem(d, id::Ok);
    EXPECT_GE(windowRect(ok).top, shown.bottom);

    // Tab brings the focused button into view, where a tap reaches it.
    for (int step = 0; step < 8 && focusedId() != id::Ok; ++step)
        driver.key(vk::Tab);
    // The loop above stops after at most 8 Tabs. The five tab stops fit in that, and a tab order
    // that never reaches OK fails here.
    ASSERT_EQ(focusedId(), id::Ok);
    // Both the top-left and the last inner pixel (right − 1, bottom − 1) of OK must lie in the
    // visible rectangle.
    EXPECT_TRUE(shown.contains({windowRect(ok).left, windowRect(ok).top}));
    EXPECT_TRUE(shown.contains({windowRect(ok).right - 1, windowRect(ok).bottom - 1}));
    log.commands.clear();
    driver.tap(ok);
    EXPECT_EQ(log.commands, (std::vector<int>{id::Ok}));

    // The bar takes the controls back to the top.
    const WindowHandle name = getDialogItem(d, kName);
    // Scrolling to the top brings the Name edit back into view.
    sendMessage(d, msg::VScroll, scrollbar::sb::Top, 0);
    EXPECT_TRUE(shown.contains({windowRect(name).left, windowRect(name).top}));
}

}  // namespace
}  // namespace zavro::ui
