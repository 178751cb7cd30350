#pragma once

#include <cstdint>

#include "ControlSupport.h"
#include "platform/base/WString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"

// The label edit of the item views (list and tree): an edit box over the label being edited,
// and the timer that starts an edit after a tap on the selected item once the double-tap time
// has passed without a second tap. The views keep which item is edited or waits for its edit.
namespace zavro::ui::detail {

class LabelEdit {
public:
    // What an ended edit leaves: its box, still to be closed, and the box's text.
    struct Ended {
        WindowHandle box = kNoWindow;
        WString text;
        bool hadFocus = false;
    };

    [[nodiscard]] bool active() const noexcept { return m_box != kNoWindow; }
    [[nodiscard]] WindowHandle box() const noexcept { return m_box; }
    // The edit class's procedure, which the box's own procedure passes messages on to.
    [[nodiscard]] WindowProc boxProc() const noexcept { return m_boxProc; }

    // Puts a box running `proc` over `place` in `view`, with the whole label selected, and gives
    // it the focus; kNoWindow when no box could be made.
    WindowHandle open(WindowHandle view, const Rect& place, WStringView text, const Font& font,
                      WindowProc proc) noexcept;
    // Ends the edit; the box (kNoWindow when there was no edit) is the caller's to close.
    [[nodiscard]] Ended end() noexcept;
    // Destroys an ended edit's box and gives the focus back to the view when the box had it.
    static void close(WindowHandle view, const Ended& ended) noexcept;
    // Forgets the box unannounced: it goes with the view, and there is nothing left to rename.
    void drop() noexcept { m_box = kNoWindow; }

    static void startTimer(WindowHandle view) noexcept;
    static void stopTimer(WindowHandle view) noexcept;
    [[nodiscard]] static bool isTimer(WParam id) noexcept;

private:
    WindowHandle m_box = kNoWindow;
    WindowProc m_boxProc = nullptr;
};

// The procedure of the box in a view whose window state `State` keeps the edit as `labelEdit`
// and whose control `Control` ends it with `endLabelEdit(keep)`.
template <typename State, typename Control>
LResult labelEditBoxProc(WindowHandle box, std::uint32_t message, WParam wParam,
                         LParam lParam) noexcept {
    const WindowHandle view = getParent(box);
    auto* state = stateOf<State>(view);
    if (!state || !state->labelEdit.boxProc())
        return defWindowProc(box, message, wParam, lParam);
    const WindowProc boxProc = state->labelEdit.boxProc();
    if (state->labelEdit.box() != box)
        return callWindowProc(boxProc, box, message, wParam, lParam);
    // A lost focus may come while the view itself goes.
    return inPlaceEditProc(box, message, wParam, lParam, boxProc, [&](bool keep) {
        if (isWindow(view) && state->labelEdit.box() == box)
            Control(view, *state).endLabelEdit(keep);
    });
}

}  // namespace zavro::ui::detail
