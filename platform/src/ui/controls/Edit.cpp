/*
 * A text edit window, single- or multi-line, that keeps its whole text in EditState and splits it
 * into display lines on demand. Every change goes through replaceSelection, which filters and
 * limits the text and records one level of undo. changed() then clears the layout and scrolls the
 * caret into view. layoutLines runs again on demand whenever a reader needs lines after linesValid
 * was cleared by a text, font, size or password-character change. Positions are UTF-16 indexes
 * into the text, and anchor and caret bound the selection in either order. Painting measures each
 * line with a DeviceContext and draws the selection and caret over it; a multi-line edit with
 * VScroll also paints and hit-tests its own scroll bar.
 */
#include "platform/ui/Edit.h"

#include <algorithm>
#include <cairo.h>

#include "../Metrics.h"
#include "ControlSupport.h"
#include "ScrollBarParts.h"
#include "platform/base/SecureWipe.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::detail {

namespace {

namespace es = edit::style;

// A display line's start and length within the text. The next line begins after one or two break
// characters, or right at a wrap point with nothing skipped.
struct Line {
    std::size_t start = 0;
    std::size_t length = 0;  // without the line break
};

struct EditState final : WindowState {
    Font font;
    WString text;
    // The anchor is the fixed end of the selection and the caret the moving end. When they are
    // equal, nothing is selected.
    std::size_t anchor = 0;
    std::size_t caret = 0;
    std::size_t limit = edit::kDefaultLimit;
    bool modified = false;
    char16_t passwordChar = 0;
    // firstLine scrolls a multi-line edit vertically by lines. scrollX is the horizontal pixel
    // offset of a single-line edit.
    int firstLine = 0;
    int scrollX = 0;
    // Set while a mouse drag is extending the selection.
    bool tracking = false;
    bool canUndo = false;
    // One level of undo: a full copy of the text before the last undoable change. Undo swaps it
    // with the text, so a second undo redoes the change.
    WString undoText;
    std::size_t undoCaret = 0;
    std::vector<Line> lines;
    bool linesValid = false;
    // Scroll bar tracking of a multi-line edit with style::VScroll.
    ThumbDrag thumb;

    // What was typed (a password among it) does not stay behind in freed memory.
    ~EditState() override {
        secureWipe(text);
        secureWipe(undoText);
    }
};

// Built afresh for each message from the current style bits, so a style change such as SetReadOnly
// applies from the next message on.
struct EditContext {
    WindowHandle w;
    EditState& s;
    std::uint32_t style;

    [[nodiscard]] bool multiLine() const { return (style & es::MultiLine) != 0; }
    [[nodiscard]] bool readOnly() const { return (style & es::ReadOnly) != 0; }
    [[nodiscard]] bool hasScrollBar() const {
        return multiLine() && (style & ::zavro::ui::style::VScroll);
    }
    [[nodiscard]] std::size_t selStart() const { return std::min(s.anchor, s.caret); }
    [[nodiscard]] std::size_t selEnd() const { return std::max(s.anchor, s.caret); }
    [[nodiscard]] int margin() const { return scaled(2); }
    // The text area is the client area less the margin on each side and less the scroll bar. A
    // single-line edit gets one line's height, centred: for example, a client 24 high with
    // 16-pixel lines gives top 4 and bottom 20.
    [[nodiscard]] Rect textArea() const {
        Rect r = clientRect(w).inflate(-margin(), 0);
        if (hasScrollBar())
            r.right = std::max(r.left, clientRect(w).right - scrollBarWidth() - margin());
        if (!multiLine()) {
            const int h = lineHeight();
            r.top = std::max(0, (clientRect(w).height() - h) / 2);
            r.bottom = r.top + h;
        }
        return r;
    }
    [[nodiscard]] Rect scrollBarRect() const {
        const Rect c = clientRect(w);
        return {c.right - scrollBarWidth(), c.top, c.right, c.bottom};
    }
    [[nodiscard]] int lineHeight() const { return std::max(1, s.font.metrics().height); }
    [[nodiscard]] int visibleLines() const {
        return std::max(1, textArea().height() / lineHeight());
    }
    // The scroll bar of a multi-line edit: lines, a page of the lines that show.
    [[nodiscard]] ScrollModel scrollModel() const {
        const int count = static_cast<int>(s.lines.size());
        return {0, std::max(0, count - 1), static_cast<unsigned>(visibleLines()), s.firstLine};
    }

    // What is shown: the text, or the password character for each character.
    [[nodiscard]] WString shown(std::size_t start, std::size_t length) const {
        // substr clamps the length to the text. Masking keeps the length, so widths are measured
        // on what is actually drawn.
        WString part = s.text.substr(start, length);
        if (s.passwordChar)
            std::fill(part.begin(), part.end(), s.passwordChar);
        return part;
    }

    std::vector<int> ends(DeviceContext& dc, const Line& line) const {
        return dc.characterEnds(shown(line.start, line.length));
    }
};

// One shared 1x1 bitmap serves all edits, since it is used only to measure text in the edit's
// font.
DeviceContext measuringContext(const EditState& s) {
    static const Bitmap scratch = Bitmap::create(1, 1);
    DeviceContext dc(scratch);
    dc.selectFont(s.font);
    return dc;
}

// Gives 2 for CR LF, 1 for a lone CR or LF, and 0 otherwise, including at the end of the text.
std::size_t breakLength(const WString& text, std::size_t at) {
    if (at < text.size() && text[at] == u'\r')
        return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    if (at < text.size() && text[at] == u'\n')
        return 1;
    return 0;
}

void layoutLines(EditContext& c) {
    auto& s = c.s;
    if (s.linesValid)
        return;
    s.lines.clear();
    if (!c.multiLine()) {
        s.lines.push_back({0, s.text.size()});
        s.linesValid = true;
        return;
    }
    // Lines wrap only without AutoHScroll. With it, each paragraph is a single line.
    const bool wrap = !(c.style & es::AutoHScroll);
    const int width = c.textArea().width();
    DeviceContext dc = measuringContext(s);
    std::size_t start = 0;
    // Each pass lays out one paragraph. A trailing break produces a last, empty paragraph, so
    // "a\r\n" becomes two lines.
    for (;;) {
        std::size_t end = start;
        while (end < s.text.size() && !breakLength(s.text, end))
            ++end;
        // One paragraph [start, end), wrapped at blanks to the width.
        std::size_t from = start;
        if (wrap && end > start) {
            const WString paragraph = c.shown(start, end - start);
            const auto charEnds = dc.characterEnds(paragraph);
            int offset = 0;
            std::size_t i = 0;
            while (i < paragraph.size()) {
                std::size_t fit = i;
                // charEnds are right edges measured from the paragraph start. Subtracting offset,
                // the right edge at the last cut, measures from the start of the current line.
                while (fit < paragraph.size() && charEnds[fit] - offset <= width)
                    ++fit;
                if (fit == paragraph.size())
                    break;
                // The cut goes after the last blank before fit, so the blank ends the earlier
                // line. For example, at width 50 with 10-pixel characters, "aaa bbb" gives fit 5
                // and cut 4: the lines are "aaa " and "bbb".
                std::size_t cut = fit;
                for (std::size_t k = fit; k > i; --k) {
                    if (paragraph[k - 1] == u' ') {
                        cut = k;
                        break;
                    }
                }
                // When not even one character fits, the line still takes one character, so the
                // loop always advances.
                if (cut == i)
                    cut = std::max(i + 1, fit);
                s.lines.push_back({start + i, cut - i});
                offset = charEnds[cut - 1];
                i = cut;
                from = start + i;
            }
        }
        s.lines.push_back({from, end - from});
        const std::size_t brk = breakLength(s.text, end);
        if (!brk)
            break;
        start = end + brk;
    }
    s.linesValid = true;
}

int lineOf(EditContext& c, std::size_t position) {
    layoutLines(c);
    const auto& lines = c.s.lines;
    // Searching back finds the last line starting at or before the position, so a wrap point
    // belongs to the later line.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (lines[i].start <= position)
            return static_cast<int>(i);
    }
    return 0;
}

int xOf(EditContext& c, DeviceContext& dc, std::size_t position) {
    const Line& line = c.s.lines[static_cast<std::size_t>(lineOf(c, position))];
    // The offset is clamped to the line length, so a position inside a line break measures as the
    // line's end.
    const std::size_t offset = std::min(position - line.start, line.length);
    if (offset == 0)
        return 0;
    return c.ends(dc, line)[offset - 1];
}

std::size_t positionAt(EditContext& c, Point p) {
    layoutLines(c);
    const Rect area = c.textArea();
    // The row comes from y divided by the line height, counted from firstLine. Above the area, the
    // row is the line before firstLine, so dragging upward scrolls one line at a time.
    int index = c.multiLine() ? c.s.firstLine + (p.y - area.top) / c.lineHeight() : 0;
    if (p.y < area.top && c.multiLine())
        index = c.s.firstLine - 1;
    index = std::clamp(index, 0, static_cast<int>(c.s.lines.size()) - 1);
    const Line& line = c.s.lines[static_cast<std::size_t>(index)];
    DeviceContext dc = measuringContext(c.s);
    const auto charEnds = c.ends(dc, line);
    // A single-line edit adds scrollX to turn window x into a text x.
    const int x = p.x - area.left + (c.multiLine() ? 0 : c.s.scrollX);
    int previous = 0;
    for (std::size_t i = 0; i < charEnds.size(); ++i) {
        // A point left of a character's midpoint lands before that character. For example, with
        // ends 10 and 20, x = 14 is not below 5 but is below 15, which gives line.start + 1.
        if (x < (previous + charEnds[i]) / 2)
            return line.start + i;
        previous = charEnds[i];
    }
    return line.start + line.length;
}

void notify(EditContext& c, std::uint16_t code) {
    notifyParent(c.w, code);
}

void ensureCaretVisible(EditContext& c) {
    layoutLines(c);
    auto& s = c.s;
    if (c.multiLine()) {
        const int line = lineOf(c, s.caret);
        const int visible = c.visibleLines();
        if (line < s.firstLine)
            s.firstLine = line;
        else if (line >= s.firstLine + visible)
            s.firstLine = line - visible + 1;
        return;
    }
    DeviceContext dc = measuringContext(s);
    const int x = xOf(c, dc, s.caret);
    const int width = c.textArea().width();
    // The view jumps a third of the width past the caret, so typing at the edge does not scroll on
    // every character. For example, with width 300, caret x 320 and scrollX 0, scrollX becomes 320
    // - 300 + 1 + 100 = 121.
    if (x < s.scrollX)
        s.scrollX = std::max(0, x - width / 3);
    else if (x > s.scrollX + width - 1)
        s.scrollX = x - width + 1 + width / 3;
}

void changed(EditContext& c) {
    c.s.linesValid = false;
    ensureCaretVisible(c);
    invalidateRect(c.w, nullptr, true);
}

// Replaces the selection as the user does; limits, case and number rules apply.
bool replaceSelection(EditContext& c, WStringView insert, bool user, bool undoable) {
    // false is returned only when nothing fits and nothing was selected. user decides whether
    // MaxText is sent. For example, with limit 10, 8 units of text and no selection, pasting 5
    // units inserts 2 and sends MaxText after Change.
    auto& s = c.s;
    WString text(insert);
    if (!c.multiLine()) {
        // A single line takes the first line of what is pasted.
        const auto brk = text.find_first_of(u"\r\n");
        if (brk != WString::npos)
            text.resize(brk);
    }
    // Only ASCII letters change case, by adding or subtracting 32.
    if (c.style & es::UpperCase)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char16_t ch) { return ch >= u'a' && ch <= u'z' ? ch - 32 : ch; });
    if (c.style & es::LowerCase)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char16_t ch) { return ch >= u'A' && ch <= u'Z' ? ch + 32 : ch; });
    const std::size_t start = c.selStart();
    const std::size_t removed = c.selEnd() - start;
    const std::size_t remaining = s.text.size() - removed;
    bool truncated = false;
    if (remaining + text.size() > s.limit) {
        text.resize(s.limit > remaining ? s.limit - remaining : 0);
        truncated = true;
    }
    if (truncated && text.empty() && removed == 0) {
        if (user)
            notify(c, edit::notify::MaxText);
        return false;
    }
    // The snapshot is taken before the change, together with the caret.
    if (undoable) {
        s.undoText = s.text;
        s.undoCaret = s.caret;
        s.canUndo = true;
    }
    s.text.replace(start, removed, text);
    s.anchor = s.caret = start + text.size();
    s.modified = true;
    changed(c);
    notify(c, edit::notify::Update);
    notify(c, edit::notify::Change);
    if (truncated && user)
        notify(c, edit::notify::MaxText);
    return true;
}

// Nothing is copied from a password edit or from an empty selection.
void copySelection(EditContext& c) {
    if (c.s.passwordChar || c.selEnd() == c.selStart())
        return;
    setClipboardText(c.w, WStringView(c.s.text).substr(c.selStart(), c.selEnd() - c.selStart()));
}

void paste(EditContext& c) {
    if (c.readOnly())
        return;
    if (const auto text = clipboardText(c.w))
        replaceSelection(c, *text, true, true);
}

void undo(EditContext& c) {
    auto& s = c.s;
    if (!s.canUndo)
        return;
    // The swap is why a second undo redoes. The saved caret is clamped because the restored text
    // may be shorter.
    std::swap(s.text, s.undoText);
    const std::size_t caret = std::min(s.undoCaret, s.text.size());
    s.undoCaret = s.caret;
    s.anchor = s.caret = caret;
    s.modified = true;
    changed(c);
    notify(c, edit::notify::Change);
}

void moveCaret(EditContext& c, std::size_t to, bool extend) {
    auto& s = c.s;
    s.caret = std::min(to, s.text.size());
    if (!extend)
        s.anchor = s.caret;
    ensureCaretVisible(c);
    invalidateRect(c.w, nullptr, false);
}

// One step left or right, a line break counting as one.
std::size_t stepLeft(const WString& text, std::size_t at) {
    // Steps back over CR LF as one unit. A lone CR or LF is one step.
    if (at >= 2 && text[at - 1] == u'\n' && text[at - 2] == u'\r')
        return at - 2;
    return at > 0 ? at - 1 : 0;
}

std::size_t stepRight(const WString& text, std::size_t at) {
    if (const std::size_t brk = breakLength(text, at))
        return at + brk;
    return std::min(at + 1, text.size());
}

// Keeps the caret's pixel x and hands positionAt a point in the middle of the target row. For a
// target at or below firstLine, positionAt's row formula gives back exactly that target.
std::size_t verticalMove(EditContext& c, int lines) {
    layoutLines(c);
    DeviceContext dc = measuringContext(c.s);
    const int x = xOf(c, dc, c.s.caret);
    const int target =
        std::clamp(lineOf(c, c.s.caret) + lines, 0, static_cast<int>(c.s.lines.size()) - 1);
    const Rect area = c.textArea();
    return positionAt(c, {area.left + x, area.top + (target - c.s.firstLine) * c.lineHeight() +
                                             c.lineHeight() / 2});
}

void keyDown(EditContext& c, std::uint32_t key) {
    auto& s = c.s;
    const bool shift = isKeyDown(vk::Shift);
    const bool control = isKeyDown(vk::Control);
    layoutLines(c);
    // The caret's line is read before the switch, for Home and End.
    const Line& line = s.lines[static_cast<std::size_t>(lineOf(c, s.caret))];
    switch (key) {
        case vk::Left:
            if (!shift && c.selStart() != c.selEnd())
                moveCaret(c, c.selStart(), false);
            else
                moveCaret(c, stepLeft(s.text, s.caret), shift);
            break;
        case vk::Right:
            if (!shift && c.selStart() != c.selEnd())
                moveCaret(c, c.selEnd(), false);
            else
                moveCaret(c, stepRight(s.text, s.caret), shift);
            break;
        case vk::Home:
            moveCaret(c, control ? 0 : line.start, shift);
            break;
        case vk::End:
            moveCaret(c, control ? s.text.size() : line.start + line.length, shift);
            break;
        case vk::Up:
        case vk::Down:
            if (c.multiLine())
                moveCaret(c, verticalMove(c, key == vk::Up ? -1 : 1), shift);
            break;
        case vk::Prior:
        case vk::Next:
            if (c.multiLine())
                moveCaret(c, verticalMove(c, (key == vk::Prior ? -1 : 1) * c.visibleLines()),
                          shift);
            break;
        case vk::Delete:
            if (c.readOnly())
                break;
            // With no selection, Delete widens the selection one step to the right and replaces it
            // with nothing, so CR LF goes as a whole. Shift+Delete copies first, which makes it a
            // cut.
            if (c.selStart() == c.selEnd())
                s.caret = stepRight(s.text, s.caret);
            if (shift)
                copySelection(c);
            replaceSelection(c, u"", true, true);
            break;
        case vk::Insert:
            if (control)
                copySelection(c);
            else if (shift)
                paste(c);
            break;
        default:
            break;
    }
}

void character(EditContext& c, char16_t ch) {
    auto& s = c.s;
    switch (ch) {
        case 1:  // Ctrl+A
            s.anchor = 0;
            // The anchor is set to 0 before an extending move to the end, which selects
            // everything.
            moveCaret(c, s.text.size(), true);
            return;
        case 3:  // Ctrl+C
            copySelection(c);
            return;
        case 22:  // Ctrl+V
            paste(c);
            return;
        case 24:  // Ctrl+X
            if (!c.readOnly()) {
                copySelection(c);
                // In a password edit the copy is refused and the deletion skipped, so Ctrl+X
                // changes nothing.
                if (!s.passwordChar)
                    replaceSelection(c, u"", true, true);
            }
            return;
        case 26:  // Ctrl+Z
            if (!c.readOnly())
                undo(c);
            return;
        case u'\b':
            if (c.readOnly())
                return;
            if (c.selStart() == c.selEnd())
                s.anchor = stepLeft(s.text, s.caret);
            replaceSelection(c, u"", true, true);
            return;
        case u'\r':
            if (c.multiLine() && !c.readOnly())
                replaceSelection(c, u"\r\n", true, true);
            return;
        default:
            break;
    }
    // Other control characters are dropped. With Number, only ASCII digits can be typed.
    if (ch < 0x20 || c.readOnly())
        return;
    if ((c.style & es::Number) && (ch < u'0' || ch > u'9'))
        return;
    replaceSelection(c, WStringView(&ch, 1), true, true);
}

void paint(EditContext& c) {
    auto& s = c.s;
    layoutLines(c);
    PaintScope paintScope(c.w);
    DeviceContext& dc = paintScope.dc();
    dc.selectFont(s.font);
    const bool enabled = isEnabled(c.w);
    const std::uint32_t colorMessage =
        (c.readOnly() || !enabled) ? msg::CtlColorStatic : msg::CtlColorEdit;
    const Brush background =
        controlBackground(c.w, dc, colorMessage,
                          Brush::system(c.readOnly() || !enabled ? color::Static : color::Window));
    dc.fillRect(clientRect(c.w), background);
    if (c.hasScrollBar()) {
        paintScrollBar(dc, c.scrollBarRect(), true, c.scrollModel(), enabled);
    }
    const Rect area = c.textArea();
    // The horizontal clip keeps scrolled or aligned text and the selection off the margins and the
    // scroll bar.
    dc.intersectClip({area.left, clientRect(c.w).top, area.right, clientRect(c.w).bottom});
    const bool focused = getFocus() == c.w;
    const bool showSelection = focused || (c.style & es::NoHideSel);
    const int height = c.lineHeight();
    const int first = c.multiLine() ? s.firstLine : 0;
    dc.setBackgroundMode(BackgroundMode::Transparent);
    for (int i = first; i < static_cast<int>(s.lines.size()); ++i) {
        const int y = area.top + (i - first) * height;
        if (y >= area.bottom && c.multiLine())
            break;
        const Line& line = s.lines[static_cast<std::size_t>(i)];
        const WString text = c.shown(line.start, line.length);
        int x = area.left - (c.multiLine() ? 0 : s.scrollX);
        const std::uint32_t align = c.style & (es::Center | es::Right);
        // Alignment applies to a multi-line edit, and to a single-line one only without
        // AutoHScroll.
        if (align && (c.multiLine() || !(c.style & es::AutoHScroll))) {
            const int width = dc.textExtent(text).cx;
            x = align == es::Right ? area.right - width : area.left + (area.width() - width) / 2;
        }
        dc.textOut({x, y}, text);
        const std::size_t from = std::max(c.selStart(), line.start);
        const std::size_t to = std::min(c.selEnd(), line.start + line.length);
        // The selection is filled with the highlight colour, then the line is drawn again clipped
        // to it in HighlightText, so a glyph crossing the edge splits between the two colours.
        // Save and restore drop only that clip.
        if (showSelection && from < to) {
            const auto charEnds = dc.characterEnds(text);
            const int left = from == line.start ? 0 : charEnds[from - line.start - 1];
            const int right = charEnds[to - line.start - 1];
            const Rect selection{x + left, y, x + right, y + height};
            dc.fillSolidRect(selection, sysColor(color::Highlight));
            cairo_save(dc.cairo());
            cairo_rectangle(dc.cairo(), selection.left, selection.top, selection.width(),
                            selection.height());
            cairo_clip(dc.cairo());
            const Color old = dc.setTextColor(sysColor(color::HighlightText));
            dc.textOut({x, y}, text);
            dc.setTextColor(old);
            cairo_restore(dc.cairo());
        }
        // The caret is drawn only on the line lineOf picks, so a caret at a wrap point appears
        // once, at the start of the later line.
        if (focused && s.caret >= line.start && s.caret <= line.start + line.length &&
            lineOf(c, s.caret) == i) {
            const int caretX =
                x + (s.caret == line.start ? 0 : dc.characterEnds(text)[s.caret - line.start - 1]);
            dc.fillSolidRect({caretX, y, caretX + std::max(1, scaled(1)), y + height},
                             sysColor(color::WindowText));
        }
    }
}

int maxFirstLine(EditContext& c) {
    layoutLines(c);
    // The last page is kept full: 30 lines with 10 visible give 20.
    return std::max(0, static_cast<int>(c.s.lines.size()) - c.visibleLines());
}

int scrollLines(EditContext& c, int lines) {
    const int before = c.s.firstLine;
    c.s.firstLine = std::clamp(before + lines, 0, maxFirstLine(c));
    if (c.s.firstLine != before) {
        invalidateRect(c.w, nullptr, true);
        notify(c, edit::notify::VScroll);
    }
    // Returns the lines actually moved after clamping. VScroll is sent only when something moved.
    return c.s.firstLine - before;
}

bool scrollBarDown(EditContext& c, Point p) {
    if (!c.hasScrollBar() || !c.scrollBarRect().contains(p))
        return false;
    // Any press inside the bar returns true, so it never moves the caret. A thumb press records
    // the current firstLine and captures the mouse so the drag keeps arriving here.
    const ScrollParts parts = scrollParts(c.scrollBarRect(), true, c.scrollModel());
    switch (hitScrollBar(parts, p)) {
        case ScrollHit::LineUp:
            scrollLines(c, -1);
            break;
        case ScrollHit::LineDown:
            scrollLines(c, 1);
            break;
        case ScrollHit::PageUp:
            scrollLines(c, -c.visibleLines());
            break;
        case ScrollHit::PageDown:
            scrollLines(c, c.visibleLines());
            break;
        case ScrollHit::Thumb:
            c.s.thumb.begin(true, p, c.s.firstLine);
            setCapture(c.w);
            break;
        case ScrollHit::None:
            break;
    }
    return true;
}

// Words end at blanks and line breaks: wordStart stops after a '\n' and wordEnd before a '\r'. A
// double click selects the word around the click.
std::size_t wordStart(const WString& text, std::size_t at) {
    while (at > 0 && text[at - 1] != u' ' && text[at - 1] != u'\n')
        --at;
    return at;
}

std::size_t wordEnd(const WString& text, std::size_t at) {
    while (at < text.size() && text[at] != u' ' && text[at] != u'\r')
        ++at;
    return at;
}

LResult editProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    auto* state = stateOf<EditState>(w);
    if (message == msg::Create) {
        auto made = std::make_unique<EditState>();
        const auto* record = fromLParam<CreateRecord>(lParam);
        // The creation text becomes the initial text, and the Password style masks it with '*'.
        made->text = record && record->text ? WString(record->text) : WString();
        if (record && (record->style & es::Password))
            made->passwordChar = u'*';
        setWindowState(w, std::move(made));
        return 0;
    }
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    EditContext c{w, *state, static_cast<std::uint32_t>(getWindowLong(w, wl::Style))};
    auto& s = *state;
    LResult result = 0;
    if (handleFontMessage(s.font, w, message, wParam, lParam, result)) {
        // A new font changes the measured widths, so the lines are laid out again.
        if (message == msg::SetFont)
            s.linesValid = false;
        return result;
    }
    switch (message) {
        case msg::Paint:
            paint(c);
            return 0;
        case msg::EraseBackground:
            return 1;
        case msg::Size:
            s.linesValid = false;
            ensureCaretVisible(c);
            invalidateRect(w, nullptr, true);
            return 0;
        case msg::GetDialogCode: {
            LResult code = dlgc::WantChars | dlgc::HasSetSel | dlgc::WantArrows;
            const auto* m = fromLParam<const Message>(lParam);
            // Return is claimed only by a multi-line WantReturn edit. Otherwise the dialog keeps
            // it.
            if (c.multiLine() && m && m->message == msg::KeyDown && m->wParam == vk::Return &&
                (c.style & es::WantReturn))
                code |= dlgc::WantAllKeys;
            return code;
        }
        case msg::SetText: {
            const auto* text = fromLParam<const char16_t>(lParam);
            // The old text is wiped before it is replaced. The limit rises to fit longer text, and
            // undo, the modified flag and scrolling are reset.
            secureWipe(s.text);
            s.text = text ? WString(text) : WString();
            if (s.text.size() > s.limit)
                s.limit = s.text.size();
            s.anchor = s.caret = 0;
            s.firstLine = 0;
            s.scrollX = 0;
            s.modified = false;
            s.canUndo = false;
            changed(c);
            notify(c, edit::notify::Update);
            notify(c, edit::notify::Change);
            return 1;
        }
        case msg::GetText: {
            auto* buffer = fromLParam<char16_t>(lParam);
            if (!buffer || wParam == 0)
                return 0;
            const std::size_t count = std::min<std::size_t>(s.text.size(), wParam - 1);
            std::copy_n(s.text.begin(), count, buffer);
            buffer[count] = u'\0';
            return static_cast<LResult>(count);
        }
        case msg::GetTextLength:
            return static_cast<LResult>(s.text.size());
        case msg::SetFocus:
            invalidateRect(w, nullptr, false);
            notify(c, edit::notify::SetFocus);
            return 0;
        case msg::KillFocus:
            // Losing focus ends any drag selection.
            s.tracking = false;
            invalidateRect(w, nullptr, false);
            notify(c, edit::notify::KillFocus);
            return 0;
        case msg::Enable:
            invalidateRect(w, nullptr, true);
            return 0;
        case msg::KeyDown:
            keyDown(c, static_cast<std::uint32_t>(wParam));
            return 0;
        case msg::Char:
            character(c, static_cast<char16_t>(wParam));
            return 0;
        case msg::LButtonDown: {
            const Point p = pointFromLParam(lParam);
            if (getFocus() != w)
                setFocus(w);
            if (scrollBarDown(c, p))
                return 0;
            // Shift extends the selection. Capture keeps mouse moves coming during the drag.
            moveCaret(c, positionAt(c, p), isKeyDown(vk::Shift));
            s.tracking = true;
            setCapture(w);
            return 0;
        }
        case msg::LButtonDoubleClick: {
            const std::size_t at = positionAt(c, pointFromLParam(lParam));
            s.anchor = wordStart(s.text, at);
            moveCaret(c, wordEnd(s.text, at), true);
            return 0;
        }
        case msg::MouseMove:
            if (s.thumb.active) {
                // ThumbDrag maps the pointer to a line, and the view scrolls by the difference.
                const int line =
                    s.thumb.positionAt(pointFromLParam(lParam), c.scrollBarRect(), c.scrollModel());
                scrollLines(c, line - s.firstLine);
            } else if (s.tracking) {
                moveCaret(c, positionAt(c, pointFromLParam(lParam)), true);
            }
            return 0;
        case msg::LButtonUp:
        case msg::CaptureChanged:
            // CaptureChanged also ends a drag. releaseCapture runs only on button-up, because a
            // CaptureChanged means capture has already moved away.
            if (s.tracking || s.thumb.active) {
                s.tracking = false;
                s.thumb.active = false;
                if (message == msg::LButtonUp)
                    releaseCapture();
            }
            return 0;
        case msg::Cut:
            // Cut goes through the Ctrl+X path, with the same read-only and password rules.
            character(c, 24);
            return 0;
        case msg::Copy:
            copySelection(c);
            return 0;
        case msg::Paste:
            paste(c);
            return 0;
        case msg::Clear:
            if (!c.readOnly())
                replaceSelection(c, u"", false, true);
            return 0;
        case msg::Undo:
        case edit::msg::Undo:
            undo(c);
            // canUndo stays true after a swap, so this returns 1 whenever there was something to
            // undo.
            return s.canUndo ? 1 : 0;
        case edit::msg::GetSel: {
            if (auto* start = reinterpret_cast<std::uint32_t*>(wParam))
                *start = static_cast<std::uint32_t>(c.selStart());
            if (auto* end = fromLParam<std::uint32_t>(lParam))
                *end = static_cast<std::uint32_t>(c.selEnd());
            return static_cast<LResult>(
                makeWParam(static_cast<unsigned>(c.selStart()), static_cast<unsigned>(c.selEnd())));
        }
        case edit::msg::SetSel: {
            const auto start = static_cast<std::intptr_t>(wParam);
            // A start of -1 collapses the selection onto the caret. Otherwise the start is clamped
            // into the text, and a negative end means the end of the text. The caret takes the
            // end, so an end below the start gives a backward selection.
            if (start == -1) {
                s.anchor = s.caret;
            } else {
                const auto end = static_cast<std::intptr_t>(lParam);
                const std::size_t size = s.text.size();
                s.anchor =
                    std::min(static_cast<std::size_t>(std::max<std::intptr_t>(start, 0)), size);
                s.caret = end < 0 ? size : std::min(static_cast<std::size_t>(end), size);
            }
            ensureCaretVisible(c);
            invalidateRect(w, nullptr, false);
            return 0;
        }
        case edit::msg::ReplaceSel: {
            const auto* text = fromLParam<const char16_t>(lParam);
            replaceSelection(c, text ? WStringView(text) : WStringView(), false, wParam != 0);
            return 0;
        }
        case edit::msg::LimitText:
            // A zero wParam sets the largest limit this control uses.
            s.limit = wParam ? wParam : 0x7FFFFFFE;
            return 0;
        case edit::msg::GetLimitText:
            return static_cast<LResult>(s.limit);
        case edit::msg::GetLineCount:
            layoutLines(c);
            return static_cast<LResult>(s.lines.size());
        case edit::msg::LineIndex: {
            layoutLines(c);
            const auto line = static_cast<std::intptr_t>(wParam);
            // -1 asks for the caret's line. A line out of range gives -1.
            const int index = line == -1 ? lineOf(c, s.caret) : static_cast<int>(line);
            if (index < 0 || index >= static_cast<int>(s.lines.size()))
                return -1;
            return static_cast<LResult>(s.lines[static_cast<std::size_t>(index)].start);
        }
        case edit::msg::LineLength: {
            layoutLines(c);
            const auto at = static_cast<std::intptr_t>(wParam);
            // A negative position means the caret. A position past the text gives 0.
            const std::size_t position = at < 0 ? s.caret : static_cast<std::size_t>(at);
            if (position > s.text.size())
                return 0;
            return static_cast<LResult>(
                s.lines[static_cast<std::size_t>(lineOf(c, position))].length);
        }
        case edit::msg::LineFromChar: {
            const auto at = static_cast<std::intptr_t>(wParam);
            const std::size_t position =
                at < 0 ? s.caret : std::min(static_cast<std::size_t>(at), s.text.size());
            return lineOf(c, position);
        }
        case edit::msg::GetLine: {
            layoutLines(c);
            auto* buffer = fromLParam<char16_t>(lParam);
            if (!buffer || wParam >= s.lines.size())
                return 0;
            const Line& line = s.lines[wParam];
            // On input the first buffer unit holds the capacity. The copied text is not
            // terminated, and the count is returned.
            const std::size_t capacity = static_cast<std::uint16_t>(buffer[0]);
            const std::size_t count = std::min(capacity, line.length);
            std::copy_n(s.text.begin() + static_cast<std::ptrdiff_t>(line.start), count, buffer);
            return static_cast<LResult>(count);
        }
        case edit::msg::LineScroll:
            if (!c.multiLine())
                return 0;
            scrollLines(c, static_cast<int>(lParam));
            return 1;
        case edit::msg::Scroll: {
            if (!c.multiLine())
                return 0;
            int lines = 0;
            switch (wParam) {
                case scrollbar::sb::LineUp:
                    lines = -1;
                    break;
                case scrollbar::sb::LineDown:
                    lines = 1;
                    break;
                case scrollbar::sb::PageUp:
                    lines = -c.visibleLines();
                    break;
                case scrollbar::sb::PageDown:
                    lines = c.visibleLines();
                    break;
                default:
                    return 0;
            }
            const int moved = scrollLines(c, lines);
            // The lines actually moved and 1 are packed into the result.
            return static_cast<LResult>(makeWParam(static_cast<unsigned>(moved), 1));
        }
        case edit::msg::ScrollCaret:
            ensureCaretVisible(c);
            invalidateRect(w, nullptr, false);
            return 1;
        case edit::msg::GetFirstVisibleLine:
            return c.multiLine() ? s.firstLine : 0;
        case edit::msg::GetModify:
            return s.modified ? 1 : 0;
        case edit::msg::SetModify:
            s.modified = wParam != 0;
            return 0;
        case edit::msg::CanUndo:
            return s.canUndo ? 1 : 0;
        case edit::msg::EmptyUndoBuffer:
            s.canUndo = false;
            return 0;
        case edit::msg::SetReadOnly: {
            const auto bits = static_cast<std::uint32_t>(getWindowLong(w, wl::Style));
            setWindowLong(w, wl::Style,
                          static_cast<std::intptr_t>(wParam ? (bits | es::ReadOnly)
                                                            : (bits & ~es::ReadOnly)));
            invalidateRect(w, nullptr, true);
            return 1;
        }
        case edit::msg::SetPasswordChar:
            s.passwordChar = static_cast<char16_t>(wParam);
            changed(c);
            return 0;
        case edit::msg::GetRect: {
            if (auto* rect = fromLParam<Rect>(lParam))
                *rect = c.textArea();
            return 0;
        }
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

WindowProc editWindowProc() {
    return editProc;
}

}  // namespace zavro::ui::detail
