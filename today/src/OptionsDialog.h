#pragma once

#include "platform/ui/Types.h"

// The panel's options (dialog 500): the skin, the three switches with their pages, and the
// button that downloads more skins. On OK, when anything changed, the settings are saved and a
// running panel is told to reload.
namespace zavro::today {

namespace options {
inline constexpr int SkinList = 501;
inline constexpr int ShowBatteries = 502;
inline constexpr int EditBatteries = 503;
inline constexpr int ShowStorages = 504;
inline constexpr int EditStorages = 505;
inline constexpr int ShowShortcuts = 506;
inline constexpr int EditShortcuts = 507;
inline constexpr int MoreSkins = 40001;
}  // namespace options

// The dialog's procedure (ordinal 241).
ui::LResult optionsDialogProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                              ui::LParam lParam) noexcept;

// Shows the dialog over the owner and returns when it closes.
void showOptionsDialog(ui::WindowHandle owner);

}  // namespace zavro::today
