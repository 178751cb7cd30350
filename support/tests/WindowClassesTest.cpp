/*
 * Drives the progress and web link window classes, help display, message boxes and dialog icons
 * through the UI test driver. The fixture registers both classes and creates a visible popup
 * parent for the controls. LinkClassTest adds a fake xdg-open, first on PATH, that writes its
 * arguments to a file named called, so a test can read what was opened.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Static.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/DialogIcon.h"
#include "support/Help.h"
#include "support/Messages.h"
#include "support/WindowClasses.h"
#include "testing/TestDevice.h"

namespace zavro::support {
namespace {

using namespace ui;

class WindowClassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration must succeed for both classes before any control is created.
        ASSERT_TRUE(registerSupportWindowClasses(kRegisterProgress | kRegisterWebLink));
        parent = createWindow({u"Static", u"", style::Visible | style::Popup, 0, {0, 0, 480, 600}});
    }

    // The default width of 204 leaves 200 pixels inside the two-pixel border on each side. The
    // control id is 5.
    WindowHandle progressBar(int width = 204) {
        return createWindow({kProgressClass,
                             u"",
                             style::Child | style::Visible,
                             0,
                             {10, 10, 10 + width, 40},
                             parent,
                             5});
    }

    TestDriver driver;
    WindowHandle parent = kNoWindow;
};

TEST_F(WindowClassesTest, ProgressAddsClampsAndKeepsItsRange) {
    const WindowHandle bar = progressBar();
    EXPECT_EQ(sendMessage(bar, progress::GetPos), 0);
    ProgressRange range;
    // With wParam 0, GetRange returns the high end and also fills the struct.
    EXPECT_EQ(sendMessage(bar, progress::GetRange, 0, toLParam(&range)), 100);
    EXPECT_EQ(range.high, 100);
    struct Step {
        WParam value;
        LParam mode;
        LResult expected;
    };
    // A trace with a range of 0..100: adding 30 twice gives 60; adding 50 clamps at 100; an
    // absolute -500 clamps to 0; an absolute 42 sets 42; adding -2 gives 40.
    const Step steps[] = {{30, progress::kAdd, 30},
                          {30, progress::kAdd, 60},
                          {50, progress::kAdd, 100},
                          {static_cast<WParam>(-500), 0, 0},
                          {42, 0, 42},
                          {static_cast<WParam>(-2), progress::kAdd, 40}};
    for (const Step& step : steps) {
        sendMessage(bar, progress::SetPos, step.value, step.mode);
        EXPECT_EQ(sendMessage(bar, progress::GetPos), step.expected) << step.value;
    }
    // A new range of 0..3 resets the position to 0. Five steps then stop at the top, 3.
    sendMessage(bar, progress::SetRange, 0, 3);
    EXPECT_EQ(sendMessage(bar, progress::GetPos), 0);
    for (int i = 0; i < 5; ++i)
        sendMessage(bar, progress::StepIt);
    EXPECT_EQ(sendMessage(bar, progress::GetPos), 3);
    // With wParam 1 the reply is 0, the low end of 0..3.
    EXPECT_EQ(sendMessage(bar, progress::GetRange, 1, 0), 0);
    // A range that does not hold 0 starts at its minimum, so the bar never runs backwards.
    sendMessage(bar, progress::SetRange, 10, 20);
    EXPECT_EQ(sendMessage(bar, progress::GetPos), 10);
}

TEST_F(WindowClassesTest, ProgressPaintsTheFilledFractionAndThePercentage) {
    // At 25 of 100, the fill covers a quarter of 200 pixels, which is 50.
    const WindowHandle bar = progressBar(204);  // 200 pixels inside the border
    sendMessage(bar, progress::SetPos, 25);
    const Rect r = windowRect(bar);
    const int y = r.top + 4;
    // Black outer border at left, grey at left+1, and the fill starting at left+2.
    EXPECT_EQ(driver.pixel({r.left, y}), rgb(0, 0, 0));
    EXPECT_EQ(driver.pixel({r.left + 1, y}), rgb(192, 192, 192));
    EXPECT_EQ(driver.pixel({r.left + 2, y}), rgb(0, 0, 128));
    // The fill runs from left+2 to left+51; left+52 is the first grey pixel.
    EXPECT_EQ(driver.pixel({r.left + 2 + 49, y}), rgb(0, 0, 128));
    EXPECT_EQ(driver.pixel({r.left + 2 + 50, y}), rgb(192, 192, 192));
    // "25%" in white, centred: white pixels near the middle, none near the ends.
    const Bitmap screen = driver.screenshot();
    // Counts white pixels in columns [from, to) over the rows inside the border.
    auto whiteIn = [&](int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x) {
            for (int yy = r.top + 2; yy < r.bottom - 2; ++yy)
                count += screen.pixel(x, yy) == rgb(255, 255, 255);
        }
        return count;
    };
    // With a width of 204, the middle window is columns left+80 to right-80, which is 44 columns
    // and must hold part of the centred percentage.
    EXPECT_GT(whiteIn(r.left + 80, r.right - 80), 10);
    EXPECT_EQ(whiteIn(r.left + 2, r.left + 40), 0);
    // An empty range fills nothing.
    sendMessage(bar, progress::SetRange, 5, 5);
    EXPECT_EQ(driver.pixel({r.left + 2, y}), rgb(192, 192, 192));
}

// A stand-in for the desktop's browser that records how it was called.
class LinkClassTest : public WindowClassesTest {
protected:
    void SetUp() override {
        WindowClassesTest::SetUp();
        m_bin = m_device.hostFolder("bin");
        const auto path = m_bin / "xdg-open";
        // Unlike the LinkTest script, this one writes only the arguments, not $0.
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \""
                            << (m_bin / "called").string() << "\"\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        m_savedPath = std::getenv("PATH");
        setenv("PATH", (m_bin.string() + ":" + m_savedPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_savedPath.c_str(), 1); }

    std::string called() {
        // Polls for up to 300 × 10 ms, because the browser may run after the tap returns.
        for (int i = 0; i < 300 && !std::filesystem::exists(m_bin / "called"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(m_bin / "called");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove(m_bin / "called");
        return text;
    }

    // The fixture has its own device, since WindowClassesTest holds none.
    zavro::testing::TestDevice m_device;
    std::filesystem::path m_bin;
    std::string m_savedPath;
};

TEST_F(LinkClassTest, TappingTheCaptionOpensTheTarget) {
    const WindowHandle link = createWindow({kWebLinkClass,
                                            u"Zavro home page",
                                            style::Child | style::Visible,
                                            0,
                                            {10, 100, 470, 140},
                                            parent,
                                            6});
    sendMessage(link, weblink::SetTarget, 0, toLParam(u"http://127.0.0.1/home"));
    char16_t buffer[8];
    EXPECT_EQ(sendMessage(link, weblink::GetTarget, 8, toLParam(buffer)), 7);
    EXPECT_EQ(WString(buffer), u"http://");
    EXPECT_EQ(getWindowText(link), u"Zavro home page");
    // Beside the caption nothing happens; a tap that slides off it is cancelled.
    driver.tap(link, {450, 5});
    // The press lands on the caption and the release 30 pixels lower falls outside the text's
    // height, which cancels the click.
    driver.drag(clientToScreen(link, {5, 5}), clientToScreen(link, {5, 35}));
    EXPECT_FALSE(std::filesystem::exists(m_bin / "called"));
    driver.tap(link, {5, 5});
    EXPECT_EQ(called(), "http://127.0.0.1/home\n");
    // Captions and targets keep their limits.
    setWindowText(link, WString(300, u'c'));
    EXPECT_EQ(getWindowText(link).size(), weblink::kMaxCaption);
}

TEST_F(LinkClassTest, HelpOpensTheTopicOfTheHelpFile) {
    // With no help file set and no page given there is nothing to show, and showHelp returns
    // false.
    EXPECT_FALSE(showHelp(parent, u""));
    setHelpFile(u"\\Windows\\Explorer Help.htm");
    EXPECT_TRUE(showHelp(parent, u"", u"Copying"));
    // \Windows maps to the device's install folder, and the topic becomes the URL fragment.
    EXPECT_EQ(called(),
              "file://" + (m_device.install() / "Explorer Help.htm").string() + "#Copying\n");
    EXPECT_TRUE(showHelp(parent, u"\\My Documents\\a.htm"));
    // Without a topic the fragment is Main_Contents. \My Documents maps to the device's store
    // folder.
    EXPECT_EQ(called(), "file://" + (m_device.store() / "My Documents" / "a.htm").string() +
                            "#Main_Contents\n");
}

TEST_F(LinkClassTest, HelpOpensThePageOfTheLanguageOrTheViewerWithoutABrowser) {
    // The test program's texts are its own (Russian), so a bare help file is the Russian page.
    EXPECT_TRUE(showHelp(parent, u"ZExplorer.htm", u"OptZip"));
    EXPECT_EQ(called(), "file://" +
                            (m_device.install() / "Help" / "ru" / "ZExplorer.htm").string() +
                            "#OptZip\n");
    // No browser on the desktop: the viewer shows the page.
    std::filesystem::remove(m_bin / "xdg-open");
    // With xdg-open removed and PATH holding only the script folder, no browser can be found.
    setenv("PATH", m_bin.string().c_str(), 1);
    // The viewer receives the device path, not a file URL.
    const auto viewer = m_device.install() / "QuickView.exe";
    std::ofstream(viewer) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \""
                          << (m_bin / "called").string() << "\"\n";
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    EXPECT_TRUE(showHelp(parent, u"ZFTP.htm"));
    EXPECT_EQ(called(), "\\Windows\\Help\\ru\\ZFTP.htm\n");
    // Neither: nothing shows it, and the caller hears so.
    std::filesystem::remove(viewer);
    // With neither a browser nor the viewer, showHelp returns false.
    EXPECT_FALSE(showHelp(parent, u"ZFTP.htm"));
}

TEST_F(WindowClassesTest, ShowMessageFormatsAndChoosesItsCaption) {
    struct Case {
        std::uint32_t flags;
        std::uint32_t captionId;
        const char16_t* caption;
    };
    // Caption id 900 gives its text. With caption id 0 the icon flag chooses the caption, hand and
    // question sharing one. Caption id 12345 gives ERROR.
    const Case cases[] = {{mb::Ok, 900, u"Copy"},
                          {mb::IconHand, 0, u"Предупреждение"},
                          {mb::IconQuestion, 0, u"Предупреждение"},
                          {mb::IconAsterisk, 0, u"ОШИБКА"},
                          {mb::Ok, 12345, u"ERROR"}};
    for (const Case& c : cases)
        EXPECT_EQ(messageCaption(c.flags, c.captionId), c.caption) << c.flags;
    // Runs once the modal box is up and waiting. It checks that text 901 was formatted with 3 and
    // \Temp and that the caption is Copy, then presses Return so showMessage returns id::Ok.
    whenIdle([&] {
        const WindowHandle text = driver.findByText(kNoWindow, u"3 files in \\Temp");
        EXPECT_NE(text, kNoWindow);
        const WindowHandle box = rootWindow(text);
        EXPECT_EQ(getWindowText(box), u"Copy");
        driver.key(vk::Return);
    });
    EXPECT_EQ(showMessage(parent, mb::Ok, 900, 901, 3, u"\\Temp"), id::Ok);
}

TEST_F(WindowClassesTest, DialogIconsComeFromTheOwnResources) {
    DialogTemplate t;
    t.style = style::Popup | style::Visible;
    t.rect = {0, 0, 100, 60};
    t.items = {{WString(staticctl::kClassName),
                u"",
                style::Visible | staticctl::style::Icon,
                0,
                {4, 4, 30, 30},
                77}};
    // The dialog procedure answers 0 to everything, so only the template's static icon item
    // matters.
    const WindowHandle dialog = createDialogIndirect(
        t, parent,
        [](WindowHandle, std::uint32_t, WParam, LParam) noexcept -> LResult { return 0; });
    // Resource 4001 on item 77 succeeds. Resource 4002 fails, and so does item 78, which the
    // template lacks.
    EXPECT_TRUE(setDialogIcon(dialog, 77, 4001));
    EXPECT_FALSE(setDialogIcon(dialog, 77, 4002));
    EXPECT_FALSE(setDialogIcon(dialog, 78, 4001));
    const WindowHandle icon = getDialogItem(dialog, 77);
    // GetImage with image::Icon returns the handle of the icon set on the static control.
    const Bitmap shown = Bitmap::fromHandle(
        static_cast<BitmapHandle>(sendMessage(icon, staticctl::msg::GetImage, image::Icon)));
    ASSERT_TRUE(shown.valid());
    // The icon is 16 pixels wide and red at the centre of the control.
    EXPECT_EQ(shown.width(), 16);
    EXPECT_EQ(driver.pixel(driver.centreOf(icon)), rgb(255, 0, 0));
}

}  // namespace
}  // namespace zavro::support
