/*
 * Runs in-place label editing through s.labelEdit: editLabel asks the parent, then opens a box
 * over the label, and endLabelEdit closes it and reports the text. s.editItem names the edited
 * item while the box is open and is -1 otherwise.
 */
#include "ListViewControl.h"
#include "platform/ui/Screen.h"

// Label editing: an edit box over the item's label. Return or a lost focus ends it with the new
// text, Escape without; the parent decides on both ends (lvn::BeginLabelEdit, lvn::EndLabelEdit).
namespace zavro::ui::detail {

WindowHandle ListViewControl::editLabel(int index) {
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
    // A nonzero answer to lvn::BeginLabelEdit cancels the edit; the parent receives a copy of the
    // current text.
    if (notify(begin.header, lv::lvn::BeginLabelEdit) != 0)
        return kNoWindow;
    ensureVisible(index, false);
    const Geometry g = geometry();
    Rect place = itemRect(g, index, lv::lvir::Label).intersect(g.area);
    // In icon view the box is cut down to one text line plus scaled(6).
    if (view() == lv::style::Icon)
        place.bottom = std::min(place.bottom, place.top + s.font.metrics().height + scaled(6));
    s.editItem = index;
    const WindowHandle box =
        s.labelEdit.open(window, place, text, s.font, labelEditBoxProc<ListViewState, ListViewControl>);
    if (box == kNoWindow)
        s.editItem = -1;
    return box;
}

void ListViewControl::endLabelEdit(bool keep) {
    LabelEdit::Ended ended = s.labelEdit.end();
    if (ended.box == kNoWindow)
        return;
    // s.editItem is cleared before the parent hears of the end, so an edit opened from the
    // notification is not mistaken for this one.
    const int index = std::exchange(s.editItem, -1);
    LabelEdit::close(window, ended);
    WString& text = ended.text;
    if (!valid(index))
        return;
    lv::DispInfo end{};
    end.item.mask = lv::lvif::Text | lv::lvif::Param;
    end.item.item = index;
    // A discarded edit sends null text.
    end.item.text = keep ? text.data() : nullptr;
    end.item.textMax = static_cast<int>(text.size()) + 1;
    if (!ownerData())
        end.item.lParam = s.items[static_cast<std::size_t>(index)].lParam;
    const bool accepted = notify(end.header, lv::lvn::EndLabelEdit) != 0;
    // The text is stored only when it is kept, the parent accepted it, and the item holds its own
    // text rather than a callback.
    if (keep && accepted && !ownerData() &&
        !s.items[static_cast<std::size_t>(index)].textCallback)
        setItemText(index, 0, text.c_str());
    invalidateItem(index);
}

}  // namespace zavro::ui::detail
