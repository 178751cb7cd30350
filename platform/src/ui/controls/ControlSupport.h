#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/base/WString.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

// What the built-in controls share: telling the parent, asking it for colours, the font.
namespace zavro::ui::detail {

// The parent of a child control, the owner of a pop-up one.
WindowHandle notifyTarget(WindowHandle control) noexcept;
// msg::Command with the control's id and the code.
void notifyParent(WindowHandle control, std::uint16_t code) noexcept;
// msg::Notify with the record, its header filled in for the control and the code; the answer.
LResult sendNotify(WindowHandle control, std::uint32_t code, NotifyHeader& record) noexcept;
// Prepares the colours of the dc through the parent's control-colour message and returns the
// background brush (the fallback when the parent leaves it to the control).
Brush controlBackground(WindowHandle control, DeviceContext& dc, std::uint32_t message,
                        const Brush& fallback);
// The font of the control's state, answering msg::SetFont and msg::GetFont.
bool handleFontMessage(Font& font, WindowHandle window, std::uint32_t message, WParam wParam,
                       LParam lParam, LResult& result);
// Copies as much of the text as fits into a buffer of `size` units, terminated; the units copied.
std::size_t copyTextTo(WStringView text, char16_t* buffer, std::size_t size) noexcept;
// Draws a sunken one-pixel frame around a field and returns the inside.
Rect drawFieldFrame(DeviceContext& dc, const Rect& rect, bool focused);

// The keys of an edit box that edits a label in place (list and tree views): Return ends the
// edit keeping the text, Escape dropping it, a lost focus keeping it; neither key types a
// character. `end` gets whether the text is kept; everything else goes to the edit's procedure.
LResult inPlaceEditProc(WindowHandle edit, std::uint32_t message, WParam wParam, LParam lParam,
                        WindowProc editProc, const std::function<void(bool keep)>& end);

}  // namespace zavro::ui::detail
