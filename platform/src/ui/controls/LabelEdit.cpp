/*
 * Opens and ends the edit box placed over a view's item label, and starts and stops the view's one
 * label-edit timer. The box is subclassed, and the procedure it replaced is kept for
 * labelEditBoxProc to pass messages on to. An edit goes through open, then end, then close: end
 * only detaches the box, so the caller can use its text before close destroys it.
 */
#include "LabelEdit.h"

#include "platform/ui/Edit.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Timer.h"

namespace zavro::ui::detail {

namespace {

// The view's timer that starts a label edit; the views set no other timer on themselves.
constexpr std::uintptr_t kLabelEditTimer = 1;

}  // namespace

WindowHandle LabelEdit::open(WindowHandle view, const Rect& place, WStringView text,
                             const Font& font, WindowProc proc) noexcept {
    const WindowHandle box = createWindow(
        {edit::kClassName, text,
         style::Child | style::Visible | style::Border | edit::style::AutoHScroll, 0, place, view,
         0});
    if (box == kNoWindow)
        return kNoWindow;
    sendMessage(box, msg::SetFont, static_cast<WParam>(font.handle()), 0);
    m_box = box;
    // subclassWindow hands back the edit class's procedure, which boxProc later returns.
    m_boxProc = subclassWindow(box, proc);
    // A selection from 0 to -1 covers the whole label.
    sendMessage(box, edit::msg::SetSel, 0, -1);
    setFocus(box);
    return box;
}

LabelEdit::Ended LabelEdit::end() noexcept {
    // Clearing m_box first makes active() false right away, and a second end returns an empty
    // Ended.
    const WindowHandle box = std::exchange(m_box, kNoWindow);
    if (box == kNoWindow)
        return {};
    // Focus is recorded now, while the box still exists, so that close can decide whether to give
    // it back.
    return {box, getWindowText(box), getFocus() == box};
}

void LabelEdit::close(WindowHandle view, const Ended& ended) noexcept {
    destroyWindow(ended.box);
    // The view may already be going away, so the focus goes back only while it is still a window.
    if (ended.hadFocus && isWindow(view))
        setFocus(view);
}

void LabelEdit::startTimer(WindowHandle view) noexcept {
    setTimer(view, kLabelEditTimer, kDoubleTapMs);
}

void LabelEdit::stopTimer(WindowHandle view) noexcept {
    killTimer(view, kLabelEditTimer);
}

bool LabelEdit::isTimer(WParam id) noexcept {
    return id == kLabelEditTimer;
}

}  // namespace zavro::ui::detail
