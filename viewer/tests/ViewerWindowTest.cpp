/*
 * Drives the viewer window end to end on a simulated device. Each test writes files into the
 * device store, starts the viewer with a command line through startViewer, and waits for the
 * message queue to go idle. It then checks the ViewerWindow's state, its child controls and scroll
 * bars, the screen and the registry. Dialogs and message boxes are answered by callbacks queued
 * with ui::whenIdle before the command that opens them, so the answer runs once the box is up and
 * waiting. TearDown destroys every top-level window, so windows from one test never reach the
 * next.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "FontDialog.h"
#include "MenuCommands.h"
#include "ViewerStart.h"
#include "ViewerWindow.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Library.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/RichInk.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/TestDriver.h"
#include "testing/TestDevice.h"

namespace zavro::viewer {
namespace {

using testing::TestDevice;

class ViewerWindowTest : public ::testing::Test {
protected:
    // Without this, a window left behind would be taken as the first instance by a later start,
    // and StartRefusals' check for no windows would fail.
    void TearDown() override {
        for (ui::WindowHandle window : ui::topLevelWindows())
            ui::destroyWindow(window);
    }

    void writeFile(const std::string& name, const std::string& content) {
        TestDevice::writeHostFile(device.store() / name, content);
    }

    // The window's child of a class, or kNoWindow.
    static ui::WindowHandle childOfClass(ui::WindowHandle window, WStringView className) {
        for (ui::WindowHandle child : ui::childWindows(window)) {
            if (ui::getClassName(child) == className)
                return child;
        }
        return ui::kNoWindow;
    }

    // A PNG picture of one colour.
    void writePicture(const std::string& name, int width, int height) {
        // One solid colour, rgb(200, 0, 0), lets screenshots find the picture by counting pixels
        // of that colour.
        ui::Bitmap bitmap = ui::Bitmap::create(width, height);
        ui::DeviceContext dc(bitmap);
        dc.fillSolidRect({0, 0, width, height}, ui::rgb(200, 0, 0));
        ASSERT_TRUE(bitmap.savePng(device.store() / name));
    }

    ViewerWindow& open(WStringView commandLine) {
        // The Start is kept in the fixture so tests can reach start.window and pass it to
        // finishViewer later.
        start = startViewer(commandLine);
        EXPECT_NE(start.window, ui::kNoWindow);
        // Waiting for idle lets the window finish choosing its view and laying out before the test
        // reads it.
        driver.waitForIdle();
        return *ViewerWindow::of(start.window);
    }

    // Runs the action and answers the message box it shows with the button, keeping the text.
    template <class Action>
    WString answerMessage(WStringView button, Action&& action) {
        // The longest child text other than the button is taken as the message itself.
        WString shown;
        ui::whenIdle([&] {
            // Finds the button anywhere by its text, then reads the other children of the button's
            // top-level window.
            const ui::WindowHandle target = driver.findByText(ui::kNoWindow, button);
            for (ui::WindowHandle child : ui::childWindows(ui::rootWindow(target))) {
                const WString text = ui::getWindowText(child);
                if (text.size() > shown.size() && text != button)
                    shown = text;
            }
            driver.tap(target);
        });
        // The action runs after the answer is queued, so the answer fires while the message box is
        // waiting.
        action();
        driver.waitForIdle();
        return shown;
    }

    TestDevice device;
    ui::TestDriver driver;
    Start start;
};

TEST_F(ViewerWindowTest, AutomaticChoiceOnOpening) {
    writePicture("photo.png", 8, 8);
    writeFile("broken.png", "\x89PNG not really");
    writeFile("wide.txt", std::string("\xFF\xFEh\0i\0", 6));
    // Ten high bytes in a hundred is ten percent, which the choice turns into hex.
    writeFile("high.txt", std::string(90, 'a') + std::string(10, '\xE0'));
    writeFile("page.htm", "<html><body>hi</body></html>");
    writeFile("letter.dat", "{\\rtf1 hello}");
    const struct {
        WStringView file;
        ViewMode mode;
    } cases[] = {
        {u"\\photo.png", ViewMode::Picture},
        {u"\\broken.png", ViewMode::AnsiText},  // the failed decode leaves the picture out
        {u"\\wide.txt", ViewMode::UnicodeText},
        {u"\\high.txt", ViewMode::Hex},
        {u"\\page.htm", ViewMode::Html},
        {u"\\letter.dat", ViewMode::RichText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::utf8(c.file));
        ViewerWindow& viewer = open(c.file);
        EXPECT_EQ(viewer.mode(), c.mode);
        // The window title is the file name without its leading backslash.
        EXPECT_EQ(ui::getWindowText(start.window), WString(c.file.substr(1)));
        // Each window is destroyed before the next open. While one exists, a new start only brings
        // it forward, as SecondStartBringsTheFirstWindowForward shows.
        ui::destroyWindow(start.window);
    }
}

// A page with a table and an image beside it: the control asks the viewer for the image, which
// decodes the file beside the page and hands it back to be drawn.
TEST_F(ViewerWindowTest, HtmlPagesShowTablesAndTheirImages) {
    writePicture("red.png", 60, 40);
    writeFile("page.html",
              "<html><body><h1>Files</h1><table border=1><tr><th>Name</th><th>Size</th></tr>"
              "<tr><td>alpha.txt</td><td>120</td></tr></table>"
              "<p><img src=\"red.png\"> beside text</p></body></html>");
    ViewerWindow& viewer = open(u"\\page.html");
    ASSERT_EQ(viewer.mode(), ViewMode::Html);
    const ui::WindowHandle control = childOfClass(start.window, ui::htmlview::kClassName);
    ASSERT_NE(control, ui::kNoWindow);
    // The heading and the table make the document taller than 100.
    EXPECT_GT(ui::sendMessage(control, ui::htmlview::msg::GetDocumentHeight), 100);
    const ui::Bitmap screen = driver.screenshot();
    int red = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x)
            red += screen.pixel(x, y) == ui::rgb(200, 0, 0) ? 1 : 0;
    }
    // Exactly 60 by 40 red pixels shows the image was drawn once, at its own size and unclipped.
    EXPECT_EQ(red, 60 * 40);
    // Back to text, the control goes.
    ui::sendMessage(start.window, ui::msg::Command, command::FirstViewMode);
    EXPECT_EQ(viewer.mode(), ViewMode::AnsiText);
    EXPECT_EQ(childOfClass(start.window, ui::htmlview::kClassName), ui::kNoWindow);
}

// Pixels of the screen in one colour.
int pixelsOf(const ui::Bitmap& screen, ui::Color color) {
    int count = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x)
            count += screen.pixel(x, y) == color ? 1 : 0;
    }
    return count;
}

TEST_F(ViewerWindowTest, RichTextShowsItsFormattedText) {
    writeFile("letter.rtf",
              "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Tahoma;}}"
              "{\\colortbl;\\red0\\green0\\blue255;}\\f0\\fs20 "
              "Plain {\\b bold} \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par "
              "\\u1046?\\u8364? {\\cf1 blue}}");
    ViewerWindow& viewer = open(u"\\letter.rtf");
    ASSERT_EQ(viewer.mode(), ViewMode::RichText);
    const ui::WindowHandle control = childOfClass(start.window, ui::richink::kClassName);
    ASSERT_NE(control, ui::kNoWindow);
    EXPECT_TRUE(ui::isVisible(control));
    const auto* document = ui::richink::documentOf(control);
    ASSERT_NE(document, nullptr);
    WString shown;
    WString bold;
    for (const auto& run : document->runs) {
        shown += run.text;
        if (run.format.bold)
            bold += run.text;
    }
    EXPECT_EQ(shown, u"Plain bold \u041f\u0440\u0438\u0432\u0435\u0442\n\u0416\u20ac blue");
    EXPECT_EQ(bold, u"bold");
    // The control runs in view mode 1 and gets the five page-style values the viewer sets.
    EXPECT_EQ(ui::sendMessage(control, ui::richink::msg::GetViewMode), 1);
    ui::richink::PageStyle page;
    ui::sendMessage(control, ui::richink::msg::GetPageStyle, 0,
                    reinterpret_cast<ui::LParam>(&page));
    EXPECT_EQ(page.values, (std::array<std::int32_t, 5>{15, 0, 100, 16, 0}));
    // Two lines on the screen, the blue run drawn in its colour.
    EXPECT_GT(ui::sendMessage(control, ui::richink::msg::GetDocumentHeight), 20);
    EXPECT_GT(pixelsOf(driver.screenshot(), ui::rgb(0, 0, 255)), 20);
    // Back to text, the control hides and the bytes show as they are.
    ui::sendMessage(start.window, ui::msg::Command, command::FirstViewMode);
    EXPECT_EQ(viewer.mode(), ViewMode::AnsiText);
    // Unlike the HTML control, the rich-text control is hidden, not destroyed, when the view
    // changes.
    EXPECT_FALSE(ui::isVisible(control));
    // The text view shows the raw markup of the file.
    EXPECT_EQ(viewer.lineText(0).substr(0, 5), u"{\\rtf");
}

TEST_F(ViewerWindowTest, InkNotesShowTheirTextOrTheirTitle) {
    // memo.pwi carries rich-text markup after its header and shows it formatted. sketch.pwi
    // carries none, so the file name stands in as the text.
    writeFile("memo.pwi", std::string("\x01\x02ink\0\0{\\rtf1 call {\\i home}}\0", 30));
    writeFile("sketch.pwi", std::string("\x01\x02strokes\0\x7F", 11));
    const struct {
        WStringView file;
        WStringView text;
    } cases[] = {{u"\\memo.pwi", u"call home"}, {u"\\sketch.pwi", u"sketch.pwi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::utf8(c.file));
        ViewerWindow& viewer = open(c.file);
        ASSERT_EQ(viewer.mode(), ViewMode::InkNote);
        const auto* document =
            ui::richink::documentOf(childOfClass(start.window, ui::richink::kClassName));
        ASSERT_NE(document, nullptr);
        WString shown;
        for (const auto& run : document->runs)
            shown += run.text;
        EXPECT_EQ(shown, c.text);
        ui::destroyWindow(start.window);
    }
}

// Keys that reach the window (it has the focus back after a dialog) scroll the rich view.
TEST_F(ViewerWindowTest, WindowKeysScrollTheRichView) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 200; ++i)
        rtf += "line\\par ";
    writeFile("long.rtf", rtf + "}");
    open(u"\\long.rtf");
    const ui::WindowHandle control = childOfClass(start.window, ui::richink::kClassName);
    ui::WindowHandle bar = ui::kNoWindow;
    // The vertical bar is a child of the rich-text control, found by its style bit.
    for (ui::WindowHandle child : ui::childWindows(control)) {
        if ((ui::getWindowLong(child, ui::wl::Style) & ui::scrollbar::style::Vertical) != 0)
            bar = child;
    }
    ASSERT_TRUE(ui::isVisible(bar));
    // Focus goes to the viewer window, not the control, so the End key reaches the window first.
    ui::setFocus(start.window);
    driver.key(ui::vk::End);
    ui::scrollbar::ScrollInfo info;
    info.mask = ui::scrollbar::sif::All;
    ui::sendMessage(bar, ui::scrollbar::msg::GetScrollInfo, 0, reinterpret_cast<ui::LParam>(&info));
    EXPECT_GT(info.pos, 0);
    // At the end, the position equals max + 1 - page, the furthest a page-sized thumb can go.
    EXPECT_EQ(info.pos, info.max + 1 - static_cast<int>(info.page));
}

// Without the control's library (or its entry) the rich views fall back to ANSI text.
TEST_F(ViewerWindowTest, RichTextFallsBackToTextWithoutItsLibrary) {
    writeFile("letter.rtf", "{\\rtf1 hello}");
    auto library = sys::Library::load(u"richink.dll");
    ASSERT_TRUE(library.ok());
    // Static, so the export table outlives this test. It keeps the real entry to restore the
    // library at the end.
    static const sys::BuiltinExport kWorking[] = {
        {"InitRichInkDLL", 0, library->find("InitRichInkDLL")}};
    ASSERT_NE(kWorking[0].address, nullptr);
    // Registering the library with no exports makes the rich-text control unavailable for this
    // start.
    sys::registerBuiltinLibrary(u"richink.dll", {});
    ViewerWindow& viewer = open(u"\\letter.rtf");
    EXPECT_EQ(viewer.mode(), ViewMode::AnsiText);
    EXPECT_EQ(viewer.lineText(0), u"{\\rtf1 hello}");
    EXPECT_EQ(childOfClass(start.window, ui::richink::kClassName), ui::kNoWindow);
    // Restores the working entry so later tests get the rich-text control again.
    sys::registerBuiltinLibrary(u"richink.dll", kWorking);
}

// The dialog offers the platform's faces and the host's; OK saves the choice and applies it to
// the text views, and a later start (here in the rich-text view) takes it from the settings.
TEST_F(ViewerWindowTest, FontDialogSavesAndAppliesTheFont) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line\n";
    writeFile("lines.txt", text);
    writeFile("letter.rtf", "{\\rtf1 no face of its own}");
    ViewerWindow& viewer = open(u"\\lines.txt");
    // Page height in lines before the change, to show that a larger font fits fewer lines.
    const std::size_t pageBefore = viewer.linesPerPage();
    const auto answer = [&](WStringView size, bool ok) {
        ui::whenIdle([&, size, ok] {
            const ui::WindowHandle dialog =
                ui::getParent(driver.findByText(ui::kNoWindow, u"Размер"));
            EXPECT_EQ(ui::getWindowText(dialog), u"Шрифт");
            // Looks up face names with an exact-match search over the whole list, starting from
            // index -1.
            const ui::WindowHandle faces = ui::getDialogItem(dialog, fontDialog::Faces);
            const auto face = [&](WStringView name) {
                const WString owned(name);
                return ui::sendMessage(faces, ui::listbox::msg::FindStringExact,
                                       static_cast<ui::WParam>(-1),
                                       reinterpret_cast<ui::LParam>(owned.c_str()));
            };
            EXPECT_NE(face(u"Courier New"), ui::listbox::kError);
            EXPECT_NE(face(u"DejaVu Sans"), ui::listbox::kError);
            ui::sendMessage(faces, ui::listbox::msg::SetCurSel,
                            static_cast<ui::WParam>(face(u"Courier New")));
            ui::setDialogItemText(dialog, fontDialog::Size, size);
            driver.tap(driver.findByText(dialog, ok ? u"OK" : u"Отмена"));
        });
        ui::sendMessage(start.window, ui::msg::Command, command::SetFont);
    };
    const struct {
        WStringView size;
        bool ok;
    } leftAlone[] = {{u"20", false}, {u"none", true}, {u"0", true}};
    for (const auto& c : leftAlone) {
        SCOPED_TRACE(testing::utf8(c.size));
        answer(c.size, c.ok);
        EXPECT_NE(viewer.settings().fontName, u"Courier New");
    }
    answer(u"36", true);
    EXPECT_EQ(viewer.settings().fontName, u"Courier New");
    // Size 36 is kept as -36 both in the settings and in the font height.
    EXPECT_EQ(viewer.settings().fontSize, -36);
    EXPECT_EQ(viewer.textFont().spec().face, u"Courier New");
    EXPECT_EQ(viewer.textFont().spec().height, -36);
    EXPECT_LT(viewer.linesPerPage(), pageBefore);
    // Reading the registry back shows that OK saved the choice as well as applying it.
    const ViewerSettings stored = loadViewerSettings(u"", 1);
    EXPECT_EQ(stored.fontName, u"Courier New");
    EXPECT_EQ(stored.fontSize, -36);
    ui::destroyWindow(start.window);

    ViewerWindow& rich = open(u"\\letter.rtf");
    ASSERT_EQ(rich.mode(), ViewMode::RichText);
    const ui::WindowHandle control = childOfClass(start.window, ui::richink::kClassName);
    // The rich-text control's font, read with GetFont, has the saved face even though the document
    // names none.
    const auto font = static_cast<ui::FontHandle>(ui::sendMessage(control, ui::msg::GetFont));
    EXPECT_EQ(ui::Font::fromHandle(font).spec().face, u"Courier New");
}

// Lines wider than the window bring up the sideways bar, which moves with the Left and Right
// keys; with word wrap there is nothing to scroll sideways.
TEST_F(ViewerWindowTest, SidewaysBarForLinesWiderThanTheWindow) {
    writeFile("short.txt", "short\nlines\n");
    writeFile("long.txt", "short\n" + std::string(400, 'w') + "\nend\n");
    ViewerWindow& narrow = open(u"\\short.txt");
    // Lines that fit need no sideways bar.
    EXPECT_FALSE(ui::isVisible(narrow.sidewaysBar()));
    ui::destroyWindow(start.window);

    ViewerWindow& viewer = open(u"\\long.txt");
    const ui::WindowHandle bar = viewer.sidewaysBar();
    ASSERT_TRUE(ui::isVisible(bar));
    const auto barPosition = [&] {
        ui::scrollbar::ScrollInfo info;
        info.mask = ui::scrollbar::sif::All;
        ui::sendMessage(bar, ui::scrollbar::msg::GetScrollInfo, 0,
                        reinterpret_cast<ui::LParam>(&info));
        return info;
    };
    const ui::Rect client = ui::clientRect(start.window);
    // The 400-character line makes the bar's range wider than the client area.
    EXPECT_GT(barPosition().max, client.width());
    ui::setFocus(start.window);
    driver.key(ui::vk::Right);
    EXPECT_GT(viewer.firstPixel(), 0);
    // The bar position and firstPixel stay in step, both in pixels.
    EXPECT_EQ(barPosition().pos, viewer.firstPixel());
    // The bar's far end shows the line's end, and no further.
    ui::sendMessage(start.window, ui::msg::HScroll, ui::scrollbar::sb::Bottom);
    const auto end = barPosition();
    EXPECT_EQ(end.pos, viewer.firstPixel());
    EXPECT_EQ(end.pos, end.max + 1 - static_cast<int>(end.page));
    // Right at the far end moves no further.
    driver.key(ui::vk::Right);
    EXPECT_EQ(viewer.firstPixel(), end.pos);
    driver.key(ui::vk::Left);
    EXPECT_LT(viewer.firstPixel(), end.pos);
    EXPECT_EQ(barPosition().pos, viewer.firstPixel());

    // With wrap on there is nothing wider than the window, so the bar hides and the offset goes
    // back to zero. The second command turns wrap off again.
    ui::sendMessage(start.window, ui::msg::Command, command::WordWrap);
    EXPECT_FALSE(ui::isVisible(bar));
    EXPECT_EQ(viewer.firstPixel(), 0);
    ui::sendMessage(start.window, ui::msg::Command, command::WordWrap);
}

TEST_F(ViewerWindowTest, ViewModesFromTheMenuCommands) {
    writeFile("five.bin", std::string("\x01\x02\x03\x04\x05", 5));
    ViewerWindow& viewer = open(u"\\five.bin");
    ASSERT_EQ(viewer.mode(), ViewMode::Hex);
    // Five bytes make two hex lines: a row of four and a row of one.
    EXPECT_EQ(viewer.lineCount(), 2u);
    // The control byte 0x05 shows as the placeholder on the text side.
    EXPECT_EQ(viewer.lineText(1), u"00000004: 05            | \u0452");
    // Unicode without the mark falls back to ANSI text.
    ui::sendMessage(start.window, ui::msg::Command, command::FirstViewMode + 1);
    EXPECT_EQ(viewer.requestedMode(), ViewMode::UnicodeText);
    EXPECT_EQ(viewer.mode(), ViewMode::AnsiText);
    ui::sendMessage(start.window, ui::msg::Command, command::FirstViewMode + 2);
    EXPECT_EQ(viewer.mode(), ViewMode::Binary);
    // The fixed-length binary view fits all five bytes on one line.
    EXPECT_EQ(viewer.lineCount(), 1u);
}

TEST_F(ViewerWindowTest, KeysScrollByLineAndPage) {
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "line " + std::to_string(i) + "\n";
    writeFile("long.txt", text);
    ViewerWindow& viewer = open(u"\\long.txt");
    const std::size_t page = viewer.linesPerPage();
    ASSERT_GT(page, 5u);
    ui::setFocus(start.window);
    // Page Down moves by exactly one page of lines.
    driver.key(ui::vk::Next);
    EXPECT_EQ(viewer.firstLine(), page);
    driver.key(ui::vk::Up);
    EXPECT_EQ(viewer.firstLine(), page - 1);
    driver.key(ui::vk::End);
    // End stops where the last page is full, and Down there does nothing.
    EXPECT_EQ(viewer.firstLine(), viewer.lineCount() - page);
    driver.key(ui::vk::Down);
    EXPECT_EQ(viewer.firstLine(), viewer.lineCount() - page);
    driver.key(ui::vk::Home);
    EXPECT_EQ(viewer.firstLine(), 0u);

    // The scroll bar follows and pages too.
    ui::WindowHandle bar = ui::kNoWindow;
    for (ui::WindowHandle child : ui::childWindows(start.window)) {
        if (ui::getClassName(child) == ui::scrollbar::kClassName &&
            (ui::getWindowLong(child, ui::wl::Style) & ui::scrollbar::style::Vertical) != 0)
            bar = child;
    }
    ASSERT_NE(bar, ui::kNoWindow);
    const ui::Rect barRect = ui::windowRect(bar);
    // Taps the bar two bar-widths above its bottom edge. With the view at the top, that lands in
    // the track below the thumb and pages down.
    driver.tap({barRect.left + barRect.width() / 2, barRect.bottom - barRect.width() * 2});
    EXPECT_EQ(viewer.firstLine(), page);
    driver.key(ui::vk::Down);
    ui::scrollbar::ScrollInfo info;
    info.mask = ui::scrollbar::sif::Pos;
    ui::sendMessage(bar, ui::scrollbar::msg::GetScrollInfo, 0, reinterpret_cast<ui::LParam>(&info));
    // The bar position counts lines, so one line past the first page is page + 1.
    EXPECT_EQ(info.pos, static_cast<int>(page + 1));
}

TEST_F(ViewerWindowTest, FindAsksBeforeWrappingToTheStart) {
    std::string text = "needle at the top\n";
    for (int i = 0; i < 300; ++i)
        text += "hay\n";
    writeFile("hay.txt", text);
    ViewerWindow& viewer = open(u"\\hay.txt");
    ui::setFocus(start.window);
    // Starting at the bottom puts the only match behind the search point, so it can be found only
    // by wrapping.
    driver.key(ui::vk::End);
    const std::size_t bottom = viewer.firstLine();
    ASSERT_GT(bottom, 0u);

    const SearchRequest needle{u"NEEDLE", false, false};
    EXPECT_EQ(answerMessage(u"No", [&] { viewer.find(needle); }),
              u"End of file reached.\nStart from beginning?");
    // Answering No leaves no match and the view where it was.
    EXPECT_FALSE(viewer.lastMatch());
    EXPECT_EQ(viewer.firstLine(), bottom);

    answerMessage(u"Yes", [&] { viewer.find(needle); });
    ASSERT_TRUE(viewer.lastMatch());
    EXPECT_EQ(viewer.lastMatch()->offset, 0u);
    // Answering Yes wraps, finds the match at offset 0 and scrolls it into view at the top.
    EXPECT_EQ(viewer.firstLine(), 0u);

    // For a pattern that is not in the file, the message box text is the pattern itself.
    EXPECT_EQ(answerMessage(u"OK", [&] { viewer.find({u"thread", false, false}); }), u"thread");
}

TEST_F(ViewerWindowTest, FindDialogSearchesWithItsOptions) {
    writeFile("words.txt", "Alpha alphabet\nALPHA\n");
    ViewerWindow& viewer = open(u"\\words.txt");
    // The answer types the pattern, ticks match case by its label and presses Return.
    ui::whenIdle([&] {
        driver.type(u"alpha");
        driver.tap(driver.findByText(ui::kNoWindow, u"Учитывать  регистр символов"));
        driver.key(ui::vk::Return);
    });
    ui::sendMessage(start.window, ui::msg::Command, command::Find);
    ASSERT_TRUE(viewer.lastMatch());
    EXPECT_EQ(viewer.lastMatch()->offset, 6u);  // match case passes over "Alpha"
    // Find next goes on after the match and comes round to it again.
    EXPECT_EQ(
        answerMessage(u"No",
                      [&] { ui::sendMessage(start.window, ui::msg::Command, command::FindNext); }),
        u"End of file reached.\nStart from beginning?");
    // Cancel searches nothing.
    ui::whenIdle([&] { driver.key(ui::vk::Escape); });
    ui::sendMessage(start.window, ui::msg::Command, command::Find);
    EXPECT_EQ(viewer.lastMatch()->offset, 6u);
}

TEST_F(ViewerWindowTest, PictureZoomAndFit) {
    writePicture("wide.png", 1200, 100);
    ViewerWindow& viewer = open(u"\\wide.png");
    ASSERT_EQ(viewer.mode(), ViewMode::Picture);
    const ui::Rect client = ui::clientRect(start.window);
    // Fit to window is the default, and for this 1200 by 100 picture the width is the tighter
    // direction, so the scale is client width over 1200.
    EXPECT_DOUBLE_EQ(viewer.scale(), static_cast<double>(client.width()) / 1200);
    // The picture is drawn from the top left corner in its colour.
    EXPECT_EQ(driver.pixel(ui::clientToScreen(start.window, {2, 2})), ui::rgb(200, 0, 0));

    ui::sendMessage(start.window, ui::msg::Command, command::OriginalSize);
    EXPECT_DOUBLE_EQ(viewer.scale(), 1.0);
    EXPECT_EQ(viewer.settings().startupShrinkMode, ShrinkMode::OriginalSize);
    ui::sendMessage(start.window, ui::msg::Command, command::ZoomIn);
    // One zoom step from 1.0 gives 1.1.
    EXPECT_DOUBLE_EQ(viewer.scale(), 1.1);
    // Two hundred zoom-outs reach the floor. The 100-pixel height stays at four pixels or more,
    // and one more step would take it below.
    for (int i = 0; i < 200; ++i)
        ui::sendMessage(start.window, ui::msg::Command, command::ZoomOut);
    EXPECT_GE(static_cast<int>(100 * viewer.scale()), 4);
    EXPECT_LT(static_cast<int>(100 * viewer.scale() / 1.1), 4);

    // The shrink mode is kept when the window goes.
    ui::destroyWindow(start.window);
    // OriginalSize is kept as StartupShrinkMode 1, so the next open of the same picture starts at
    // scale 1.
    EXPECT_EQ(
        registry::readDword(registry::RootKey::LocalMachine, kSettingsKey, u"StartupShrinkMode"),
        1u);
    ViewerWindow& again = open(u"\\wide.png");
    EXPECT_DOUBLE_EQ(again.scale(), 1.0);
}

TEST_F(ViewerWindowTest, WordWrapIsSavedAndBreaksLongLines) {
    writeFile("para.txt", std::string(400, 'w') + "\nshort\n");
    ViewerWindow& viewer = open(u"\\para.txt");
    // Without wrap, the long line stays a single line.
    EXPECT_EQ(viewer.lineCount(), 3u);
    ui::sendMessage(start.window, ui::msg::Command, command::WordWrap);
    EXPECT_TRUE(viewer.settings().wrap);
    // Wrapping splits the 400-character line into several, so the count passes four, and the first
    // line holds only w's.
    EXPECT_GT(viewer.lineCount(), 4u);
    EXPECT_EQ(registry::readDword(registry::RootKey::LocalMachine, kSettingsKey, u"WrapMode"), 1u);
    const WString first = viewer.lineText(0);
    EXPECT_EQ(first, WString(first.size(), u'w'));
}

TEST_F(ViewerWindowTest, SecondStartBringsTheFirstWindowForward) {
    writeFile("first.txt", "first");
    writeFile("second.txt", "second");
    open(u"-t \\first.txt");
    const Start first = start;
    // A second start while a viewer window exists opens no window, exits with 0 and activates the
    // first window.
    const Start second = startViewer(u"-t \\second.txt");
    EXPECT_EQ(second.window, ui::kNoWindow);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(ui::getActiveWindow(), first.window);
    finishViewer(second);
    // finishViewer for the refused second start leaves its -t file in place.
    EXPECT_TRUE(std::filesystem::exists(device.store() / "second.txt"));

    ui::destroyWindow(first.window);
    finishViewer(first);
    // Once the first window is gone, finishViewer deletes the -t file it was showing.
    EXPECT_FALSE(std::filesystem::exists(device.store() / "first.txt"));
}

TEST_F(ViewerWindowTest, StartRefusals) {
    std::filesystem::create_directories(device.store() / "folder");
    // An empty line, a missing file, a folder, and -t with no path are each refused with -1 and no
    // window.
    for (WStringView line : {u"", u"\\missing.txt", u"\\folder", u"-t"}) {
        SCOPED_TRACE(testing::utf8(line));
        const Start refused = startViewer(line);
        EXPECT_EQ(refused.exitCode, -1);
        EXPECT_EQ(refused.window, ui::kNoWindow);
        EXPECT_TRUE(ui::topLevelWindows().empty());
    }
    EXPECT_EQ(startViewer(u"-I Software\\Kinds\\txt").exitCode, 0);
    EXPECT_EQ(startViewer(u"-u Software\\Kinds\\txt").exitCode, 0);
    // Unregistering a second time fails because the key is already gone.
    EXPECT_EQ(startViewer(u"-u Software\\Kinds\\txt").exitCode, -1);
}

}  // namespace
}  // namespace zavro::viewer
