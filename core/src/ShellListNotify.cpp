// The list object's answers to its control: texts and icons of the rows in view, finding rows,
// label editing, sorting, and what the host is told.

#include <algorithm>

#include "ShellList.h"
#include "platform/text/Case.h"
#include "platform/ui/Window.h"

namespace zavro::core {

namespace lv = ui::listview;

void ShellList::sortBy(std::uint32_t type, bool toggle, bool keepFocus) {
    // The same type with toggle reverses the order; a new type, or no toggle, sorts ascending.
    m_ascending = type == m_sortType && toggle ? !m_ascending : true;
    m_sortType = type;
    sortItems(keepFocus);
}

void ShellList::sortItems(bool keepFocus) {
    if (m_items.empty())
        return;
    // The focused item's pointer is taken before sorting, so its new row can be found afterwards.
    const Pidl* focused = keepFocus && m_focus >= 0 ? GetItem(m_focus) : nullptr;
    // The first row's folder compares all rows; without one, the order stays but the states below
    // are still cleared.
    ZShellFolder* folder = m_items.front()->folder;
    const std::uint32_t column = m_sortType | (m_ascending ? shell::kAscending : 0);
    const bool ascending = m_ascending;
    if (folder) {
        // The stable sort keeps rows that compare equal in their old order; descending takes the
        // comparison's opposite sign.
        std::stable_sort(m_items.begin(), m_items.end(), [&](const ItemPtr& a, const ItemPtr& b) {
            const int order = folder->CompareItems(column, a.get(), b.get());
            return ascending ? order < 0 : order > 0;
        });
    }
    // The rows are the same ones in a new order: their states go.
    setState(-1, 0, lv::lvis::Selected | lv::lvis::Focused);
    m_focus = -1;
    if (focused) {
        // The focused item is still among the rows, since sorting moves the owning pointers but
        // not the items.
        const auto found = std::find_if(m_items.begin(), m_items.end(),
                                        [&](const ItemPtr& item) { return item.get() == focused; });
        m_focus = static_cast<int>(found - m_items.begin());
        setState(m_focus, lv::lvis::Selected | lv::lvis::Focused,
                 lv::lvis::Selected | lv::lvis::Focused);
        callControl(lv::msg::EnsureVisible, static_cast<ui::WParam>(m_focus), 0);
    } else {
        // Without a kept focus, the list scrolls to the first row.
        callControl(lv::msg::EnsureVisible, 0, 0);
    }
    // Owner-data rows are drawn from m_items, so the whole list repaints.
    ui::invalidateRect(m_window, nullptr, true);
}

int ShellList::OnNotify(int, ui::NotifyHeader* header, ui::LResult* result) noexcept {
    // Only this list's own notifications are handled. An unhandled code returns 0 and leaves
    // result alone.
    if (!header || header->from != m_window)
        return 0;
    ui::LResult answer = 0;
    switch (header->code) {
        case lv::lvn::GetDispInfo:
            onDispInfo(*reinterpret_cast<lv::DispInfo*>(header));
            break;
        case lv::lvn::OdCacheHint: {
            const auto& hint = *reinterpret_cast<const lv::CacheHint*>(header);
            // Icons of the rows about to be shown are resolved before their GetDispInfo requests
            // come.
            resolveIcons(hint.from, hint.to);
            break;
        }
        case lv::lvn::OdFindItem:
            answer = onFindItem(*reinterpret_cast<const lv::FindItemNotify*>(header));
            break;
        case lv::lvn::DeleteItem: {
            const int index = reinterpret_cast<const lv::ListNotify*>(header)->item;
            if (index >= 0 && static_cast<std::size_t>(index) < m_items.size()) {
                // The object drops its own item and refreshes the count.
                m_items.erase(m_items.begin() + index);
                setCount(true);
            }
            break;
        }
        case lv::lvn::BeginLabelEdit:
            // The answers are inverted: 0 lets the edit begin and 1 refuses it. For the end of an
            // edit, 1 accepts the new text.
            answer = onBeginLabelEdit(*reinterpret_cast<const lv::DispInfo*>(header)) ? 0 : 1;
            break;
        case lv::lvn::EndLabelEdit:
            answer = onEndLabelEdit(*reinterpret_cast<lv::DispInfo*>(header)) ? 1 : 0;
            break;
        case lv::lvn::ItemChanged:
            notifyParent(shelllist::notify::ItemChanged,
                         reinterpret_cast<const lv::ListNotify*>(header)->item);
            break;
        case lv::lvn::ColumnClick: {
            const int column = reinterpret_cast<const lv::ListNotify*>(header)->subItem;
            if (column >= 0 && static_cast<std::size_t>(column) < m_columnTypes.size())
                sortBy(m_columnTypes[static_cast<std::size_t>(column)], true, true);
            break;
        }
        default:
            return 0;
    }
    if (result)
        *result = answer;
    return 1;
}

void ShellList::onDispInfo(lv::DispInfo& info) {
    const Pidl* item = GetItem(info.item.item);
    if (!item)
        return;
    if ((info.item.mask & lv::lvif::Text) && info.item.text && info.item.textMax > 0) {
        // A negative sub item counts as column 0, and columns past 15 use type 0.
        const std::size_t column = static_cast<std::size_t>(std::max(info.item.subItem, 0));
        const std::uint32_t type = column < m_columnTypes.size() ? m_columnTypes[column] : 0;
        const WString text = itemText(info.item.item, type);
        // The text is cut to fit with its terminator. For example, textMax 4 and "Report" give
        // "Rep".
        const std::size_t n =
            std::min(text.size(), static_cast<std::size_t>(info.item.textMax - 1));
        std::copy_n(text.begin(), n, info.item.text);
        info.item.text[n] = u'\0';
    }
    // An unresolved icon leaves the image as the control set it.
    if ((info.item.mask & lv::lvif::Image) && item->iconIndex != pidl::kNoIcon)
        info.item.image = item->iconIndex;
}

int ShellList::onFindItem(const lv::FindItemNotify& find) const {
    const int count = static_cast<int>(m_items.size());
    for (int n = 0; n < count; ++n) {
        // The search wraps from start. For example, 4 rows and start 2 check 2, 3, 0, 1. With no
        // rows the loop never runs and the answer is -1.
        const int i = (std::max(find.start, 0) + n) % count;
        const Pidl* item = m_items[static_cast<std::size_t>(i)].get();
        // With the Param flag, the item pointer itself is matched; otherwise the full name,
        // ignoring case.
        if (find.find.flags & lv::lvfi::Param) {
            if (reinterpret_cast<const Pidl*>(find.find.lParam) == item)
                return i;
        } else if (find.find.text &&
                   text::equalsNoCase(itemText(i, shell::itemText::NameWithExtension),
                                      find.find.text)) {
            return i;
        }
    }
    return -1;
}

bool ShellList::onBeginLabelEdit(const lv::DispInfo& info) {
    const Pidl* item = GetItem(info.item.item);
    if (!item || !item->folder)
        return false;
    std::uint32_t mask = shell::can::Rename;
    // The folder is asked about this one item, and only its rename bit matters.
    item->folder->GetCapabilities(1, &item, &mask);
    if (!(mask & shell::can::Rename))
        return false;
    // While m_editing is set, pen downs and double taps are ignored.
    m_editing = true;
    callControl(lv::msg::EnsureVisible, static_cast<ui::WParam>(info.item.item), 0);
    return true;
}

bool ShellList::onEndLabelEdit(lv::DispInfo& info) {
    // The flag clears first, so every way out of this method ends the edit.
    m_editing = false;
    const int index = info.item.item;
    Pidl* item = GetItem(index);
    if (!item || !item->folder || !info.item.text)
        return false;
    WString name(info.item.text);
    // The column without extensions keeps the item's own.
    const std::size_t column = static_cast<std::size_t>(std::max(info.item.subItem, 0));
    if (column < m_columnTypes.size() && m_columnTypes[column] == shell::itemText::DisplayName) {
        const WString extension = itemText(index, shell::itemText::Extension);
        // For example, "report" typed in that column, with extension "txt", becomes "report.txt".
        if (!extension.empty())
            name += u"." + extension;
    }
    lv::DispInfo request;
    request.header = {m_window, static_cast<std::uintptr_t>(m_id), shelllist::notify::RenameItem};
    request.item = info.item;
    request.item.text = name.data();
    request.item.lParam = reinterpret_cast<ui::LParam>(item);
    // The parent does the rename; an answer of 0 refuses it and the control keeps the old label.
    if (ui::sendMessage(m_parent, ui::msg::Notify, static_cast<ui::WParam>(m_id),
                        reinterpret_cast<ui::LParam>(&request)) == 0) {
        return false;
    }
    // Another row of the new name in the same folder was replaced on disk: it goes. Rows of
    // other folders (search results) keep theirs.
    const WString folder = itemText(index, shell::itemText::ParentPath);
    // The loop runs backwards so erasing a row does not shift rows still to be checked. Each erase
    // before the renamed row moves its index down by one.
    for (int i = static_cast<int>(m_items.size()) - 1; i >= 0; --i) {
        if (i != index &&
            text::equalsNoCase(itemText(i, shell::itemText::NameWithExtension), name) &&
            text::equalsNoCase(itemText(i, shell::itemText::ParentPath), folder)) {
            m_items.erase(m_items.begin() + i);
            if (i < index)
                --info.item.item;
        }
    }
    const int renamed = info.item.item;
    Pidl* current = m_items[static_cast<std::size_t>(renamed)].release();
    Pidl* replaced = nullptr;
    // A failed call, or one with no new item, keeps the current item.
    if (current->folder->SetItemName(current, name.c_str(), nullptr, &replaced) != 0 || !replaced)
        replaced = current;
    m_items[static_cast<std::size_t>(renamed)].reset(replaced);
    // The icon is cleared and resolved again, since it may change with the name.
    replaced->iconIndex = pidl::kNoIcon;
    resolveIcons(renamed, renamed);
    // The count is refreshed, which also accounts for any erased rows, and the list repaints.
    setCount(true);
    return true;
}

ui::LResult ShellList::notifyParent(std::uint32_t code, int item) {
    lv::ListNotify record;
    record.header = {m_window, static_cast<std::uintptr_t>(m_id), code};
    record.item = item;
    // An index with no row, such as -1, sends a null item. The parent's answer is returned.
    record.lParam = reinterpret_cast<ui::LParam>(GetItem(item));
    return ui::sendMessage(m_parent, ui::msg::Notify, static_cast<ui::WParam>(m_id),
                           reinterpret_cast<ui::LParam>(&record));
}

}  // namespace zavro::core
