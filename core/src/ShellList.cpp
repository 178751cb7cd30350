/*
 * Keeps the rows of an owner-data list view as owned Pidl items and answers the control's requests
 * from them. Create builds the control and Attach subclasses it, storing this object in the
 * window's user data so that windowProc routes the window's messages back here. Fill empties the
 * rows, keeps a full-path copy of the folder, collects its children, sets the control's count and
 * sorts. The folder copy's name doubles as a path buffer for resolveIcons, with m_pathEnd marking
 * where the folder path stops. Ownership of the object ends in Destroy.
 */
#include "ShellList.h"

#include <algorithm>

#include "FileItemText.h"
#include "core/CollectItems.h"
#include "core/CoreExports.h"
#include "core/ImageLists.h"
#include "platform/ui/Window.h"

namespace zavro::core {

namespace lv = ui::listview;

namespace {

// A folder path's room in a full-path item's name.
constexpr std::size_t kPathRoom = 2048;

}  // namespace

// Any index outside the rows, including the -1 used for "no focus", gives null; the item stays
// owned by m_items.
Pidl* ShellList::GetItem(int index) noexcept {
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)].get();
}

ZWindowHandle ShellList::Create(std::uint32_t style, const ui::Rect* rect, ZWindowHandle parent,
                                int id) noexcept {
    // A null rect makes the list fill the parent's client area.
    const ui::Rect area = rect ? *rect : ui::clientRect(parent);
    const ui::WindowHandle list =
        ui::createWindow({.className = lv::kClassName,
                          .text = {},
                          .style = style | ui::style::Child | lv::style::OwnerData,
                          .exStyle = 0,
                          .rect = area,
                          .parent = parent,
                          .id = id});
    return Attach(list);
}

ZWindowHandle ShellList::Attach(ZWindowHandle list) noexcept {
    // A handle that is not a window leaves the object unchanged.
    if (!ui::isWindow(list))
        return ui::kNoWindow;
    m_window = list;
    m_parent = ui::getParent(list);
    m_id = static_cast<int>(ui::getWindowLong(list, ui::wl::Id));
    // The pointer is stored before the subclass so that windowProc finds the object from the first
    // message routed to it.
    ui::setWindowLong(list, ui::wl::UserData, reinterpret_cast<std::intptr_t>(this));
    // The original procedure is kept for callControl. A plain sendMessage to the window would
    // re-enter windowProc and loop through handle's default case.
    m_controlProc = ui::subclassWindow(list, &windowProc);
    return list;
}

int ShellList::InsertColumn(int position, std::uint32_t textType, int alignment, int width,
                            const char16_t* title) noexcept {
    WString text(title ? title : u"");
    lv::Column column;
    column.mask = lv::lvcf::Format | lv::lvcf::Width | lv::lvcf::Text;
    column.format = alignment;
    column.width = width;
    column.text = text.data();
    const auto index = callControl(lv::msg::InsertColumn, static_cast<ui::WParam>(position),
                                   reinterpret_cast<ui::LParam>(&column));
    // Only positions 0 to 15 record a text type; a column placed elsewhere still gets inserted but
    // has no type here.
    if (position >= 0 && static_cast<std::size_t>(position) < m_columnTypes.size())
        m_columnTypes[static_cast<std::size_t>(position)] = textType;
    // Every insert resets the sort type to column 0's type. For example, inserting column 2 leaves
    // sorting on column 0.
    m_sortType = m_columnTypes[0];
    return static_cast<int>(index);
}

int ShellList::Fill(Pidl* folder, std::uint32_t flags, std::uint32_t sortType, void* filter,
                    void* filterData) noexcept {
    if (m_window == ui::kNoWindow)
        return 0;
    const ui::WaitCursor wait;
    // With Append the old rows stay and the new ones follow them.
    if (!(flags & shelllist::fill::Append))
        clearItems();
    // The old folder copy is dropped even when appending, so icons are later resolved against the
    // new folder only.
    m_folderItem.reset();
    m_pathEnd = 0;
    Pidl* copy = nullptr;
    if (folder && folder->folder && folder->folder->MakeFullPathItem(folder, &copy) == 0 && copy) {
        m_folderItem.reset(copy);
        // Only a file-system item has the room for its children's names behind its own; other
        // namespaces lay their items out their own way.
        if (pidl::isFileSystem(*copy)) {
            char16_t* name = static_cast<FilePidl*>(copy)->name();
            // For example, a name of 7 characters without a trailing "\" gets one, and m_pathEnd
            // becomes 8. A root ending in "\" keeps its length.
            m_pathEnd = std::char_traits<char16_t>::length(name);
            if (m_pathEnd > 0 && name[m_pathEnd - 1] != u'\\' && m_pathEnd + 1 < kPathRoom) {
                name[m_pathEnd++] = u'\\';
                name[m_pathEnd] = u'\0';
            }
        }
        for (ItemPtr& item :
             collectItems(*copy, flags & ~shelllist::fill::ListBits, filter, filterData)) {
            append(item.release());
        }
    }
    const bool repaint = !(flags & shelllist::fill::NoRepaint);
    // The count is set before sorting. Without a repaint, setCount keeps the view from
    // invalidating and scrolling.
    setCount(repaint);
    if (!(flags & shelllist::fill::NoSort) && !m_items.empty()) {
        // Unless KeepDirection is given, a fill always sorts ascending.
        if (!(flags & shelllist::fill::KeepDirection))
            m_ascending = true;
        m_sortType = sortType;
        // No focus is kept: sortItems clears every row's state and scrolls to the first row.
        sortItems(false);
    }
    if (repaint)
        ui::updateWindow(m_window);
    return static_cast<int>(m_items.size());
}

int ShellList::SetImageLists(ui::ImageListHandle small, ui::ImageListHandle large,
                             bool shared) noexcept {
    if (m_window == ui::kNoWindow)
        return 0;
    const auto style = static_cast<std::uint32_t>(ui::getWindowLong(m_window, ui::wl::Style));
    // The style bit follows shared before the lists are handed over.
    ui::setWindowLong(
        m_window, ui::wl::Style,
        shared ? style | lv::style::ShareImageLists : style & ~lv::style::ShareImageLists);
    callControl(lv::msg::SetImageList, lv::lvsil::Small, static_cast<ui::LParam>(small));
    callControl(lv::msg::SetImageList, lv::lvsil::Normal, static_cast<ui::LParam>(large));
    // The result is 1 whenever a window exists.
    return 1;
}

void ShellList::Destroy() noexcept {
    // Destroying the window first runs handle's Destroy case, which frees the rows and clears
    // m_window.
    if (m_window != ui::kNoWindow)
        ui::destroyWindow(m_window);
    clearItems();
    // The object deletes itself here, so it must come from the heap, as ZShellGetListView makes
    // it, and must not be used after this call.
    std::unique_ptr<ShellList> self(this);
}

ui::LResult ShellList::callControl(std::uint32_t message, ui::WParam wParam, ui::LParam lParam) {
    // With no window, every message answers 0.
    if (m_window == ui::kNoWindow)
        return 0;
    return m_controlProc ? ui::callWindowProc(m_controlProc, m_window, message, wParam, lParam)
                         : ui::sendMessage(m_window, message, wParam, lParam);
}

void ShellList::append(Pidl* item) {
    m_items.emplace_back(item);
}

void ShellList::clearItems() {
    m_items.clear();
    // Row indices mean nothing once the rows are gone, so focus and anchor are reset.
    m_focus = -1;
    m_anchor = -1;
    if (m_window != ui::kNoWindow)
        callControl(lv::msg::SetItemCount, 0, 0);
}

void ShellList::setCount(bool invalidate) {
    callControl(lv::msg::SetItemCount, m_items.size(),
                invalidate ? 0 : lv::lvsicf::NoInvalidateAll | lv::lvsicf::NoScroll);
}

WString ShellList::itemText(int index, std::uint32_t type) const {
    // at() checks the index; the item has to exist.
    const Pidl* item = m_items.at(static_cast<std::size_t>(index)).get();
    if (!item->folder)
        return {};
    char16_t buffer[lv::kMaxText + 1] = {};
    // The folder fills buffer or returns its own text; a null result gives an empty string.
    const char16_t* text = item->folder->GetItemText(item, type, buffer, lv::kMaxText);
    return text ? WString(text) : WString();
}

void ShellList::resolveIcons(int from, int to) {
    // The range is clamped to the rows. For example, 10 rows and a hint of -3 to 50 resolve rows 0
    // to 9.
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(m_items.size()) - 1);
    for (int i = from; i <= to; ++i) {
        Pidl* item = m_items[static_cast<std::size_t>(i)].get();
        if (item->iconIndex != pidl::kNoIcon || !item->folder)
            continue;
        // Items that carry their own full path, and folders outside the file system, resolve
        // without the shared path.
        if ((item->kind & pidl::FullPath) || !m_folderItem ||
            !pidl::isFileSystem(*m_folderItem)) {
            item->folder->ResolveIcon(item, item);
            continue;
        }
        // The item's name goes after the folder's path in the folder item's spare room.
        const WString name = itemText(i, shell::itemText::StoredName);
        char16_t* path = static_cast<FilePidl*>(m_folderItem.get())->name();
        // A name that would not fit behind the folder path resolves with no path item.
        if (m_pathEnd + name.size() + 1 >= kPathRoom) {
            item->folder->ResolveIcon(item, nullptr);
            continue;
        }
        // For example, with m_pathEnd 8 and the name "a.txt", characters 8 to 12 are written and
        // the terminator goes at 13.
        std::copy(name.begin(), name.end(), path + m_pathEnd);
        path[m_pathEnd + name.size()] = u'\0';
        // The bit stays set on the folder copy after the loop.
        m_folderItem->kind |= pidl::FullPath;
        item->folder->ResolveIcon(item, m_folderItem.get());
        // Cutting the name back to the folder path lets the next row reuse the buffer.
        path[m_pathEnd] = u'\0';
    }
}

}  // namespace zavro::core

extern "C" int ZShellGetListView(ZShellListView** out) noexcept {
    if (!out)
        return 0;
    *out = std::make_unique<zavro::core::ShellList>().release();
    return 0;
}
