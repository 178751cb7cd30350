/*
 * Runs the list view's window procedure and the few ListViewControl members it uses directly. On
 * create it builds a ListViewState with a header child and attaches it to the window. Every later
 * message finds that state and wraps it in a ListViewControl that lives for that one message. Font
 * messages are handled first, then window messages, then list view messages, most of which are
 * passed on to ListViewControl methods; all column messages go to columnMessage as one group.
 * Messages that arrive before the state exists, and messages no case handles, go to the default
 * procedure.
 */
#include "platform/ui/ListView.h"

#include <algorithm>

#include "ControlSupport.h"
#include "ListViewControl.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Header.h"
#include "platform/ui/Screen.h"

// The list view's window procedure: messages go to the parts that handle them.
namespace zavro::ui::detail {

// The style is read once, here, so a control made for one message works with the style as it stood
// when that message arrived.
ListViewControl::ListViewControl(WindowHandle w, ListViewState& state)
    : window(w), s(state), style(static_cast<std::uint32_t>(getWindowLong(window, wl::Style))) {}

// With owner data the parent keeps the items and only the count given by SetItemCount is stored;
// otherwise the count is the size of the stored vector.
int ListViewControl::count() const noexcept {
    return ownerData() ? s.ownerCount : static_cast<int>(s.items.size());
}

// A slot past the three image-list slots gives an empty ImageList instead of reading past the
// array.
ImageList ListViewControl::imageList(WParam which) const {
    return which < s.lists.size() ? ImageList::fromHandle(s.lists[which]) : ImageList();
}

LResult ListViewControl::notify(NotifyHeader& header, std::uint32_t code) const {
    return sendNotify(window, code, header);
}

// Clears the rows of the last cache hint, because after a layout change they may no longer be the
// rows on screen, and redraws the whole client area with erasing.
void ListViewControl::relayout() {
    clampScroll();
    layoutHeader();
    s.hintFrom = s.hintTo = -1;
    invalidateRect(window, nullptr, true);
}

namespace {

LResult listViewProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    if (message == msg::Create) {
        // The state is built before the header, so if header creation fails, returning from Create
        // frees the unique_ptr because it was never attached.
        auto state = std::make_unique<ListViewState>();
        const auto* create = fromLParam<const CreateRecord>(lParam);
        // A missing create record counts as style 0, which is not Report, so the header is then
        // made hidden.
        const std::uint32_t listStyle = create ? create->style : 0;
        // The header shows only in report view without NoColumnHeader; for example, Report with
        // NoColumnHeader makes a hidden header that column messages can still use.
        const bool shown = (listStyle & lv::style::TypeMask) == lv::style::Report &&
                           !(listStyle & lv::style::NoColumnHeader);
        state->header =
            createWindow({header::kClassName,
                          u"",
                          style::Child | (shown ? style::Visible : 0u) |
                              ((listStyle & lv::style::NoSortHeader) ? 0u : header::style::Buttons),
                          0,
                          {},
                          w,
                          0});
        // Returning -1 from Create makes the window creation fail.
        if (state->header == kNoWindow)
            return -1;
        // The reference is taken before the move, because the unique_ptr is empty afterwards while
        // the object it held stays in place.
        ListViewState& made = *state;
        setWindowState(w, std::move(state));
        ListViewControl(w, made).layoutHeader();
        return 0;
    }
    // Messages sent before Create has attached the state find no state and go to the default
    // procedure.
    auto* state = stateOf<ListViewState>(w);
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    ListViewControl c(w, *state);
    ListViewState& s = *state;
    LResult result = 0;
    if (handleFontMessage(s.font, w, message, wParam, lParam, result)) {
        // A new font also goes to the header, and the list relays out because sizes measured with
        // the font may change.
        if (message == msg::SetFont) {
            sendMessage(s.header, msg::SetFont, wParam, lParam);
            c.relayout();
        }
        return result;
    }
    // wParam is read as a signed int, so -1 passed in wParam stays -1; SetItemState uses -1 to
    // mean every item.
    const auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
        case msg::Destroy:
            // The edit box goes with the list, unannounced: there is no list to rename in.
            s.labelEdit.drop();
            // The label-edit timer is stopped so it cannot fire for a window that is going away.
            LabelEdit::stopTimer(w);
            return 0;
        case msg::Paint:
            c.paint();
            return 0;
        case msg::EraseBackground:
            // Paint covers the background itself, so erasing is reported as done without drawing
            // anything.
            return 1;
        case msg::Size:
        case msg::StyleChanged:
            c.relayout();
            if (message == msg::StyleChanged)
                c.updateHeaderStyle();
            return 0;
        case msg::GetDialogCode:
            // Arrow keys and characters are asked for so that keyboard moves and type-to-find
            // reach keyDown and character.
            return dlgc::WantArrows | dlgc::WantChars;
        case msg::SetFocus:
        case msg::KillFocus: {
            invalidateRect(w, nullptr, false);
            NotifyHeader focus{};
            c.notify(focus, message == msg::SetFocus ? nm::SetFocus : nm::KillFocus);
            return 0;
        }
        case msg::LButtonDown:
        case msg::LButtonDoubleClick:
            c.penDown(pointFromLParam(lParam), message == msg::LButtonDoubleClick);
            return 0;
        case msg::MouseMove:
            c.penMove(pointFromLParam(lParam), (wParam & mk::LButton) != 0);
            return 0;
        case msg::LButtonUp:
            c.penUp(pointFromLParam(lParam));
            return 0;
        case msg::CaptureChanged:
            // When another window has taken the capture, any pen gesture and thumb drag end, so a
            // later move or release is not treated as continuing them.
            if (getCapture() != w) {
                s.gesture = PenGesture::None;
                s.thumb.active = false;
            }
            return 0;
        case msg::KeyDown:
            c.keyDown(static_cast<std::uint32_t>(wParam));
            return 0;
        case msg::Char:
            c.character(static_cast<char16_t>(wParam));
            return 0;
        case msg::Timer:
            // The label-edit timer fires once: it is stopped, then the item the pen pressed is
            // edited.
            if (LabelEdit::isTimer(wParam)) {
                LabelEdit::stopTimer(w);
                c.editLabel(s.penItem);
            }
            return 0;
        case msg::VScroll:
        case msg::HScroll:
            // The scroll position comes from the high word read as signed 16 bits.
            c.scrollMessage(message == msg::VScroll, loWord(wParam),
                            static_cast<std::int16_t>(hiWord(wParam)));
            return 0;
        case msg::Notify: {
            auto* header = fromLParam<NotifyHeader>(lParam);
            // Only notifications from the list's own header are handled; any others return 0.
            if (header && header->from == s.header)
                return c.headerNotify(header);
            return 0;
        }
        case msg::Command:
            return 0;
        case lv::msg::GetItemCount:
            return c.count();
        case lv::msg::SetItemCount:
            // Here index is the new count and lParam carries the flags.
            c.setItemCount(index, lParam);
            return 1;
        case lv::msg::InsertItem: {
            const auto* item = fromLParam<const lv::Item>(lParam);
            return item ? c.insertItem(*item) : -1;
        }
        case lv::msg::DeleteItem:
            return c.deleteItem(index) ? 1 : 0;
        case lv::msg::DeleteAllItems:
            c.deleteAllItems();
            return 1;
        case lv::msg::GetItem:
            return c.getItem(fromLParam<lv::Item>(lParam));
        case lv::msg::SetItem:
            return c.setItem(fromLParam<const lv::Item>(lParam));
        case lv::msg::GetItemText:
            return c.getItemText(index, fromLParam<lv::Item>(lParam));
        case lv::msg::SetItemText: {
            const auto* item = fromLParam<const lv::Item>(lParam);
            // Owner-data texts live with the parent, so setting one is refused.
            if (!item || !c.valid(index) || c.ownerData())
                return 0;
            c.setItemText(index, item->subItem, item->text);
            return 1;
        }
        case lv::msg::GetItemState:
            return c.valid(index) ? c.itemState(index, static_cast<std::uint32_t>(lParam)) : 0;
        case lv::msg::SetItemState: {
            const auto* item = fromLParam<const lv::Item>(lParam);
            if (!item)
                return 0;
            // With index -1 every item changes and the result is always 1, even though single
            // changes can be refused.
            if (index == -1)
                c.changeAllStates(item->state, item->stateMask);
            else if (!c.valid(index) || !c.changeState(index, item->state, item->stateMask))
                return 0;
            return 1;
        }
        case lv::msg::GetNextItem:
            return c.nextItem(index, static_cast<std::uint32_t>(lParam));
        case lv::msg::GetSelectedCount:
            return static_cast<LResult>(s.selected.count());
        case lv::msg::GetSelectionMark:
            return s.mark;
        case lv::msg::SetSelectionMark:
            // Returns the previous anchor.
            return std::exchange(s.mark, static_cast<int>(lParam));
        case lv::msg::GetItemRect:
        // Before the call, rect->left carries the part to measure, and for GetSubItemRect
        // rect->top carries the column index.
        case lv::msg::GetSubItemRect: {
            auto* rect = fromLParam<Rect>(lParam);
            if (!rect || !c.valid(index))
                return 0;
            const Geometry g = c.geometry();
            if (message == lv::msg::GetItemRect) {
                *rect = c.itemRect(g, index, rect->left);
                return 1;
            }
            // The column is looked up among the laid-out columns by header index, so an index with
            // no laid-out column gives 0.
            const auto place =
                std::find_if(g.columns.begin(), g.columns.end(),
                             [&](const ColumnPlace& p) { return p.index == rect->top; });
            if (place == g.columns.end())
                return 0;
            *rect = c.subItemRect(g, index, *place, rect->left);
            return 1;
        }
        case lv::msg::HitTest:
        case lv::msg::SubItemHitTest: {
            auto* info = fromLParam<lv::HitTestInfo>(lParam);
            if (!info)
                return -1;
            *info = c.hitTest(info->point);
            // hitTest fills the whole record, and the item it found is returned.
            return info->item;
        }
        case lv::msg::EnsureVisible:
            c.ensureVisible(index, lParam != 0);
            // ensureVisible is called even for an invalid index; the result only reports whether
            // the index was valid.
            return c.valid(index) ? 1 : 0;
        case lv::msg::Scroll: {
            const Geometry g = c.geometry();
            const int dx = static_cast<int>(static_cast<std::intptr_t>(wParam));
            const int dy = static_cast<int>(lParam);
            // Pixels become whole lines by integer division: dy 50 with 20-pixel cells scrolls 2
            // lines and the remainder is lost. In the list view only dx counts, turned into
            // columns by the cell width.
            if (g.vertical) {
                c.scrollLines(dy / g.cell.cy);
                c.scrollPixelsX(dx);
            } else {
                c.scrollLines(dx / g.cell.cx);
            }
            return 1;
        }
        case lv::msg::RedrawItems:
            invalidateRect(w, nullptr, true);
            return 1;
        case lv::msg::Update:
            c.invalidateItem(index);
            return 1;
        case lv::msg::GetTopIndex:
            return static_cast<LResult>(s.topLine) * c.geometry().perLine;
        case lv::msg::GetCountPerPage:
            return c.pageItems(c.geometry());
        case lv::msg::GetEditControl:
            return static_cast<LResult>(s.labelEdit.box());
        case lv::msg::EditLabel:
            return static_cast<LResult>(c.editLabel(index));
        case lv::msg::InsertColumn:
        case lv::msg::DeleteColumn:
        case lv::msg::GetColumn:
        case lv::msg::SetColumn:
        case lv::msg::GetColumnWidth:
        case lv::msg::SetColumnWidth:
        case lv::msg::GetHeader:
        case lv::msg::SetColumnOrderArray:
        case lv::msg::GetColumnOrderArray:
            return c.columnMessage(message, wParam, lParam);
        case lv::msg::SetExtendedStyle: {
            // wParam 0 means every bit. Example: old 0101, mask 0011, lParam 0010 gives 0100 |
            // 0010 = 0110, and 0101 is returned.
            const std::uint32_t mask = wParam ? static_cast<std::uint32_t>(wParam) : ~0u;
            const std::uint32_t old = s.extended;
            s.extended = (old & ~mask) | (static_cast<std::uint32_t>(lParam) & mask);
            c.updateHeaderStyle();
            invalidateRect(w, nullptr, true);
            return old;
        }
        case lv::msg::GetExtendedStyle:
            return s.extended;
        case lv::msg::SetImageList: {
            // Only the three slots can be set; a larger wParam is refused.
            if (wParam >= s.lists.size())
                return 0;
            const auto handle = static_cast<ImageListHandle>(lParam);
            // Without ShareImageLists the new list goes into keptLists, which the state names as
            // the lists the control owns; with it, the slot's kept wrapper is emptied.
            s.keptLists[wParam] = (c.style & lv::style::ShareImageLists)
                                      ? ImageList()
                                      : ImageList::fromHandle(handle);
            const ImageListHandle old = std::exchange(s.lists[wParam], handle);
            c.relayout();
            return static_cast<LResult>(old);
        }
        case lv::msg::GetImageList:
            // A stored handle is returned only while its wrapper is valid.
            return wParam < s.lists.size() && c.imageList(wParam).valid()
                       ? static_cast<LResult>(s.lists[wParam])
                       : 0;
        case lv::msg::GetCallbackMask:
            return s.callbackMask;
        case lv::msg::SetCallbackMask:
            s.callbackMask = static_cast<std::uint32_t>(wParam);
            return 1;
        case lv::msg::GetBkColor:
            // While no colour has been set, the system window colour is reported.
            return s.background.value_or(sysColor(color::Window));
        case lv::msg::SetBkColor:
            s.background = static_cast<Color>(lParam);
            invalidateRect(w, nullptr, true);
            return 1;
        case lv::msg::GetTextColor:
            return s.textColor.value_or(sysColor(color::WindowText));
        case lv::msg::SetTextColor:
            s.textColor = static_cast<Color>(lParam);
            invalidateRect(w, nullptr, true);
            return 1;
        case lv::msg::FindItem: {
            const auto* find = fromLParam<const lv::FindInfo>(lParam);
            return find ? c.findItem(index, *find) : -1;
        }
        case lv::msg::GetStringWidth: {
            const auto* text = fromLParam<const char16_t>(lParam);
            if (!text)
                return 0;
            // The text is measured with the list's own font, as items are drawn.
            DeviceContext dc = DeviceContext::forWindow(w);
            dc.selectFont(s.font);
            return dc.textExtent(text).cx;
        }
        case lv::msg::SortItems:
            // wParam is the caller's data passed on to the comparison, and lParam is the
            // comparison function.
            return c.sortItems(static_cast<LParam>(wParam),
                               reinterpret_cast<lv::CompareFunction>(lParam));
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

WindowProc listViewWindowProc() {
    return listViewProc;
}

}  // namespace zavro::ui::detail
