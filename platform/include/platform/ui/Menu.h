#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/Types.h"

// Menus: items with command ids, sub-menus, separators, check and radio marks, greyed and
// owner-drawn items; pop-up menus tracked at a point.
namespace zavro::ui {

enum class MenuHandle : std::uintptr_t {};
inline constexpr MenuHandle kNoMenu{};

namespace mf {
inline constexpr std::uint32_t String = 0x0000;
inline constexpr std::uint32_t Enabled = 0x0000;
inline constexpr std::uint32_t Unchecked = 0x0000;
inline constexpr std::uint32_t ByCommand = 0x0000;
inline constexpr std::uint32_t Grayed = 0x0001;
inline constexpr std::uint32_t Disabled = 0x0002;
inline constexpr std::uint32_t Checked = 0x0008;
inline constexpr std::uint32_t Popup = 0x0010;
inline constexpr std::uint32_t OwnerDraw = 0x0100;
inline constexpr std::uint32_t RadioCheck = 0x0200;
inline constexpr std::uint32_t ByPosition = 0x0400;
inline constexpr std::uint32_t Separator = 0x0800;
}  // namespace mf

namespace tpm {
inline constexpr std::uint32_t LeftAlign = 0x0000;
inline constexpr std::uint32_t CenterAlign = 0x0004;
inline constexpr std::uint32_t RightAlign = 0x0008;
inline constexpr std::uint32_t TopAlign = 0x0000;
inline constexpr std::uint32_t VCenterAlign = 0x0010;
inline constexpr std::uint32_t BottomAlign = 0x0020;
inline constexpr std::uint32_t NoNotify = 0x0080;
inline constexpr std::uint32_t ReturnCmd = 0x0100;
}  // namespace tpm

[[nodiscard]] MenuHandle createMenu() noexcept;
[[nodiscard]] MenuHandle createPopupMenu() noexcept;
// Destroys the menu and its sub-menus.
bool destroyMenu(MenuHandle menu) noexcept;
[[nodiscard]] bool isMenu(MenuHandle menu) noexcept;

// idOrPopup is the command id, or with mf::Popup the sub-menu (which the menu then owns).
bool appendMenu(MenuHandle menu, std::uint32_t flags, std::uintptr_t idOrPopup,
                WStringView text = {}) noexcept;
bool insertMenu(MenuHandle menu, std::uint32_t item, std::uint32_t flags, std::uintptr_t idOrPopup,
                WStringView text = {}) noexcept;
// Removes an item; deleteMenu also destroys its sub-menu.
bool deleteMenu(MenuHandle menu, std::uint32_t item, std::uint32_t flags) noexcept;
bool removeMenu(MenuHandle menu, std::uint32_t item, std::uint32_t flags) noexcept;
// Return the previous state (mf::Checked / mf::Grayed), or -1 when there is no such item.
int checkMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags) noexcept;
int enableMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags) noexcept;
// Radio-checks one item of the range (by command or position) and clears the others.
bool checkMenuRadioItem(MenuHandle menu, std::uint32_t first, std::uint32_t last,
                        std::uint32_t check, std::uint32_t flags) noexcept;
bool setMenuItemText(MenuHandle menu, std::uint32_t item, std::uint32_t flags,
                     WStringView text) noexcept;
// An item's data for owner drawing.
bool setMenuItemData(MenuHandle menu, std::uint32_t item, std::uint32_t flags,
                     std::uintptr_t data) noexcept;

[[nodiscard]] int menuItemCount(MenuHandle menu) noexcept;
[[nodiscard]] int menuItemId(MenuHandle menu, int position) noexcept;  // -1 for a sub-menu
// The position of the item with the command id in this menu (not its sub-menus), or -1.
[[nodiscard]] int menuItemPosition(MenuHandle menu, std::uint32_t id) noexcept;
[[nodiscard]] MenuHandle subMenu(MenuHandle menu, int position) noexcept;
// The item's flags (mf::), or -1 when there is no such item.
[[nodiscard]] int menuState(MenuHandle menu, std::uint32_t item, std::uint32_t flags) noexcept;
[[nodiscard]] WString menuItemText(MenuHandle menu, std::uint32_t item, std::uint32_t flags);

// Menu templates: what rc's MENU statement makes (type Menu). Binary form, little-endian:
// u16 count, then per item: u32 flags, u32 id, str text, and for mf::Popup the items of the
// sub-menu in the same form (str: u16 count of UTF-16 units, then the units).
struct MenuTemplateItem {
    std::uint32_t flags = 0;
    std::uint32_t id = 0;
    WString text;
    std::vector<MenuTemplateItem> items;
};
[[nodiscard]] std::vector<std::byte> encodeMenuTemplate(std::span<const MenuTemplateItem> items);
Result<std::vector<MenuTemplateItem>> decodeMenuTemplate(std::span<const std::byte> bytes);
[[nodiscard]] MenuHandle menuFromTemplate(std::span<const MenuTemplateItem> items) noexcept;
// A menu from the module's resources; kNoMenu when missing or broken.
[[nodiscard]] MenuHandle loadMenu(const res::ResourceModule& module, std::uint32_t id) noexcept;

// Shows the pop-up menu at a screen point and tracks the pen and keys until an item is chosen or
// the menu is dismissed. With tpm::ReturnCmd returns the chosen command (0 for none); otherwise
// posts msg::Command to the owner and returns whether an item was chosen. The owner gets
// msg::InitMenuPopup before each pop-up shows, and msg::MeasureItem/msg::DrawItem for
// owner-drawn items.
int trackPopupMenu(MenuHandle menu, std::uint32_t flags, Point screenPoint,
                   WindowHandle owner) noexcept;
// Ends the tracking of any pop-up menu (as a tap outside it does).
void endMenu() noexcept;

}  // namespace zavro::ui
