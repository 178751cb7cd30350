#pragma once

#include <span>

#include "FileDialogResults.h"
#include "core/FileDialogs.h"
#include "platform/ui/Types.h"

// What the open, save and browse dialogs share: the template to use, the owner's
// notifications, the hook, the heading, the type list, the full-screen layout.
namespace zavro::core::fileDialog {

// Runs the record's template (or the core's own `ownTemplate`) modally; the dialog's result.
std::intptr_t runDialog(const ZOpenFileName& record, std::uint32_t ownTemplate,
                        ui::DialogProc proc, ui::LParam state) noexcept;

// WM_NOTIFY to the record's owner with a ZOpenFileNotify.
void notifyOwner(ui::WindowHandle dialog, ZOpenFileName& record, std::uint32_t code,
                 const char16_t* file = nullptr) noexcept;

// The end of every dialog's start: the title in the heading, the full-screen layout unless the
// record keeps the template's, the hook's initialisation message and InitDone to the owner.
void finishStart(ui::WindowHandle dialog, ZOpenFileName& record) noexcept;

// The types into a combo box, the current one from the record's 1-based index.
void fillTypeList(ui::WindowHandle dialog, int control, std::span<const FileType> types,
                  std::uint32_t filterIndex) noexcept;
// The 1-based index of the selected type (0 without one).
[[nodiscard]] std::uint32_t selectedType(ui::WindowHandle dialog, int control) noexcept;

// Stretches a control to the dialog's right edge (less the template's margin), and optionally
// down to `bottom` pixels above the dialog's bottom.
void stretchControl(ui::WindowHandle dialog, int control, int bottomMargin = -1) noexcept;
// Moves a control to sit `bottomMargin` pixels above the dialog's bottom.
void keepAtBottom(ui::WindowHandle dialog, int control, int bottomMargin) noexcept;

// A message box of a core text under a core caption; the button pressed.
int showMessage(ui::WindowHandle owner, std::uint32_t textId, std::uint32_t captionId,
                std::uint32_t flags) noexcept;

}  // namespace zavro::core::fileDialog
