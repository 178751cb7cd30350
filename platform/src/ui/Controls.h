/*
 * Declares the procedures that registerBuiltinClasses pairs with class names. Only the dialog
 * procedure is a plain function; every other declaration is a factory whose returned WindowProc is
 * stored when the class is registered.
 */
#pragma once

#include "platform/ui/Types.h"

// The window procedures of the built-in classes.
namespace zavro::ui::detail {

// Its signature lets it stand in the table where the other entries place a returned WindowProc.
LResult dialogWindowProc(WindowHandle, std::uint32_t, WParam, LParam) noexcept;
WindowProc buttonWindowProc();
WindowProc comboBoxWindowProc();
WindowProc datePickerWindowProc();
WindowProc editWindowProc();
WindowProc headerWindowProc();
WindowProc listBoxWindowProc();
WindowProc listViewWindowProc();
WindowProc monthCalendarWindowProc();
WindowProc scrollBarWindowProc();
WindowProc staticWindowProc();
WindowProc tabControlWindowProc();
WindowProc toolbarWindowProc();
WindowProc trackbarWindowProc();
WindowProc treeViewWindowProc();
WindowProc popupMenuWindowProc();
WindowProc menuBarWindowProc();

}  // namespace zavro::ui::detail
