// Dialogs taller than the screen: laid out for a portrait screen, many do not fit a landscape one.
// Such a dialog is cut to the work area and its controls scroll under a scroll bar along its
// right edge; the control that takes the focus is brought into view.

#include <algorithm>
#include <utility>

#include "DialogState.h"
#include "controls/PixelScroll.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SystemMetrics.h"

namespace zavro::ui::detail {

namespace {

constexpr int kLine = 16;   // pixels of one step of the bar's arrows
constexpr int kMargin = 4;  // below the lowest control

// The height the dialog's shown controls take, down to a margin below the lowest.
int contentHeight(WindowHandle dialog) {
    int bottom = 0;
    for (const WindowHandle child : childWindows(dialog)) {
        // The dialog itself may not be shown yet: the control's own style says.
        if (!(getWindowLong(child, wl::Style) & style::Visible))
            continue;
        bottom = std::max(
            bottom, screenToClient(dialog, {windowRect(child).left, windowRect(child).bottom}).y);
    }
    return bottom + kMargin;
}

PixelExtent extentOf(WindowHandle dialog, const DialogState& state) {
    return {state.scrolled, clientRect(dialog).height(), state.contentHeight, kLine};
}

// Moves the controls so that `position` is the first pixel in view.
void scrollTo(WindowHandle dialog, DialogState& state, int position) {
    PixelExtent extent = extentOf(dialog, state);
    extent.position = position;
    position = setBarExtent(state.scrollBar, extent);
    const int delta = position - state.scrolled;
    if (delta == 0)
        return;
    state.scrolled = position;
    for (const WindowHandle child : childWindows(dialog)) {
        if (child == state.scrollBar)
            continue;
        const Rect r = windowRect(child);
        const Point topLeft = screenToClient(dialog, {r.left, r.top});
        moveWindow(child, Rect::fromSize(topLeft.x, topLeft.y - delta, r.width(), r.height()));
    }
    invalidateRect(dialog, nullptr, true);
}

// Gives a dialog whose controls reach below its client area a scroll bar along its right edge.
void addScrollBar(WindowHandle dialog, DialogState& state, int content) {
    const Rect client = clientRect(dialog);
    const int width = systemMetric(Metric::ScrollBarWidth);
    state.contentHeight = content;
    state.scrollBar =
        createWindow({.className = scrollbar::kClassName,
                      .text = {},
                      .style = style::Child | style::Visible | scrollbar::style::Vertical,
                      .rect = {client.right - width, 0, client.right, client.bottom},
                      .parent = dialog});
    setBarExtent(state.scrollBar, extentOf(dialog, state));
    // The mouse wheel finds the dialog by its style.
    setWindowLong(dialog, wl::Style, getWindowLong(dialog, wl::Style) | style::VScroll);
}

}  // namespace

void fitDialogToScreen(WindowHandle dialog) {
    auto* state = stateOf<DialogState>(dialog);
    if (!state || state->scrollBar != kNoWindow)
        return;
    const Rect area = workArea();
    Rect outer = windowRect(dialog);
    if (outer.height() > area.height() || outer.bottom > area.bottom) {
        const int top = std::max(area.top, std::min(outer.top, area.bottom - outer.height()));
        outer =
            Rect::fromSize(outer.left, top, outer.width(), std::min(outer.height(), area.height()));
        moveWindow(dialog, outer, false);
    }
    const int content = contentHeight(dialog);
    if (content <= clientRect(dialog).height())
        return;
    // The bar goes beside the controls where the screen has the room, else over their margin.
    const int width = systemMetric(Metric::ScrollBarWidth);
    if (outer.width() + width <= area.width()) {
        const int left = std::min(outer.left, area.right - outer.width() - width);
        moveWindow(dialog, Rect::fromSize(left, outer.top, outer.width() + width, outer.height()),
                   false);
    }
    addScrollBar(dialog, *state, content);
}

void fitPageToSheet(WindowHandle page) {
    auto* state = stateOf<DialogState>(page);
    if (!state)
        return;
    // Laid out anew (the screen turned): the controls go back to their places first.
    if (state->scrollBar != kNoWindow) {
        scrollTo(page, *state, 0);
        destroyWindow(std::exchange(state->scrollBar, kNoWindow));
        setWindowLong(page, wl::Style, getWindowLong(page, wl::Style) & ~style::VScroll);
    }
    const int content = contentHeight(page);
    if (content > clientRect(page).height())
        addScrollBar(page, *state, content);
}

bool scrollDialog(WindowHandle dialog, std::uint16_t code) {
    auto* state = stateOf<DialogState>(dialog);
    if (!state || state->scrollBar == kNoWindow)
        return false;
    if (const auto position = scrolledPosition(code, extentOf(dialog, *state), state->scrollBar))
        scrollTo(dialog, *state, *position);
    return true;
}

void scrollIntoView(WindowHandle control) {
    // The nearest dialog that scrolls: a property page inside its sheet, or the dialog itself.
    WindowHandle dialog = getParent(control);
    DialogState* state = nullptr;
    for (; dialog != kNoWindow; dialog = getParent(dialog)) {
        state = stateOf<DialogState>(dialog);
        if (state && state->scrollBar != kNoWindow)
            break;
    }
    if (dialog == kNoWindow)
        return;
    const Rect r = windowRect(control);
    const int top = screenToClient(dialog, {r.left, r.top}).y;
    const int height = clientRect(dialog).height();
    if (top < 0)
        scrollTo(dialog, *state, state->scrolled + top - kMargin);
    else if (top + r.height() > height)
        scrollTo(dialog, *state, state->scrolled + top + r.height() + kMargin - height);
}

}  // namespace zavro::ui::detail
