// HomePanel.dll: the home screen finds the item's two exports by ordinal.

#include "ItemExports.h"
#include "OptionsDialog.h"
#include "platform/sys/Library.h"
#include "support/Deliverable.h"

// Passes "Explorer" and the module's own language-file name to the deliverable's language
// declaration.
ZAVRO_DELIVERABLE_LANGUAGE(u"Explorer", zavro::support::LanguageFile::ownName())

using namespace zavro;

extern "C" {

// C linkage keeps the exported name unmangled for the ordinal table; the call is forwarded
// unchanged.
ui::WindowHandle ZShellTodayInitializeItem(today::TodayListItem* item,
                                           ui::WindowHandle parent) noexcept {
    return today::initializeItem(item, parent);
}

ui::LResult ZShellTodayOptionsDialogProc(ui::WindowHandle dialog, std::uint32_t message,
                                         ui::WParam wParam, ui::LParam lParam) noexcept {
    return today::optionsDialogProc(dialog, message, wParam, lParam);
}

// Pairs each ordinal with its export's name, and ends with a {0, nullptr} entry.
extern const sys::OrdinalExport zavroOrdinals[] = {
    {today::kInitializeItemOrdinal, "ZShellTodayInitializeItem"},
    {today::kOptionsProcOrdinal, "ZShellTodayOptionsDialogProc"},
    {0, nullptr},
};
}
