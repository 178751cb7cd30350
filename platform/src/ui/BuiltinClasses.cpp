/*
 * Registers one window class for each built-in control, so windows can later be created by those
 * class names. Each entry pairs a class name with the procedure that handles its messages and with
 * class-style flags. Only the dialog supplies its procedure function directly; every other entry
 * calls a factory that returns the procedure. The buttons, edits, list boxes, list views, statics
 * and tree views ask for double-click messages through cs::DoubleClicks.
 */
#include "Controls.h"
#include "DialogState.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Header.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Trackbar.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui::detail {

// Builds the whole table on the stack and then registers it. registerClass receives each entry by
// reference and must keep whatever it needs beyond this call.
void registerBuiltinClasses() {
    // The other fields are 0, 0 and nullopt for every class, so only the name, procedure and
    // double-click style differ from one entry to the next.
    const WindowClass classes[] = {
        {WString(kDialogClass), dialogWindowProc, 0, 0, std::nullopt},
        {WString(button::kClassName), buttonWindowProc(), cs::DoubleClicks, 0, std::nullopt},
        {WString(combobox::kClassName), comboBoxWindowProc(), 0, 0, std::nullopt},
        {WString(edit::kClassName), editWindowProc(), cs::DoubleClicks, 0, std::nullopt},
        {WString(listbox::kClassName), listBoxWindowProc(), cs::DoubleClicks, 0, std::nullopt},
        {WString(listview::kClassName), listViewWindowProc(), cs::DoubleClicks, 0, std::nullopt},
        {WString(header::kClassName), headerWindowProc(), 0, 0, std::nullopt},
        {WString(scrollbar::kClassName), scrollBarWindowProc(), 0, 0, std::nullopt},
        {WString(staticctl::kClassName), staticWindowProc(), cs::DoubleClicks, 0, std::nullopt},
        {WString(tabcontrol::kClassName), tabControlWindowProc(), 0, 0, std::nullopt},
        {WString(kToolbarClass), toolbarWindowProc(), 0, 0, std::nullopt},
        {WString(trackbar::kClassName), trackbarWindowProc(), 0, 0, std::nullopt},
        {WString(datepicker::kClassName), datePickerWindowProc(), 0, 0, std::nullopt},
        {WString(monthcal::kClassName), monthCalendarWindowProc(), 0, 0, std::nullopt},
        {WString(treeview::kClassName), treeViewWindowProc(), cs::DoubleClicks, 0, std::nullopt},
        {WString(u"PopupMenu"), popupMenuWindowProc(), 0, 0, std::nullopt},
        {WString(kMenuBarClass), menuBarWindowProc(), 0, 0, std::nullopt},
    };
    // Entries are registered one at a time, in the order they appear in the table.
    for (const auto& windowClass : classes)
        registerClass(windowClass);
}

}  // namespace zavro::ui::detail
