// The list object's window: the host's messages, the pen gestures of its own (tap, double tap,
// tap-and-hold, drag to select a range), type-to-find, and the mode bits of the extended style.

#include <cstdlib>

#include "ShellList.h"
#include "core/CoreExports.h"
#include "core/ImageLists.h"
#include "core/ObjectPtr.h"
#include "platform/text/Case.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

namespace zavro::core {

namespace lv = ui::listview;

// A window with no stored pointer, or whose object no longer holds it (m_window is cleared on
// Destroy), gets only default handling.
ui::LResult ShellList::windowProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                                  ui::LParam lParam) {
    auto* self = reinterpret_cast<ShellList*>(ui::getWindowLong(window, ui::wl::UserData));
    if (!self || self->m_window != window)
        return ui::defWindowProc(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

// Cases that return stop the message here; cases that break also pass it to the control through
// callControl at the end.
ui::LResult ShellList::handle(std::uint32_t message, ui::WParam wParam, ui::LParam lParam) {
    switch (message) {
        case shelllist::msg::AddItem:
            if (lParam) {
                // The object takes ownership of the item in lParam; the count changes without a
                // full repaint. The answer is 1 even when lParam is null.
                append(reinterpret_cast<Pidl*>(lParam));
                setCount(false);
            }
            return 1;
        case shelllist::msg::SetDeviceImages: {
            Pidl* root = nullptr;
            if (ZShellGetSpecialFolderLocation(m_parent, special::DeviceRoot, &root) == 0 && root) {
                // The root item is freed when this case ends, after the image lists are made from
                // its folder.
                const ItemPtr owned(root);
                Pidl* items[] = {root};
                if (const auto lists = createItemObject<ZShellImageLists>(
                        *root->folder, m_parent, items, shell::object::ImageLists)) {
                    // Index 1 of the system images becomes the small list and index 0 the large
                    // one, both shared.
                    SetImageLists(lists->GetSystemImages(1), lists->GetSystemImages(0), true);
                }
            }
            return 1;
        }
        case shelllist::msg::GetSortColumn:
            // Only the type is returned, not the direction.
            return m_sortType;
        case shelllist::msg::SortBy:
            // A nonzero lParam reverses the order when the type is already the sort type. The
            // focused row stays focused.
            sortBy(static_cast<std::uint32_t>(wParam), lParam != 0, true);
            return 1;
        case lv::msg::SetExtendedStyle: {
            const auto mask = static_cast<std::uint32_t>(wParam);
            const auto value = static_cast<std::uint32_t>(lParam);
            // A zero mask replaces all mode bits. For example, mask 0 with value TapToggles leaves
            // TapToggles as the only mode.
            const std::uint32_t modeMask =
                mask == 0 ? shelllist::mode::All : mask & shelllist::mode::All;
            const std::uint32_t previous = m_modes;
            m_modes = (m_modes & ~modeMask) | (value & modeMask);
            const std::uint32_t control = static_cast<std::uint32_t>(
                callControl(message, mask & ~shelllist::mode::All, value & ~shelllist::mode::All));
            return control | previous;
        }
        case lv::msg::GetExtendedStyle:
            // The control's style and the modes kept here are merged into one answer.
            return callControl(message, wParam, lParam) | m_modes;
        case ui::msg::LButtonDown:
            // Pen messages end here and never reach the control's own click handling, except
            // through the Menu-key path in onPenDown.
            onPenDown(ui::pointFromLParam(lParam));
            return 0;
        case ui::msg::MouseMove:
            if (m_penDown)
                onPenMove(ui::pointFromLParam(lParam));
            return 0;
        case ui::msg::LButtonUp:
            if (m_penDown)
                onPenUp();
            return 0;
        case ui::msg::LButtonDoubleClick:
            onDoubleTap();
            return 0;
        case ui::msg::Char:
            // Printable characters from 33 to 127 start type-to-find; space and control characters
            // go to the control.
            if (wParam >= 33 && wParam <= 127) {
                onCharacter(static_cast<char16_t>(wParam));
                return 0;
            }
            break;
        case ui::msg::KeyDown:
        case ui::msg::KeyUp:
            // The parent sees every key, and the control then gets it too.
            ui::sendMessage(m_parent, message, wParam, lParam);
            break;
        case ui::msg::SetFocus:
        case ui::msg::KillFocus: {
            // The control handles the focus change first; the parent is then told, with the
            // focused row.
            const ui::LResult result = callControl(message, wParam, lParam);
            notifyParent(message == ui::msg::SetFocus ? shelllist::notify::GotFocus
                                                      : shelllist::notify::LostFocus,
                         m_focus);
            return result;
        }
        case ui::msg::Destroy: {
            const ui::LResult result = callControl(message, wParam, lParam);
            // The window goes first: the object forgets it and its items.
            m_items.clear();
            // With m_window cleared, callControl answers 0, and Destroy's clearItems no longer
            // calls into the control.
            m_window = ui::kNoWindow;
            return result;
        }
        default:
            break;
    }
    return callControl(message, wParam, lParam);
}

int ShellList::itemAt(ui::Point point) {
    lv::HitTestInfo hit;
    hit.point = point;
    const auto index = callControl(lv::msg::HitTest, 0, reinterpret_cast<ui::LParam>(&hit));
    // The control's index counts only when the point is on an item; otherwise the result is -1.
    return (hit.flags & lv::lvht::OnItem) ? static_cast<int>(index) : -1;
}

void ShellList::setState(int index, std::uint32_t state, std::uint32_t mask) {
    lv::Item item;
    item.state = state;
    item.stateMask = mask;
    // Called with index -1 to change every row, as selectOnly and sortItems do.
    callControl(lv::msg::SetItemState, static_cast<ui::WParam>(index),
                reinterpret_cast<ui::LParam>(&item));
}

bool ShellList::isSelected(int index) {
    // A negative index is never selected and is not asked about.
    return index >= 0 &&
           (callControl(lv::msg::GetItemState, static_cast<ui::WParam>(index), lv::lvis::Selected) &
            lv::lvis::Selected) != 0;
}

// All selection is cleared first; an index of -1 leaves nothing selected.
void ShellList::selectOnly(int index) {
    setState(-1, 0, lv::lvis::Selected);
    if (index >= 0)
        setState(index, lv::lvis::Selected | lv::lvis::Focused,
                 lv::lvis::Selected | lv::lvis::Focused);
}

void ShellList::selectRange(int from, int to) {
    // The order does not matter. For example, an anchor of 7 and row 3 select rows 3 to 7, and
    // only them.
    if (from > to)
        std::swap(from, to);
    setState(-1, 0, lv::lvis::Selected);
    for (int i = from; i <= to; ++i)
        setState(i, lv::lvis::Selected, lv::lvis::Selected);
}

void ShellList::onPenDown(ui::Point point) {
    // The pen is ignored while a label is being edited.
    if (m_editing)
        return;
    m_downPoint = point;
    // With the Menu key held, the click goes to the control's own handling and no gesture is
    // tracked.
    if (ui::isKeyDown(ui::vk::Menu)) {
        callControl(ui::msg::LButtonDown, 0, ui::lParamFromPoint(point));
        return;
    }
    m_focus = itemAt(point);
    m_anchor = m_focus;
    // The row's state before this tap decides what onPenUp does in TapToggles mode.
    m_downWasSelected = isSelected(m_focus);
    if (m_focus < 0) {
        setState(-1, 0, lv::lvis::Selected);
    } else if (!(m_modes & shelllist::mode::TapToggles) && !m_downWasSelected) {
        selectOnly(m_focus);
    }
    ui::setFocus(m_window);
    // In TapToggles mode the row only gets focus here; its selection flips at pen up.
    if (m_focus >= 0)
        setState(
            m_focus,
            lv::lvis::Focused | (m_modes & shelllist::mode::TapToggles ? 0 : lv::lvis::Selected),
            lv::lvis::Focused | (m_modes & shelllist::mode::TapToggles ? 0 : lv::lvis::Selected));
    // The pen counts as down before the hold is watched: its release may come while it is.
    m_penDown = true;
    // Capture keeps moves and the release coming here even outside the list.
    ui::setCapture(m_window);
    ui::GestureInfo gesture;
    gesture.client = m_window;
    gesture.down = point;
    // A tap-and-hold ends the gesture: with m_penDown false, a later release is not handled as a
    // tap.
    if (ui::recognizeGesture(gesture) == ui::gn::ContextMenu) {
        m_penDown = false;
        ui::releaseCapture();
        notifyParent(shelllist::notify::ContextMenu, m_focus);
    }
}

void ShellList::onPenMove(ui::Point point) {
    if (!m_rangeSelecting) {
        // A move of the threshold itself is still a tap.
        if (std::abs(point.x - m_downPoint.x) <= shelllist::kDragThreshold &&
            std::abs(point.y - m_downPoint.y) <= shelllist::kDragThreshold) {
            return;
        }
        // The pen is given up and the parent gets BeginDrag; no range is selected and no tap is
        // reported.
        if (m_modes & shelllist::mode::DragReports) {
            m_penDown = false;
            ui::releaseCapture();
            notifyParent(lv::lvn::BeginDrag, m_focus);
            return;
        }
        const auto style = static_cast<std::uint32_t>(ui::getWindowLong(m_window, ui::wl::Style));
        // A single-selection list, or a down with no row under the pen, never starts a range; its
        // release still counts as a tap.
        if ((style & lv::style::SingleSel) || m_anchor < 0)
            return;
        // Once a range has started, later moves skip the threshold and mode checks.
        m_rangeSelecting = true;
    }
    const int top = static_cast<int>(callControl(lv::msg::GetTopIndex));
    const int perPage = static_cast<int>(callControl(lv::msg::GetCountPerPage));
    // The down point's x is used, so a pen that drifts sideways still hits a row.
    int row = itemAt({m_downPoint.x, point.y});
    const ui::Rect client = ui::clientRect(m_window);
    // Past the first or last row in view, the list scrolls a row.
    if (point.y < client.top && top > 0) {
        row = top - 1;
        callControl(lv::msg::EnsureVisible, static_cast<ui::WParam>(row), 0);
    } else if (point.y >= client.bottom && top + perPage < static_cast<int>(m_items.size())) {
        row = top + perPage;
        callControl(lv::msg::EnsureVisible, static_cast<ui::WParam>(row), 0);
    }
    // A point between or past rows keeps the range as it was.
    if (row >= 0)
        selectRange(m_anchor, row);
}

void ShellList::onPenUp() {
    m_penDown = false;
    ui::releaseCapture();
    if (m_rangeSelecting) {
        m_rangeSelecting = false;
        // A finished range stays as drawn, and nothing is reported.
        return;
    }
    if (m_modes & shelllist::mode::TapToggles) {
        if (m_focus >= 0)
            setState(m_focus, m_downWasSelected ? 0 : lv::lvis::Selected, lv::lvis::Selected);
        return;
    }
    // Without a row under the pen, the selection is cleared and the parent gets a null item.
    selectOnly(m_focus);
    notifyParent(m_modes & shelllist::mode::TapActivates ? shelllist::notify::ItemActivated
                                                         : shelllist::notify::ItemTapped,
                 m_focus);
}

void ShellList::onDoubleTap() {
    if (m_editing)
        return;
    // Only the TapActivates mode reports a double tap, as ItemTapped; a single tap in that mode
    // already sent ItemActivated.
    if (!(m_modes & shelllist::mode::TapToggles))
        selectOnly(m_focus);
    if (m_modes & shelllist::mode::TapActivates)
        notifyParent(shelllist::notify::ItemTapped, m_focus);
}

void ShellList::onCharacter(char16_t c) {
    const int count = static_cast<int>(m_items.size());
    if (count == 0)
        return;
    const int focused = static_cast<int>(
        callControl(lv::msg::GetNextItem, static_cast<ui::WParam>(-1), lv::lvni::Focused));
    // Only characters below 128 are upper-cased, so other letters must match exactly.
    const auto fold = [](char16_t ch) { return ch < 128 ? text::toUpper(ch) : ch; };
    for (int n = 1; n <= count; ++n) {
        // The search starts after the focused row, wraps, and ends with the focused row. For
        // example, with 5 rows and focus 3 it visits 4, 0, 1, 2, 3; with no focus (-1) it visits 0
        // to 4.
        const int i = (focused + n + count) % count;
        const WString name = itemText(i, shell::itemText::NameWithExtension);
        if (!name.empty() && fold(name.front()) == fold(c)) {
            m_focus = i;
            selectOnly(i);
            callControl(lv::msg::EnsureVisible, static_cast<ui::WParam>(i), 0);
            return;
        }
    }
}

}  // namespace zavro::core
