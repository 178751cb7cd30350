/*
 * Keeps menus in one process-wide table that maps handle numbers to owned MenuData, each an
 * ordered vector of items. Every call turns a handle into its MenuData through detail::menuData
 * and fails softly (false, -1, kNoMenu or an empty string) when the handle is unknown. Items are
 * found either by position within the given menu (mf::ByPosition) or by command id, searched
 * depth-first through popup sub-menus, so a command-id call can change an item several levels
 * down. A popup item holds its sub-menu's handle: destroyMenu and deleteMenu destroy sub-menus
 * with it, removeMenu leaves them alive. Templates become menus by recursive createMenu and
 * appendMenu calls.
 */
#include "platform/ui/Menu.h"

#include <memory>
#include <unordered_map>

#include "MenuData.h"

namespace zavro::ui {

using detail::MenuData;
using detail::MenuItem;

namespace {

// The map owns each MenuData; next is the handle the next createMenu returns, and it is only ever
// incremented, so a destroyed handle does not come back naming a newer menu.
struct MenuTable {
    std::unordered_map<std::uintptr_t, std::unique_ptr<MenuData>> menus;
    std::uintptr_t next = 0x20000;
};

// A function-local static, so the one table is built on first use.
MenuTable& table() {
    static MenuTable menus;
    return menus;
}

// The item a command id names (searched through sub-menus) or a position names.
MenuItem* findItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags,
                   MenuData** owner = nullptr, std::size_t* index = nullptr) {
    MenuData* data = detail::menuData(menu);
    if (!data)
        return nullptr;
    // By position the index is checked against this menu alone, with no descent into sub-menus; in
    // a menu of three items, position 3 gives null.
    if (flags & mf::ByPosition) {
        if (item >= data->items.size())
            return nullptr;
        if (owner)
            *owner = data;
        if (index)
            *index = item;
        return &data->items[item];
    }
    // By command the search is depth-first in item order and the first match wins. Owner and index
    // are passed down, so they end up naming the sub-menu that holds the item, which is where
    // insertMenu and removeMenu edit.
    for (std::size_t i = 0; i < data->items.size(); ++i) {
        MenuItem& candidate = data->items[i];
        // Popup items never match an id themselves; they are only searched.
        if (!(candidate.flags & mf::Popup) && candidate.id == item) {
            if (owner)
                *owner = data;
            if (index)
                *index = i;
            return &candidate;
        }
        if (candidate.flags & mf::Popup) {
            if (MenuItem* found = findItem(candidate.popup, item, flags, owner, index))
                return found;
        }
    }
    return nullptr;
}

// ByPosition only says how the call addressed an item, so it is not kept in the item's flags.
// idOrPopup becomes the sub-menu handle for a popup, otherwise a 32-bit command id.
MenuItem makeItem(std::uint32_t flags, std::uintptr_t idOrPopup, WStringView text) {
    MenuItem item;
    item.flags = flags & ~mf::ByPosition;
    item.text = WString(text);
    if (flags & mf::Popup)
        item.popup = static_cast<MenuHandle>(idOrPopup);
    else
        item.id = static_cast<std::uint32_t>(idOrPopup);
    return item;
}

}  // namespace

namespace detail {

// Null for any handle that createMenu never returned or that destroyMenu has removed.
MenuData* menuData(MenuHandle menu) noexcept {
    const auto it = table().menus.find(static_cast<std::uintptr_t>(menu));
    return it == table().menus.end() ? nullptr : it->second.get();
}

}  // namespace detail

MenuHandle createMenu() noexcept {
    auto& t = table();
    const std::uintptr_t handle = t.next++;
    t.menus[handle] = std::make_unique<MenuData>();
    return static_cast<MenuHandle>(handle);
}

MenuHandle createPopupMenu() noexcept {
    return createMenu();
}

// The entry leaves the map before the popups are destroyed, so a recursive call that reaches this
// handle again finds nothing and returns false instead of destroying it twice.
bool destroyMenu(MenuHandle menu) noexcept {
    auto& t = table();
    const auto it = t.menus.find(static_cast<std::uintptr_t>(menu));
    if (it == t.menus.end())
        return false;
    std::unique_ptr<MenuData> data = std::move(it->second);
    t.menus.erase(it);
    for (const MenuItem& item : data->items) {
        if (item.flags & mf::Popup)
            destroyMenu(item.popup);
    }
    return true;
}

bool isMenu(MenuHandle menu) noexcept {
    return detail::menuData(menu) != nullptr;
}

bool appendMenu(MenuHandle menu, std::uint32_t flags, std::uintptr_t idOrPopup,
                WStringView text) noexcept {
    MenuData* data = detail::menuData(menu);
    if (!data)
        return false;
    data->items.push_back(makeItem(flags, idOrPopup, text));
    return true;
}

// The new item goes before the found one, in the menu that holds it; inserting at position 1 into
// [A, B, C] gives [A, new, B, C].
bool insertMenu(MenuHandle menu, std::uint32_t item, std::uint32_t flags, std::uintptr_t idOrPopup,
                WStringView text) noexcept {
    MenuData* owner = nullptr;
    std::size_t index = 0;
    if (!findItem(menu, item, flags, &owner, &index)) {
        // Past the end (or an unknown command): appended, as the platform does.
        return appendMenu(menu, flags, idOrPopup, text);
    }
    owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index),
                        makeItem(flags, idOrPopup, text));
    return true;
}

// Only the item is erased; a popup's sub-menu stays alive and its handle stays valid.
bool removeMenu(MenuHandle menu, std::uint32_t item, std::uint32_t flags) noexcept {
    MenuData* owner = nullptr;
    std::size_t index = 0;
    if (!findItem(menu, item, flags, &owner, &index))
        return false;
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool deleteMenu(MenuHandle menu, std::uint32_t item, std::uint32_t flags) noexcept {
    const MenuItem* found = findItem(menu, item, flags);
    if (!found)
        return false;
    // The popup handle is read before removeMenu erases the item that holds it.
    const MenuHandle popup = (found->flags & mf::Popup) ? found->popup : kNoMenu;
    removeMenu(menu, item, flags);
    if (popup != kNoMenu)
        destroyMenu(popup);
    return true;
}

// Returns the previous Checked bit (0 or the bit itself), or -1 when no item is found. RadioCheck
// is cleared too, so an item checked here shows a plain check.
int checkMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags) noexcept {
    MenuItem* found = findItem(menu, item, flags);
    if (!found)
        return -1;
    const int previous = static_cast<int>(found->flags & mf::Checked);
    found->flags = (found->flags & ~(mf::Checked | mf::RadioCheck)) | (flags & mf::Checked);
    return previous;
}

int enableMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags) noexcept {
    MenuItem* found = findItem(menu, item, flags);
    if (!found)
        return -1;
    const int previous = static_cast<int>(found->flags & (mf::Grayed | mf::Disabled));
    // Only the Grayed and Disabled bits of flags are copied in; the item's other bits stay as they
    // were.
    found->flags =
        (found->flags & ~(mf::Grayed | mf::Disabled)) | (flags & (mf::Grayed | mf::Disabled));
    return previous;
}

// Both ends must be found, and in the same menu. The range is inclusive in either order: from 4
// and to 2 cover items 2, 3 and 4. Every item in it is cleared, and the chosen one gets Checked
// and RadioCheck. By position, check is compared with the index; otherwise with the item's id.
// When check matches none, the whole range ends up unchecked.
bool checkMenuRadioItem(MenuHandle menu, std::uint32_t first, std::uint32_t last,
                        std::uint32_t check, std::uint32_t flags) noexcept {
    MenuData* owner = nullptr;
    std::size_t from = 0;
    std::size_t to = 0;
    if (!findItem(menu, first, flags, &owner, &from))
        return false;
    MenuData* lastOwner = nullptr;
    if (!findItem(menu, last, flags, &lastOwner, &to) || lastOwner != owner)
        return false;
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i) {
        MenuItem& item = owner->items[i];
        const bool chosen = (flags & mf::ByPosition) ? i == check : item.id == check;
        item.flags &= ~(mf::Checked | mf::RadioCheck);
        if (chosen)
            item.flags |= mf::Checked | mf::RadioCheck;
    }
    return true;
}

bool setMenuItemText(MenuHandle menu, std::uint32_t item, std::uint32_t flags,
                     WStringView text) noexcept {
    MenuItem* found = findItem(menu, item, flags);
    if (!found)
        return false;
    found->text = WString(text);
    return true;
}

bool setMenuItemData(MenuHandle menu, std::uint32_t item, std::uint32_t flags,
                     std::uintptr_t data) noexcept {
    MenuItem* found = findItem(menu, item, flags);
    if (!found)
        return false;
    found->data = data;
    return true;
}

int menuItemCount(MenuHandle menu) noexcept {
    const MenuData* data = detail::menuData(menu);
    return data ? static_cast<int>(data->items.size()) : -1;
}

int menuItemId(MenuHandle menu, int position) noexcept {
    const MenuData* data = detail::menuData(menu);
    if (!data || position < 0 || static_cast<std::size_t>(position) >= data->items.size())
        return -1;
    const MenuItem& item = data->items[static_cast<std::size_t>(position)];
    // A popup gives -1, the same as an out-of-range position.
    return (item.flags & mf::Popup) ? -1 : static_cast<int>(item.id);
}

// Scans only this menu's own items, unlike a command-id lookup through findItem, which also
// searches sub-menus.
int menuItemPosition(MenuHandle menu, std::uint32_t id) noexcept {
    const int count = menuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (menuItemId(menu, position) == static_cast<int>(id))
            return position;
    }
    return -1;
}

MenuHandle subMenu(MenuHandle menu, int position) noexcept {
    const MenuData* data = detail::menuData(menu);
    if (!data || position < 0 || static_cast<std::size_t>(position) >= data->items.size())
        return kNoMenu;
    const MenuItem& item = data->items[static_cast<std::size_t>(position)];
    return (item.flags & mf::Popup) ? item.popup : kNoMenu;
}

int menuState(MenuHandle menu, std::uint32_t item, std::uint32_t flags) noexcept {
    const MenuItem* found = findItem(menu, item, flags);
    // The item's whole flags word, not only its state bits.
    return found ? static_cast<int>(found->flags) : -1;
}

WString menuItemText(MenuHandle menu, std::uint32_t item, std::uint32_t flags) {
    const MenuItem* found = findItem(menu, item, flags);
    // A missing item and an item with empty text both give an empty string.
    return found ? found->text : WString();
}

// Depth-first: each sub-menu is built first and its handle passed as idOrPopup.
MenuHandle menuFromTemplate(std::span<const MenuTemplateItem> items) noexcept {
    const MenuHandle menu = createMenu();
    for (const auto& item : items) {
        if (item.flags & mf::Popup)
            appendMenu(menu, item.flags, static_cast<std::uintptr_t>(menuFromTemplate(item.items)),
                       item.text);
        else
            appendMenu(menu, item.flags, item.id, item.text);
    }
    return menu;
}

// kNoMenu when the module has no such menu resource or its bytes do not decode.
MenuHandle loadMenu(const res::ResourceModule& module, std::uint32_t id) noexcept {
    const auto bytes = module.find(res::ResourceType::Menu, id);
    if (!bytes)
        return kNoMenu;
    const auto items = decodeMenuTemplate(*bytes);
    return items ? menuFromTemplate(*items) : kNoMenu;
}

}  // namespace zavro::ui
