/*
 * Runs modal property sheets of three pages and checks which page notifications arrive, in what
 * order, and how the pages' answers steer the sheet. One window procedure serves every page: it
 * keeps the page number from its lParam in the page's DialogUser slot, logs each event into
 * g_events, and answers Apply, KillActive and QueryCancel from global tables. Each test sets these
 * tables before propertySheet and may change them while the sheet is open. The fixture helpers
 * find the sheet as the active window, so they work only inside whenIdle while propertySheet
 * blocks.
 */
#include <algorithm>
#include <cstring>

#include "NotifyFixture.h"
#include "platform/res/ResourceFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/TabControl.h"

namespace zavro::ui {
namespace {

namespace tc = tabcontrol;

struct Event {
    LParam page;
    std::uint32_t code;
    friend bool operator==(const Event&, const Event&) = default;
};

// What the pages saw and how they answer, by page number.
std::vector<Event> g_events;
// Answers indexed by page number 0 to 2; SetUp restores them before each test.
LResult g_applyAnswer[3] = {};
LResult g_killAnswer[3] = {};
LResult g_cancelAnswer = 0;

LResult pageProc(WindowHandle page, std::uint32_t message, WParam, LParam lParam) noexcept {
    if (message == msg::InitDialog) {
        // On InitDialog lParam points to the PropertySheetPage; its lParam, the page number, tags
        // every later event from this page.
        setWindowLong(page, wl::DialogUser, fromLParam<PropertySheetPage>(lParam)->lParam);
        return 1;
    }
    if (message == psm::QuerySiblings || message == msg::SettingChange) {
        g_events.push_back({getWindowLong(page, wl::DialogUser), message});
        return 0;
    }
    if (message != msg::Notify)
        return 0;
    const auto code = fromLParam<PageNotify>(lParam)->header.code;
    const LParam number = getWindowLong(page, wl::DialogUser);
    g_events.push_back({number, code});
    // Codes other than the three that are answered get 0.
    LResult answer = 0;
    if (code == psn::Apply)
        answer = g_applyAnswer[number];
    else if (code == psn::KillActive)
        answer = g_killAnswer[number];
    else if (code == psn::QueryCancel)
        answer = g_cancelAnswer;
    // The answer goes back through the MessageResult slot, and returning 1 reports that the
    // notification was handled.
    setWindowLong(page, wl::MessageResult, answer);
    return 1;
}

// A child dialog with one bordered edit, id 100; its caption becomes the tab text unless the page
// sets a title.
DialogTemplate pageTemplate(const char16_t* caption) {
    DialogTemplate t;
    t.style = style::Child;
    t.caption = caption;
    t.rect = {0, 0, 150, 100};
    t.items.push_back({WString(edit::kClassName),
                       u"",
                       style::Visible | style::TabStop | style::Border,
                       0,
                       {4, 4, 100, 16},
                       100});
    return t;
}

class PropertySheetTest : public testing::NotifyFixture {
protected:
    void SetUp() override {
        NotifyFixture::SetUp();
        // The globals outlive each test, so they are reset here.
        g_events.clear();
        std::fill(std::begin(g_applyAnswer), std::end(g_applyAnswer), pspret::NoError);
        std::fill(std::begin(g_killAnswer), std::end(g_killAnswer), 0);
        g_cancelAnswer = 0;
        header.owner = parent;
        header.caption = u"Параметры";
        int number = 0;
        // The page lParams 0, 1 and 2 become the numbers that pageProc logs and uses to index the
        // answers.
        for (const char16_t* caption : {u"Общие", u"Обозреватель", u"Файлы"}) {
            PropertySheetPage page;
            page.dialogTemplate = pageTemplate(caption);
            page.proc = pageProc;
            page.lParam = number++;
            header.pages.push_back(page);
        }
    }

    static WindowHandle sheet() { return getActiveWindow(); }
    static WindowHandle tabsOf(WindowHandle s) {
        return static_cast<WindowHandle>(sendMessage(s, psm::GetTabControl));
    }
    static WindowHandle currentPage(WindowHandle s) {
        return static_cast<WindowHandle>(sendMessage(s, psm::GetCurrentPageHwnd));
    }
    static LParam currentNumber() { return getWindowLong(currentPage(sheet()), wl::DialogUser); }
    void tapTab(int index) {
        const WindowHandle tabs = tabsOf(sheet());
        Rect r;
        // The tab's rectangle is in the tab control's client coordinates, so the tap is aimed at
        // the tabs window.
        sendMessage(tabs, tc::msg::GetItemRect, static_cast<WParam>(index), toLParam(&r));
        driver.tap(tabs, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    void tapOk() {
        const Rect r = windowRect(sheet());
        // OK is taken to lie near the sheet's top-right corner, 10 pixels in from each edge.
        driver.tap({r.right - 10, r.top + 10});
    }
    std::vector<Event> eventsOf(std::uint32_t code) const {
        std::vector<Event> out;
        for (const Event& e : g_events) {
            if (e.code == code)
                out.push_back(e);
        }
        return out;
    }

    PropertySheetHeader header;
};

TEST_F(PropertySheetTest, OkAppliesEveryPageThatWasShownAndOnlyThose) {
    // Starting on page 1 means page 0 is never shown and never receives Apply.
    header.startPage = 1;
    bool tabsAtBottom = false;
    bool ownerDisabled = false;
    whenIdle([&] {
        const WindowHandle s = sheet();
        tabsAtBottom =
            windowRect(tabsOf(s)).bottom == clientToScreen(s, {0, clientRect(s).bottom}).y;
        ownerDisabled = !isEnabled(parent);
        EXPECT_EQ(currentNumber(), 1);
        tapTab(2);
        EXPECT_EQ(currentNumber(), 2);
        tapOk();
    });
    // OK makes propertySheet return 1; each switch logs KillActive on the old page and then
    // SetActive on the new one, and Apply goes to the shown pages in page order.
    EXPECT_EQ(propertySheet(header), 1);
    EXPECT_TRUE(tabsAtBottom);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(g_events, (std::vector<Event>{{1, psn::SetActive},
                                            {1, psn::KillActive},
                                            {2, psn::SetActive},
                                            {2, psn::KillActive},
                                            {1, psn::Apply},
                                            {2, psn::Apply}}));
}

TEST_F(PropertySheetTest, AnInvalidPageKeepsTheSheetOpenOnItself) {
    // Page 0 is the start page, so it is shown and applied first.
    g_applyAnswer[0] = pspret::Invalid;
    whenIdle([&] {
        tapTab(2);
        driver.key(vk::Return);  // Enter is OK too
        // Page 0 refused: the sheet shows it again and stays.
        EXPECT_EQ(currentNumber(), 0);
        EXPECT_EQ(eventsOf(psn::Apply), (std::vector<Event>{{0, psn::Apply}}));
        g_applyAnswer[0] = pspret::NoError;
        tapOk();
    });
    EXPECT_EQ(propertySheet(header), 1);
    // The first Apply round stopped at page 0, so page 2 is applied only in the second round.
    EXPECT_EQ(eventsOf(psn::Apply),
              (std::vector<Event>{{0, psn::Apply}, {0, psn::Apply}, {2, psn::Apply}}));
}

TEST_F(PropertySheetTest, APageMayRefuseToLetGoAndCancelAsksBeforeResettingEveryPage) {
    // A nonzero KillActive answer keeps page 0 showing; a nonzero QueryCancel answer refuses the
    // cancel.
    g_killAnswer[0] = 1;
    g_cancelAnswer = 1;
    whenIdle([&] {
        tapTab(1);
        EXPECT_EQ(currentNumber(), 0);
        // After a refused switch the tab selection also stays on page 0's tab.
        EXPECT_EQ(sendMessage(tabsOf(sheet()), tc::msg::GetCurSel), 0);
        g_killAnswer[0] = 0;
        tapTab(1);
        EXPECT_EQ(currentNumber(), 1);
        driver.key(vk::Escape);  // refused by the page
        EXPECT_TRUE(isWindow(sheet()) && isVisible(sheet()));
        g_cancelAnswer = 0;
        driver.key(vk::Escape);
    });
    // On cancel propertySheet returns 0, and Reset goes only to the shown pages 0 and 1, in order.
    EXPECT_EQ(propertySheet(header), 0);
    EXPECT_EQ(eventsOf(psn::QueryCancel).size(), 2u);
    EXPECT_EQ(eventsOf(psn::Reset), (std::vector<Event>{{0, psn::Reset}, {1, psn::Reset}}));
    EXPECT_TRUE(eventsOf(psn::Apply).empty());
}

TEST_F(PropertySheetTest, TheMenuBarCallbackGetsItsCommandsAndMayCloseTheSheet) {
    constexpr int kDefaults = 707;
    std::vector<int> commands;
    // The menu bar callback builds a one-item menu for the sheet.
    header.menuBar = [](WindowHandle) {
        const MenuTemplateItem items[] = {{0, kDefaults, u"Defaults", {}}};
        return menuFromTemplate(items);
    };
    // The callback asks the pages and then presses OK itself, which ends the sheet.
    header.onCommand = [&](WindowHandle s, int command) {
        commands.push_back(command);
        sendMessage(s, psm::QuerySiblings, 1, 0);
        sendMessage(s, psm::PressButton, psbtn::Ok);
    };
    whenIdle([&] {
        tapTab(1);
        const Size screen = screenSize();
        // The menu item lies at the bottom-left of the screen.
        driver.tap({10, screen.cy - 5});
    });
    EXPECT_EQ(propertySheet(header), 1);
    EXPECT_EQ(commands, (std::vector<int>{kDefaults}));
    // QuerySiblings reaches only the pages shown so far, 0 and 1.
    EXPECT_EQ(eventsOf(psm::QuerySiblings),
              (std::vector<Event>{{0, psm::QuerySiblings}, {1, psm::QuerySiblings}}));
    EXPECT_EQ(eventsOf(psn::Apply).size(), 2u);
}

TEST_F(PropertySheetTest, TheSheetFollowsTheTurnedScreenAndTellsItsPages) {
    Rect tabs;
    whenIdle([&] {
        tapTab(2);
        driver.rotate();
        tabs = windowRect(tabsOf(sheet()));
        // Once turned, the sheet fills the work area and the page ends where the tabs begin.
        EXPECT_EQ(windowRect(sheet()), workArea());
        EXPECT_EQ(windowRect(currentPage(sheet())).bottom, tabs.top);
        tapOk();
    });
    EXPECT_EQ(propertySheet(header), 1);
    // Orientation persists after the test, so portrait is set again.
    setOrientation(Orientation::Portrait);
    EXPECT_GT(tabs.width(), 600);  // across the landscape screen
    // SettingChange reaches only pages 0 and 2, the two that were shown.
    EXPECT_EQ(eventsOf(msg::SettingChange),
              (std::vector<Event>{{0, msg::SettingChange}, {2, msg::SettingChange}}));
}

// A page whose controls reach below the sheet (a portrait page on a landscape screen) scrolls
// them, brings the focused one into view, and is laid out anew when the screen turns.
TEST_F(PropertySheetTest, APageTallerThanItsSheetScrollsItsControls) {
    // A second edit, id 101, placed 400 dialog units down, far below the page's 100-unit height.
    header.pages.front().dialogTemplate->items.push_back(
        {WString(edit::kClassName),
         u"",
         style::Visible | style::TabStop | style::Border,
         0,
         {4, 400, 100, 412},
         101});
    const auto scrollBars = [](WindowHandle page) {
        const std::vector<WindowHandle> children = childWindows(page);
        return std::count_if(children.begin(), children.end(), [](WindowHandle w) {
            return getClassName(w) == scrollbar::kClassName;
        });
    };
    whenIdle([&] {
        const WindowHandle page = currentPage(sheet());
        EXPECT_EQ(scrollBars(page), 1);
        const WindowHandle low = getDialogItem(page, 101);
        EXPECT_GE(windowRect(low).top, windowRect(page).bottom);
        // Tab moves focus from edit 100 to edit 101 and scrolls until edit 101's bottom line is
        // inside the page.
        driver.key(vk::Tab);
        EXPECT_EQ(getFocus(), low);
        EXPECT_TRUE(windowRect(page).contains({windowRect(low).left, windowRect(low).bottom - 1}));
        // Turned, the page is laid out anew: one bar, the controls from the top again.
        driver.rotate();
        EXPECT_EQ(scrollBars(page), 1);
        // Edit 100's offset from the page top equals its 4 dialog units, so scrolling was reset to
        // the top.
        EXPECT_EQ(windowRect(getDialogItem(page, 100)).top - windowRect(page).top,
                  dialogUnitsToPixels(page, {0, 4, 0, 4}).top);
        tapOk();
    });
    EXPECT_EQ(propertySheet(header), 1);
    setOrientation(Orientation::Portrait);
}

// A resource blob holding one dialog template.
std::vector<std::byte> blobWithDialog(std::uint32_t id, const DialogTemplate& t) {
    const std::vector<std::byte> dialog = t.encode();
    std::vector<std::byte> blob(res::kHeaderSize + res::kEntrySize);
    // Every field is little-endian, written one byte at a time through put16 and put32.
    const auto put16 = [&](std::size_t at, std::uint16_t v) {
        blob[at] = std::byte(v & 0xFF);
        blob[at + 1] = std::byte(v >> 8);
    };
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, static_cast<std::uint16_t>(v & 0xFFFF));
        put16(at + 2, static_cast<std::uint16_t>(v >> 16));
    };
    // The magic comes first, then the version at 4, an entry count of 1 at 8, the type at 12, the
    // id at 16, the data offset at 20 and the data size at 24.
    std::memcpy(blob.data(), res::kMagic, 4);
    put16(4, res::kVersion);
    put32(8, 1);
    put16(12, static_cast<std::uint16_t>(res::ResourceType::Dialog));
    put32(16, id);
    // The offset is the blob's size before the dialog is appended, so the data starts right after
    // the fixed fields.
    put32(20, static_cast<std::uint32_t>(blob.size()));
    put32(24, static_cast<std::uint32_t>(dialog.size()));
    blob.insert(blob.end(), dialog.begin(), dialog.end());
    return blob;
}

TEST_F(PropertySheetTest, PagesComeFromResourceTemplatesWithTheirCaptionsAsTabs) {
    const auto blob = blobWithDialog(300, pageTemplate(u"Из ресурса"));
    const auto module = res::ResourceModule::fromBlob(blob);
    ASSERT_TRUE(module.ok());
    // Page 1 drops its inline template and loads id 300 from the module, which must stay alive
    // until propertySheet returns.
    header.pages[1].dialogTemplate.reset();
    header.pages[1].module = &*module;
    header.pages[1].templateId = 300;
    // An explicit title takes the place of the template caption on the tab.
    header.pages[2].title = u"Своё имя";
    std::vector<WString> titles;
    whenIdle([&] {
        for (int i = 0; i < 3; ++i) {
            char16_t buffer[32] = {};
            tc::Item item;
            item.mask = tc::tcif::Text;
            item.text = buffer;
            item.textMax = 32;
            // GetItem copies each tab's text into the 32-unit buffer.
            sendMessage(tabsOf(sheet()), tc::msg::GetItem, static_cast<WParam>(i), toLParam(&item));
            titles.emplace_back(buffer);
        }
        tapTab(1);
        EXPECT_EQ(currentNumber(), 1);
        tapOk();
    });
    EXPECT_EQ(propertySheet(header), 1);
    EXPECT_EQ(titles, (std::vector<WString>{u"Общие", u"Из ресурса", u"Своё имя"}));
    // Page 2 was never shown, so only pages 0 and 1 receive Apply.
    EXPECT_EQ(eventsOf(psn::Apply), (std::vector<Event>{{0, psn::Apply}, {1, psn::Apply}}));
}

TEST_F(PropertySheetTest, ASheetWithoutPagesIsRefused) {
    header.pages.clear();
    // With no pages propertySheet returns -1 and leaves the owner enabled.
    EXPECT_EQ(propertySheet(header), -1);
    EXPECT_TRUE(isEnabled(parent));
}

}  // namespace
}  // namespace zavro::ui
