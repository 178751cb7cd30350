/*
 * One menu is an ordered item list; a popup item holds its sub-menu's handle instead of an id.
 */
#pragma once

#include <vector>

#include "platform/ui/Menu.h"

namespace zavro::ui::detail {

struct MenuItem {
    std::uint32_t flags = 0;
    std::uint32_t id = 0;
    WString text;
    MenuHandle popup = kNoMenu;
    std::uintptr_t data = 0;
};

struct MenuData {
    std::vector<MenuItem> items;
};

MenuData* menuData(MenuHandle menu) noexcept;

}  // namespace zavro::ui::detail
