#include "ControlSupport.h"
#include "ListViewControl.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Screen.h"

// Label editing: an edit box over the item's label. Return or a lost focus ends it with the new
// text, Escape without; the parent decides on both ends (lvn::BeginLabelEdit, lvn::EndLabelEdit).
namespace zavro::ui::detail {

namespace {

LResult labelEditProc(WindowHandle edit, std::uint32_t message, WParam wParam,
                      LParam lParam) noexcept {
    const WindowHandle list = getParent(edit);
    auto* state = stateOf<ListViewState>(list);
    if (!state || !state->editProc)
        return defWindowProc(edit, message, wParam, lParam);
    const WindowProc editProc = state->editProc;
    if (state->edit != edit)
        return callWindowProc(editProc, edit, message, wParam, lParam);
    // A lost focus may come while the list itself goes.
    return inPlaceEditProc(edit, message, wParam, lParam, editProc, [&](bool keep) {
        if (isWindow(list) && state->edit == edit)
            ListView(list, *state).endLabelEdit(keep);
    });
}

}  // namespace

WindowHandle ListView::editLabel(int index) {
    if (s.edit != kNoWindow)
        endLabelEdit(true);
    if (!valid(index))
        return kNoWindow;
    const WString text = itemText(index, 0);
    WString offered = text;
    lv::DispInfo begin{};
    begin.item.mask = lv::lvif::Text | lv::lvif::Param | lv::lvif::State;
    begin.item.item = index;
    begin.item.text = offered.data();
    begin.item.textMax = static_cast<int>(offered.size()) + 1;
    begin.item.state = itemState(index, ~0u);
    if (!ownerData())
        begin.item.lParam = s.items[static_cast<std::size_t>(index)].lParam;
    if (notify(begin.header, lv::lvn::BeginLabelEdit) != 0)
        return kNoWindow;
    ensureVisible(index, false);
    const Geometry g = geometry();
    Rect place = itemRect(g, index, lv::lvir::Label).intersect(g.area);
    if (view() == lv::style::Icon)
        place.bottom = std::min(place.bottom, place.top + s.font.metrics().height + scaled(6));
    const WindowHandle edit = createWindow(
        {edit::kClassName, text,
         style::Child | style::Visible | style::Border | edit::style::AutoHScroll, 0, place, w, 0});
    if (edit == kNoWindow)
        return kNoWindow;
    sendMessage(edit, msg::SetFont, static_cast<WParam>(s.font.handle()), 0);
    s.edit = edit;
    s.editItem = index;
    s.editProc = subclassWindow(edit, labelEditProc);
    sendMessage(edit, edit::msg::SetSel, 0, -1);
    setFocus(edit);
    return edit;
}

void ListView::endLabelEdit(bool accept) {
    const WindowHandle edit = std::exchange(s.edit, kNoWindow);
    if (edit == kNoWindow)
        return;
    const int index = std::exchange(s.editItem, -1);
    WString text = getWindowText(edit);
    const bool hadFocus = getFocus() == edit;
    destroyWindow(edit);
    if (hadFocus)
        setFocus(w);
    if (!valid(index))
        return;
    lv::DispInfo end{};
    end.item.mask = lv::lvif::Text | lv::lvif::Param;
    end.item.item = index;
    end.item.text = accept ? text.data() : nullptr;
    end.item.textMax = static_cast<int>(text.size()) + 1;
    if (!ownerData())
        end.item.lParam = s.items[static_cast<std::size_t>(index)].lParam;
    const bool accepted = notify(end.header, lv::lvn::EndLabelEdit) != 0;
    if (accept && accepted && !ownerData() &&
        !s.items[static_cast<std::size_t>(index)].textCallback)
        setItemText(index, 0, text.c_str());
    invalidateItem(index);
}

}  // namespace zavro::ui::detail
