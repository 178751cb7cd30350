/*
 * Tests of the window layer, run through TestDriver, that check ordering and routing of messages,
 * input, timers, screen changes and painting. Most tests use one registered class whose procedure,
 * recordingProc, appends selected messages with their wParam to the Journal reached through
 * g_journal. Each WindowTest attaches g_journal in SetUp and detaches it in TearDown. Tests push
 * work through the driver or the queue and then compare the journal's per-message wParam lists
 * with the expected order.
 */
#include <fcntl.h>
#include <numeric>
#include <unistd.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/FloatingPicture.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui {
namespace {

// Private message numbers above msg::User: kPing is only recorded, kNested posts and then sends a
// kPing, and kDrain empties the descriptor passed in wParam.
constexpr std::uint32_t kPing = msg::User + 1;
constexpr std::uint32_t kNested = msg::User + 2;
constexpr std::uint32_t kDrain = msg::User + 3;

// Records what the test window receives.
struct Journal {
    // Each recorded message with its wParam, in arrival order; of() filters this list by message
    // number.
    std::vector<std::pair<std::uint32_t, WParam>> entries;
    // Client sizes from msg::Size, split from the low and high words of lParam.
    std::vector<Size> sizes;
    // Counts paint calls only while a journal is attached.
    int paints = 0;

    void add(std::uint32_t message, WParam wParam) { entries.emplace_back(message, wParam); }
    [[nodiscard]] std::vector<WParam> of(std::uint32_t message) const {
        std::vector<WParam> values;
        for (const auto& [m, w] : entries) {
            if (m == message)
                values.push_back(w);
        }
        return values;
    }
};

// Set by WindowTest::SetUp and cleared by TearDown; recordingProc dereferences it without a check
// for every recorded message except Paint, so only painting tolerates it being null.
Journal* g_journal = nullptr;

LResult recordingProc(WindowHandle w, std::uint32_t message, WParam wParam,
                      LParam lParam) noexcept {
    switch (message) {
        case kPing:
        case msg::Timer:
        case msg::LButtonDown:
        case msg::LButtonUp:
        case msg::LButtonDoubleClick:
        case msg::ContextMenu:
        case msg::SettingChange:
        case msg::Close:
        case msg::VScroll:
            g_journal->add(message, wParam);
            // An lParam of -1 carries no position. Otherwise a button-down asks the gesture
            // recognizer whether the pen is being held, and a context-menu result becomes
            // msg::ContextMenu sent to this same window, where the case above records it.
            if (message == msg::LButtonDown && lParam != -1) {
                const Point p = pointFromLParam(lParam);
                if (recognizeGesture({w, p, rg::ReturnCommand}) == gn::ContextMenu)
                    sendMessage(w, msg::ContextMenu, toWParam(w), lParamFromPoint(p));
            }
            return 0;
        case msg::Size:
            // Width comes from the low word and height from the high word of lParam.
            g_journal->sizes.push_back(
                {loWord(static_cast<WParam>(lParam)), hiWord(static_cast<WParam>(lParam))});
            return 0;
        case kDrain: {
            // Reads what the descriptor in wParam holds, as a watcher of it must.
            char bytes[64];
            // Loops until read returns 0 or -1; because the pipe end is non-blocking, an empty
            // pipe ends the loop instead of blocking. The watcher announces new input only after
            // the descriptor has been read.
            while (read(static_cast<int>(wParam), bytes, sizeof bytes) > 0) {
            }
            g_journal->add(message, wParam);
            return 0;
        }
        case kNested: {
            // Posts first, then sends: the send must overtake the post.
            postMessage(w, kPing, 1);
            sendMessage(w, kPing, 2);
            return 0;
        }
        case msg::Paint: {
            // The driver paints once more as it goes, after the journal was taken away.
            if (g_journal != nullptr)
                ++g_journal->paints;
            // Fills the whole client area with the green that the painting tests sample at single
            // pixels.
            PaintScope paint(w);
            paint.dc().fillSolidRect(clientRect(w), rgb(10, 200, 30));
            return 0;
        }
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_journal = &journal;
        // cs::DoubleClicks is what makes a second quick tap arrive as LButtonDoubleClick; no
        // background brush is given.
        registerClass({u"RecordingWindow", recordingProc, cs::DoubleClicks, 0, std::nullopt});
    }
    void TearDown() override { g_journal = nullptr; }

    // A visible top-level window of the recording class, 480 by 600 at the origin unless told
    // otherwise.
    WindowHandle makeWindow(Rect rect = {0, 0, 480, 600}, std::uint32_t extraStyle = 0) {
        return createWindow({u"RecordingWindow", u"Test", style::Visible | extraStyle, 0, rect});
    }

    TestDriver driver;
    Journal journal;
};

// A program started with a screen wider than high is in landscape from its first window on,
// never made portrait and turned (a desktop window turned before it shows can miss the turn).
TEST(ScreenTest, ADisplayWiderThanHighStartsInLandscape) {
    // An explicit 640x480 screen; the rotation test expects 640x480 after one turn, which implies
    // a portrait default elsewhere.
    TestDriver driver({640, 480});
    EXPECT_EQ(orientation(), Orientation::Landscape);
    EXPECT_EQ(screenSize(), (Size{640, 480}));
    EXPECT_EQ(workArea().width(), 640);
}

TEST_F(WindowTest, SendOvertakesPostAndPostsArriveInOrder) {
    const WindowHandle w = makeWindow();
    postMessage(w, kPing, 10);
    postMessage(w, kPing, 11);
    sendMessage(w, kNested);
    driver.waitForIdle();
    // Trace: the two posts wait in the queue. The send of kNested runs at once, posts kPing 1
    // behind 10 and 11, and sends kPing 2 straight away, so the journal reads 2, 10, 11, 1.
    EXPECT_EQ(journal.of(kPing), (std::vector<WParam>{2, 10, 11, 1}));
}

TEST_F(WindowTest, PostFromAnotherThreadReachesTheOwnerThread) {
    const WindowHandle w = makeWindow();
    // The worker only posts and is joined before the queue is pumped, so all 50 messages are
    // queued in sending order when waitForIdle handles them.
    std::thread worker([w] {
        for (WParam i = 0; i < 50; ++i)
            postMessage(w, kPing, i);
    });
    worker.join();
    driver.waitForIdle();
    std::vector<WParam> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(journal.of(kPing), expected);
}

TEST_F(WindowTest, SendFromAnotherThreadIsServedByTheOwner) {
    const WindowHandle w = makeWindow();
    LResult answer = -1;
    std::thread worker([&] { answer = sendMessage(w, msg::GetTextLength); });
    // The owner serves the send when it looks at its queue.
    while (journal.entries.empty() && answer == -1) {
        driver.waitForIdle();
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(answer, 4);
}

TEST_F(WindowTest, SendDuringAModalLoopIsHandledReentrantly) {
    const WindowHandle w = makeWindow();
    // A nested loop like a modal dialog's: sends are served at once, posts by the inner loop.
    whenIdle([&] {
        sendMessage(w, kPing, 7);
        postMessage(w, kPing, 8);
        postQuitMessage(3);
    });
    Message message;
    // getMessage returns false on the quit message and leaves it in message, so its wParam holds
    // the 3 given to postQuitMessage.
    while (getMessage(message))
        dispatchMessage(message);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_EQ(journal.of(kPing), (std::vector<WParam>{7, 8}));
}

TEST_F(WindowTest, TheDesktopsCloseAsksTheMainWindowsAndEndsAProgramWithoutOne) {
    const WindowHandle main = makeWindow();
    const WindowHandle owned =
        createWindow({u"RecordingWindow", u"Owned", style::Visible, 0, {0, 0, 100, 100}, main});
    // Only main is asked, because owned names main as its owner.
    driver.closeFromDesktop();
    // Only the main window is asked; it decides (here it stays), and nothing quits on its own.
    EXPECT_EQ(journal.of(msg::Close).size(), 1u);
    EXPECT_TRUE(isWindow(main));
    EXPECT_TRUE(isWindow(owned));
    Message message;
    // Peeking with false looks without removing; no quit is pending because recordingProc answers
    // Close with 0 instead of destroying the window.
    EXPECT_FALSE(peekMessage(message, false) && message.message == msg::Quit);

    destroyWindow(main);
    driver.closeFromDesktop();
    // With no main window left, the desktop close posts the quit itself.
    ASSERT_TRUE(peekMessage(message));
    EXPECT_EQ(message.message, msg::Quit);
}

// A desktop mouse's wheel scrolls what lies under the pointer, or the parent that scrolls: three
// lines a notch, up when turned away from the user.
TEST_F(WindowTest, TheWheelScrollsTheWindowUnderThePointer) {
    const WindowHandle scrolling = makeWindow({0, 0, 480, 600}, style::VScroll);
    createWindow({u"RecordingWindow",
                  u"Child",
                  style::Visible | style::Child,
                  0,
                  {0, 0, 100, 100},
                  scrolling});
    // One notch at (50,50) lands on the child, which does not scroll, so VScroll goes to the
    // parent as 3 LineUp. Then -2 notches give 2 x 3 = 6 LineDown.
    driver.wheel({50, 50}, 1);
    driver.wheel({300, 300}, -2);
    const std::vector<WParam> up(3, scrollbar::sb::LineUp);
    std::vector<WParam> expected = up;
    expected.insert(expected.end(), 6, scrollbar::sb::LineDown);
    EXPECT_EQ(journal.of(msg::VScroll), expected);
}

// The secondary button asks the window under the pointer for its context menu; a control without
// one passes the request up, still naming itself.
TEST_F(WindowTest, ASecondaryClickAsksForTheContextMenuOfWhatLiesUnderIt) {
    const WindowHandle main = makeWindow({0, 0, 480, 600});
    const WindowHandle label = createWindow(
        {u"Static", u"Label", style::Visible | style::Child, 0, {0, 0, 100, 100}, main});
    // The first click hits the Static label, which has no menu of its own and passes the request
    // to main with its own handle in wParam; the second click hits main directly.
    driver.secondaryClick({50, 50});
    driver.secondaryClick({300, 300});
    EXPECT_EQ(journal.of(msg::ContextMenu), (std::vector<WParam>{toWParam(label), toWParam(main)}));
    EXPECT_TRUE(journal.of(msg::LButtonDown).empty());
}

// Input on a watched descriptor comes as one posted message until the window reads it.
TEST_F(WindowTest, AWatchedDescriptorAnnouncesItsInputThroughTheQueue) {
    int pipeEnds[2];
    // The non-blocking read end lets kDrain's read loop stop when the pipe is empty.
    ASSERT_EQ(pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC), 0);
    const WindowHandle w = makeWindow();
    watchDescriptor(pipeEnds[0], w, kDrain);
    driver.waitForIdle();
    // Watching alone posts nothing while the pipe is empty.
    EXPECT_TRUE(journal.of(kDrain).empty());
    ASSERT_EQ(write(pipeEnds[1], "abc", 3), 3);
    // Two writes before the queue runs still give only one kDrain, because the window has not yet
    // read.
    ASSERT_EQ(write(pipeEnds[1], "de", 2), 2);
    driver.waitForIdle();
    EXPECT_EQ(journal.of(kDrain), (std::vector<WParam>{static_cast<WParam>(pipeEnds[0])}));
    ASSERT_EQ(write(pipeEnds[1], "f", 1), 1);
    driver.waitForIdle();
    // After the drain, new input is announced again.
    EXPECT_EQ(journal.of(kDrain).size(), 2u);
    unwatchDescriptor(pipeEnds[0]);
    ASSERT_EQ(write(pipeEnds[1], "g", 1), 1);
    driver.waitForIdle();
    // Once unwatched, new input posts nothing.
    EXPECT_EQ(journal.of(kDrain).size(), 2u);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

// A floating picture (a drag's image) shows beside the pen, above the windows, and takes no input.
TEST_F(WindowTest, AFloatingPictureFollowsThePenWithoutTakingIt) {
    const WindowHandle main = makeWindow({0, 0, 480, 600});
    setActiveWindow(main);
    Bitmap picture = Bitmap::create(20, 10);
    {
        DeviceContext dc(picture);
        dc.fillSolidRect({0, 0, 20, 10}, rgb(200, 0, 0));
    }
    {
        // The offset places the picture at the pen minus the offset: a move to (100,100) gives a
        // rectangle from 108,108 to 128,118 for the 20x10 bitmap.
        FloatingPicture image(std::move(picture), {-8, -8});
        // Hidden until it is first moved.
        EXPECT_FALSE(isVisible(image.window()));
        image.moveTo({100, 100});
        driver.waitForIdle();
        EXPECT_EQ(windowRect(image.window()), (Rect{108, 108, 128, 118}));
        EXPECT_EQ(driver.pixel({110, 110}), rgb(200, 0, 0));
        // Showing the picture does not take activation from main.
        EXPECT_EQ(getActiveWindow(), main);
        driver.tap({100, 100});
        driver.tap({110, 110});
        EXPECT_EQ(journal.of(msg::LButtonDown).size(), 1u);
    }
    driver.waitForIdle();
    // The picture is destroyed at the end of the scope, which uncovers the red pixel.
    EXPECT_NE(driver.pixel({110, 110}), rgb(200, 0, 0));
}

// Another program of the device asks a window to come forward; here the request is the message
// it sends.
TEST_F(WindowTest, ABringForwardRequestActivatesTheWindow) {
    const WindowHandle first = makeWindow();
    const WindowHandle second = makeWindow();
    setActiveWindow(second);
    // The request is posted, so it takes effect only when waitForIdle dispatches it.
    postMessage(first, msg::BringForward);
    driver.waitForIdle();
    EXPECT_EQ(getActiveWindow(), first);
}

TEST_F(WindowTest, TimersFireOncePerPassUntilKilled) {
    const WindowHandle w = makeWindow();
    // Timer 5 at 100 ms: 99 ms is too short, and the hundredth millisecond fires it.
    setTimer(w, 5, 100);
    driver.advanceTime(99);
    EXPECT_TRUE(journal.of(msg::Timer).empty());
    driver.advanceTime(1);
    EXPECT_EQ(journal.of(msg::Timer), (std::vector<WParam>{5}));
    // Many intervals late still gives one message.
    driver.advanceTime(1000);
    EXPECT_EQ(journal.of(msg::Timer).size(), 2u);
    // killTimer returns true for a live timer.
    EXPECT_TRUE(killTimer(w, 5));
    driver.advanceTime(1000);
    EXPECT_EQ(journal.of(msg::Timer).size(), 2u);
    // Destroying the window drops its timers.
    setTimer(w, 6, 10);
    destroyWindow(w);
    driver.advanceTime(100);
    EXPECT_EQ(journal.of(msg::Timer).size(), 2u);
}

TEST_F(WindowTest, TapHoldAndDoubleTapAreTellApart) {
    const WindowHandle w = makeWindow();
    driver.tap({100, 100});
    EXPECT_TRUE(journal.of(msg::ContextMenu).empty());
    driver.tap({100, 100});
    // Two quick taps at the same point give a double click, because the class has
    // cs::DoubleClicks.
    EXPECT_EQ(journal.of(msg::LButtonDoubleClick).size(), 1u);
    // Waiting a second keeps the next hold from pairing with the earlier taps.
    driver.advanceTime(1000);
    // recordingProc's gesture check sees the hold and sends msg::ContextMenu.
    driver.tapAndHold({200, 200});
    EXPECT_EQ(journal.of(msg::ContextMenu).size(), 1u);
    // A hold that wanders off is no gesture.
    driver.drag({300, 300}, {340, 300});
    EXPECT_EQ(journal.of(msg::ContextMenu).size(), 1u);
    static_cast<void>(w);
}

TEST_F(WindowTest, HeldPenCanNotifyTheParent) {
    // Static because the capture-less lambdas used as window procedures cannot reach locals;
    // cleared because statics outlive a single run.
    static std::vector<Point> s_points;
    s_points.clear();
    registerClass({u"GestureParent",
                   [](WindowHandle w, std::uint32_t m, WParam wp, LParam lp) noexcept -> LResult {
                       if (m == msg::Notify &&
                           fromLParam<NotifyHeader>(lp)->code == gn::ContextMenu)
                           s_points.push_back(fromLParam<GestureNotify>(lp)->point);
                       return defWindowProc(w, m, wp, lp);
                   },
                   0, 0, std::nullopt});
    registerClass({u"GestureChild",
                   [](WindowHandle w, std::uint32_t m, WParam wp, LParam lp) noexcept -> LResult {
                       if (m == msg::LButtonDown)
                           recognizeGesture({w, pointFromLParam(lp), rg::NotifyParent});
                       return defWindowProc(w, m, wp, lp);
                   },
                   0, 0, std::nullopt});
    const WindowHandle top =
        createWindow({u"GestureParent", u"", style::Visible, 0, {0, 0, 480, 600}});
    createWindow(
        {u"GestureChild", u"", style::Child | style::Visible, 0, {100, 100, 200, 200}, top, 3});
    driver.tapAndHold({150, 160});
    EXPECT_EQ(s_points, (std::vector<Point>{{150, 160}}));
    // A hold 100 ms shorter than kHoldMs is not a gesture, so nothing is added.
    driver.tapAndHold({150, 160}, kHoldMs - 100);
    EXPECT_EQ(s_points.size(), 1u);
}

TEST_F(WindowTest, RotationResizesFullScreenWindowsWithSwappedSides) {
    // A window sized to the work area is resized by rotation; small keeps its rectangle.
    const WindowHandle full = makeWindow(workArea());
    const WindowHandle small = makeWindow({10, 10, 100, 100});
    journal.sizes.clear();
    driver.rotate();
    EXPECT_EQ(screenSize(), (Size{640, 480}));
    EXPECT_EQ(windowRect(full), workArea());
    ASSERT_EQ(journal.sizes.size(), 1u);
    // Exactly one Size message, for full only: width 640 and the work area's new bottom as height.
    EXPECT_EQ(journal.sizes[0], (Size{640, workArea().bottom}));
    EXPECT_EQ(windowRect(small), (Rect{10, 10, 100, 100}));
    // One SettingChange for each of the two top-level windows.
    EXPECT_EQ(journal.of(msg::SettingChange).size(), 2u);
    setOrientation(Orientation::Portrait);
    EXPECT_EQ(screenSize(), (Size{480, 640}));
}

TEST_F(WindowTest, ResizingTheScreenTurnsItByItsLongerSideAndKeepsItsResolution) {
    const int dpi = screenDpi();
    const WindowHandle full = makeWindow(workArea());
    const WindowHandle small = makeWindow({10, 10, 100, 100});
    journal.sizes.clear();
    struct Case {
        Size asked;
        Size screen;
        Orientation orientation;
    };
    const Case cases[] = {
        {{800, 600}, {800, 600}, Orientation::Landscape},
        {{500, 900}, {500, 900}, Orientation::Portrait},
        {{100, 50}, {240, 240}, Orientation::Portrait},  // never smaller than a layout needs
        {{480, 640}, {480, 640}, Orientation::Portrait},
    };
    for (const Case& c : cases) {
        setScreenSize(c.asked);
        EXPECT_EQ(screenSize(), c.screen);
        EXPECT_EQ(orientation(), c.orientation);
        EXPECT_EQ(windowRect(full), workArea());
        EXPECT_EQ(windowRect(small), (Rect{10, 10, 100, 100}));
        EXPECT_EQ(screenDpi(), dpi);
    }
    // Each case changes the size, giving full one Size message per case.
    EXPECT_EQ(journal.sizes.size(), std::size(cases));
    // Setting the current size again is not a change, so the count stays at one per case.
    setScreenSize(screenSize());  // no change, no messages
    EXPECT_EQ(journal.sizes.size(), std::size(cases));
}

TEST_F(WindowTest, PaintingShowsOnlyWhereTheWindowIsVisible) {
    const WindowHandle below = makeWindow({0, 0, 200, 200});
    driver.waitForIdle();
    // waitForIdle lets the pending paint run recordingProc's green fill.
    EXPECT_EQ(driver.pixel({100, 100}), rgb(10, 200, 30));
    // A window above covers it; hiding that window repaints what was below.
    const WindowHandle above =
        createWindow({u"Static", u"", style::Visible | style::Popup, 0, {50, 50, 150, 150}});
    // The popup paints white over the middle; (20,20) lies outside it and stays green.
    EXPECT_EQ(driver.pixel({100, 100}), rgb(255, 255, 255));
    EXPECT_EQ(driver.pixel({20, 20}), rgb(10, 200, 30));
    showWindow(above, sw::Hide);
    EXPECT_EQ(driver.pixel({100, 100}), rgb(10, 200, 30));
    destroyWindow(below);
    // With no window left there, the pixel shows the system background color.
    EXPECT_EQ(driver.pixel({100, 100}), sysColor(color::Background));
}

// A window busy before the loop runs can show itself: painting now leaves the queue alone.
TEST_F(WindowTest, PaintingNowShowsTheScreenAndLeavesMessagesQueued) {
    const WindowHandle w = makeWindow({0, 0, 200, 200});
    postMessage(w, kPing, 7);
    // paintNow handles painting only; the posted kPing stays queued until waitForIdle.
    paintNow();
    EXPECT_EQ(journal.paints, 1);
    EXPECT_TRUE(journal.of(kPing).empty());
    driver.waitForIdle();
    EXPECT_EQ(journal.of(kPing), std::vector<WParam>{7});
}

TEST_F(WindowTest, SubclassingChainsToTheOldProcedure) {
    const WindowHandle w = makeWindow();
    static WindowProc old = nullptr;
    static int seen = 0;
    seen = 0;
    // The lambda reaches old through the static, and subclassWindow returns before the send below,
    // so old is set before any kPing arrives.
    old = subclassWindow(w, [](WindowHandle h, std::uint32_t m, WParam wp, LParam lp) noexcept {
        if (m == kPing)
            ++seen;
        return callWindowProc(old, h, m, wp, lp);
    });
    // subclassWindow returns the procedure it replaced.
    EXPECT_EQ(old, &recordingProc);
    sendMessage(w, kPing, 42);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(journal.of(kPing), (std::vector<WParam>{42}));
}

TEST_F(WindowTest, DestroyedHandlesStayInvalid) {
    const WindowHandle parent = makeWindow();
    const WindowHandle child = createWindow({u"RecordingWindow",
                                             u"child",
                                             style::Child | style::Visible,
                                             0,
                                             {0, 0, 10, 10},
                                             parent,
                                             7});
    // The identifier 7 given at creation finds the child through getDialogItem.
    EXPECT_EQ(getDialogItem(parent, 7), child);
    destroyWindow(parent);
    // Destroying the parent destroys its child as well: posting to the child fails and sending to
    // it returns 0.
    EXPECT_FALSE(isWindow(child));
    EXPECT_FALSE(postMessage(child, kPing));
    EXPECT_EQ(sendMessage(child, kPing), 0);
    const WindowHandle next = makeWindow();
    // A new window's handle differs from both destroyed ones, so the stale handles do not refer to
    // it.
    EXPECT_NE(next, parent);
    EXPECT_NE(next, child);
}

}  // namespace
}  // namespace zavro::ui
