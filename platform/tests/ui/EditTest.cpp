/*
 * Tests the edit control through simulated keys and taps: typing, selection, undo, the clipboard,
 * length limits, number-only and read-only modes, multi-line indexing, scrolling and wrapping.
 * makeEdit creates a bordered control with id 100, focuses it and waits for idle so that the
 * driver's keys reach it. selection reads the range back through GetSel. codesOf(100) is read as
 * the notification codes from that control, in order.
 */
#include "UiFixture.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Edit.h"

namespace zavro::ui {
namespace {

using testing::UiFixture;

class EditTest : public UiFixture {
protected:
    // Multi-line controls are 190 pixels tall so several lines show; single-line ones are 30.
    WindowHandle makeEdit(std::uint32_t extra = 0, WStringView text = {}) {
        const WindowHandle e =
            control(edit::kClassName, style::Border | extra,
                    {10, 10, 400, extra & edit::style::MultiLine ? 200 : 40}, 100, text);
        setFocus(e);
        driver.waitForIdle();
        return e;
    }
    std::pair<std::uint32_t, std::uint32_t> selection(WindowHandle e) {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        // GetSel fills start and end through the pointers passed in wParam and lParam.
        sendMessage(e, edit::msg::GetSel, reinterpret_cast<WParam>(&start), toLParam(&end));
        return {start, end};
    }
};

TEST_F(EditTest, TypingEditingAndSelectionKeys) {
    const WindowHandle e = makeEdit();
    driver.type(u"Hello world");
    EXPECT_EQ(getWindowText(e), u"Hello world");
    // Two Shift+Left presses from the end of the 11 characters select 9..11 ("ld"), and typing X
    // replaces that selection.
    driver.key(vk::Left, true);
    driver.key(vk::Left, true);
    EXPECT_EQ(selection(e), (std::pair<std::uint32_t, std::uint32_t>{9, 11}));
    driver.type(u"X");
    EXPECT_EQ(getWindowText(e), u"Hello worX");
    // Home+Delete removes the H, and End+Back removes the X.
    driver.key(vk::Home);
    driver.key(vk::Delete);
    driver.key(vk::End);
    driver.key(vk::Back);
    EXPECT_EQ(getWindowText(e), u"ello wor");
    EXPECT_EQ(sendMessage(e, edit::msg::GetModify), 1);
    // Undo brings back the text before the last change.
    driver.key('Z', false, true);
    EXPECT_EQ(getWindowText(e), u"ello worX");
    EXPECT_EQ(codesOf(100).back(), edit::notify::Change);
}

TEST_F(EditTest, ClipboardKeysRoundTripAndPasswordsStayPrivate) {
    const WindowHandle e = makeEdit(0, u"alpha beta");
    // Selects 0..5, "alpha". Ctrl+X cuts it to the clipboard, and Ctrl+V at the end appends it.
    sendMessage(e, edit::msg::SetSel, 0, 5);
    driver.key('X', false, true);
    EXPECT_EQ(getWindowText(e), u" beta");
    EXPECT_EQ(clipboardText(parent), WString(u"alpha"));
    driver.key(vk::End);
    driver.key('V', false, true);
    EXPECT_EQ(getWindowText(e), u" betaalpha");

    const WindowHandle secret = makeEdit(edit::style::Password, u"hunter2");
    sendMessage(secret, edit::msg::SetSel, 0, -1);
    driver.key('C', false, true);
    // Copying from the password field leaves the clipboard holding the earlier "alpha".
    EXPECT_EQ(clipboardText(parent), WString(u"alpha"));
    // A paste of several lines into one line keeps the first.
    setClipboardText(parent, u"one\r\ntwo");
    sendMessage(secret, msg::Paste);
    EXPECT_EQ(getWindowText(secret), u"one");
}

TEST_F(EditTest, LimitsNumbersAndReadOnly) {
    // The Number style drops the 'a'. The limit of 4 then stops typing at "1234" and sends
    // MaxText.
    const WindowHandle e = makeEdit(edit::style::Number);
    sendMessage(e, edit::msg::LimitText, 4);
    driver.type(u"12a345");
    EXPECT_EQ(getWindowText(e), u"1234");
    EXPECT_NE(std::find(codesOf(100).begin(), codesOf(100).end(), edit::notify::MaxText),
              codesOf(100).end());
    // The limit binds typing, not the program.
    setWindowText(e, u"123456789");
    EXPECT_EQ(getWindowText(e), u"123456789");
    // In read-only mode both typing and Back leave the text as it is.
    sendMessage(e, edit::msg::SetReadOnly, 1);
    driver.type(u"0");
    driver.key(vk::Back);
    EXPECT_EQ(getWindowText(e), u"123456789");
}

TEST_F(EditTest, MultiLineLinesAndScrolling) {
    WString text;
    for (int i = 0; i < 30; ++i)
        text += u"line " + WString(1, static_cast<char16_t>(u'A' + i % 26)) + u"\r\n";
    text += u"last";
    const WindowHandle e = makeEdit(edit::style::MultiLine | edit::style::AutoHScroll |
                                        style::VScroll | edit::style::WantReturn,
                                    text);
    EXPECT_EQ(sendMessage(e, edit::msg::GetLineCount), 31);
    EXPECT_EQ(sendMessage(e, edit::msg::LineIndex, 2), 16);
    // LineLength at offset 16 counts "line C" without its CR LF: 6.
    EXPECT_EQ(sendMessage(e, edit::msg::LineLength, 16), 6);
    EXPECT_EQ(sendMessage(e, edit::msg::LineFromChar, 17), 2);
    EXPECT_EQ(sendMessage(e, edit::msg::LineScroll, 0, 5), 1);
    EXPECT_EQ(sendMessage(e, edit::msg::GetFirstVisibleLine), 5);
    // Never past the point where the last line shows at the bottom, never above the first.
    sendMessage(e, edit::msg::LineScroll, 0, 1000);
    const auto last = sendMessage(e, edit::msg::GetFirstVisibleLine);
    EXPECT_GT(last, 5);
    EXPECT_LT(last, 31);
    sendMessage(e, edit::msg::LineScroll, 0, -1000);
    EXPECT_EQ(sendMessage(e, edit::msg::GetFirstVisibleLine), 0);
    // Down moves by lines; Return breaks the line with CR LF.
    sendMessage(e, edit::msg::SetSel, 0, 0);
    driver.key(vk::Down);
    EXPECT_EQ(selection(e).first, 8u);
    driver.key(vk::Return);
    EXPECT_EQ(getWindowText(e).substr(0, 12), u"line A\r\n\r\nli");
    EXPECT_EQ(sendMessage(e, edit::msg::GetLineCount), 32);
}

TEST_F(EditTest, WrappedLinesBreakAtBlanks) {
    const WindowHandle e = makeEdit(edit::style::MultiLine,
                                    u"the quick brown fox jumps over the lazy dog again and again");
    const auto lines = sendMessage(e, edit::msg::GetLineCount);
    ASSERT_GT(lines, 1);
    // Every wrapped line must begin right after a blank, which shows the break fell at a space.
    for (LParam i = 1; i < lines; ++i) {
        const auto start = sendMessage(e, edit::msg::LineIndex, static_cast<WParam>(i));
        EXPECT_EQ(getWindowText(e)[static_cast<std::size_t>(start) - 1], u' ');
    }
}

TEST_F(EditTest, TapPlacesTheCaretAndDragSelects) {
    const WindowHandle e = makeEdit(0, u"abcdefghij");
    const Rect r = windowRect(e);
    // A tap 3 pixels in from the left edge puts the caret before the first character.
    driver.tap({r.left + 3, r.top + r.height() / 2});
    EXPECT_EQ(selection(e), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    // Dragging to 5 pixels from the right selects all 10 characters.
    driver.drag({r.left + 3, r.top + r.height() / 2}, {r.right - 5, r.top + r.height() / 2});
    EXPECT_EQ(selection(e), (std::pair<std::uint32_t, std::uint32_t>{0, 10}));
}

}  // namespace
}  // namespace zavro::ui
