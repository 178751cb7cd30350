#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/WString.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Types.h"
#include "platform/ui/Window.h"

// Dialogs built from templates, modal or modeless, with the platform's keyboard handling: Tab
// and Shift+Tab walk the tab stops, arrows walk a group, Enter presses the default button and
// Escape the cancel button. A dialog procedure answers non-zero for the messages it handled and
// leaves a result with setWindowLong(dialog, wl::MessageResult, ...).
namespace zavro::ui {

inline constexpr WStringView kDialogClass = u"Dialog";

// Dialog messages.
namespace dm {
inline constexpr std::uint32_t GetDefId = 0x0400;
inline constexpr std::uint32_t SetDefId = 0x0401;
inline constexpr LResult kHasDefId = 0x534B;
}  // namespace dm

// Flags of initDialogFullScreen.
namespace shidif {
inline constexpr std::uint32_t DoneButton = 0x0001;
inline constexpr std::uint32_t SizeDialog = 0x0002;
inline constexpr std::uint32_t SizeDialogFullScreen = 0x0004;
inline constexpr std::uint32_t SipDown = 0x0008;
inline constexpr std::uint32_t FullScreenNoMenuBar = 0x0010;
inline constexpr std::uint32_t EmptyMenu = 0x0020;
}  // namespace shidif

// The extended style of a window whose caption strip carries an "ok" button (msg::Command
// with id::Ok when tapped).
inline constexpr std::uint32_t kCaptionOkButton = 0x80000000;

// A modeless dialog; kNoWindow when the template is missing or broken.
WindowHandle createDialog(const res::ResourceModule& module, std::uint32_t id, WindowHandle owner,
                          DialogProc proc, LParam initParam = 0) noexcept;
WindowHandle createDialogIndirect(const DialogTemplate& dialogTemplate, WindowHandle owner,
                                  DialogProc proc, LParam initParam = 0) noexcept;
// A modal dialog: the owner is disabled while it runs; returns what endDialog was given, or -1
// when the dialog could not be made.
std::intptr_t dialogBox(const res::ResourceModule& module, std::uint32_t id, WindowHandle owner,
                        DialogProc proc, LParam initParam = 0) noexcept;
std::intptr_t dialogBoxIndirect(const DialogTemplate& dialogTemplate, WindowHandle owner,
                                DialogProc proc, LParam initParam = 0) noexcept;
// Ends a modal dialog (its loop returns the result) or destroys a modeless one.
bool endDialog(WindowHandle dialog, std::intptr_t result) noexcept;
[[nodiscard]] bool isDialog(WindowHandle window) noexcept;

// The dialog keyboard handling for a message of the dialog or its controls; true when it was
// handled (and dispatched).
bool isDialogMessage(WindowHandle dialog, const Message& message) noexcept;
// The next (or previous) enabled, visible control with a tab stop, wrapping around.
[[nodiscard]] WindowHandle nextTabItem(WindowHandle dialog, WindowHandle control,
                                       bool previous) noexcept;
// The next (or previous) control of the control's group (groups start with style::Group).
[[nodiscard]] WindowHandle nextGroupItem(WindowHandle dialog, WindowHandle control,
                                         bool previous) noexcept;

// Dialog units of a dialog (or of the system font when it is no dialog) to pixels.
[[nodiscard]] Rect dialogUnitsToPixels(WindowHandle dialog, const Rect& units) noexcept;

LResult sendDialogItemMessage(WindowHandle dialog, int id, std::uint32_t message, WParam wParam = 0,
                              LParam lParam = 0) noexcept;
bool setDialogItemText(WindowHandle dialog, int id, WStringView text) noexcept;
[[nodiscard]] WString getDialogItemText(WindowHandle dialog, int id);
bool setDialogItemInt(WindowHandle dialog, int id, int value) noexcept;
// The number in the control, or nullopt when it holds none.
[[nodiscard]] std::optional<int> getDialogItemInt(WindowHandle dialog, int id);
bool checkDialogButton(WindowHandle dialog, int id, unsigned check) noexcept;
[[nodiscard]] unsigned isDialogButtonChecked(WindowHandle dialog, int id) noexcept;
// Checks one radio button of the range and clears the others.
bool checkRadioButton(WindowHandle dialog, int first, int last, int check) noexcept;

// What a dialog procedure keeps for its dialog, destroyed with it. (A dialog's window state is
// the dialog's own; procedures keep theirs here.)
void setDialogState(WindowHandle dialog, std::unique_ptr<WindowState> state) noexcept;
[[nodiscard]] WindowState* dialogState(WindowHandle dialog) noexcept;
template <class T>
[[nodiscard]] T* dialogStateOf(WindowHandle dialog) noexcept {
    return dynamic_cast<T*>(dialogState(dialog));
}

// The platform's full-screen dialog set-up: sized to the work area (or the whole screen) and,
// with shidif::DoneButton, an "ok" button in the caption.
bool initDialogFullScreen(WindowHandle dialog, std::uint32_t flags) noexcept;

}  // namespace zavro::ui
