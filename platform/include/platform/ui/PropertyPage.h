#pragma once

#include <cstdint>

#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// What a property page (a dialog made from a template with style::Child) and the sheet that
// holds it say to each other. The sheet makes each page with createDialogIndirect (owner the
// sheet) and sends it msg::Notify with a PageNotify; a page answers through
// setWindowLong(page, wl::MessageResult, ...). The dialog keyboard walks into pages because they
// carry exstyle::ControlParent.
namespace zavro::ui {

namespace psn {
inline constexpr std::uint32_t SetActive = static_cast<std::uint32_t>(-200);
inline constexpr std::uint32_t KillActive = static_cast<std::uint32_t>(-201);  // 1 keeps it
inline constexpr std::uint32_t Apply = static_cast<std::uint32_t>(-202);       // result: pspret
inline constexpr std::uint32_t Reset = static_cast<std::uint32_t>(-203);
inline constexpr std::uint32_t QueryCancel = static_cast<std::uint32_t>(-209);  // 1 refuses
}  // namespace psn

// Answers to psn::Apply.
namespace pspret {
inline constexpr LResult NoError = 0;
inline constexpr LResult Invalid = 1;
inline constexpr LResult InvalidNoChangePage = 2;
}  // namespace pspret

// Messages a page (or the sheet's owner) sends to its sheet.
namespace psm {
inline constexpr std::uint32_t SetCurSel = msg::User + 101;  // wParam index
inline constexpr std::uint32_t Changed = msg::User + 104;    // wParam the page
// Sent on to every page made so far until one answers nonzero; answers that.
inline constexpr std::uint32_t QuerySiblings = msg::User + 108;
inline constexpr std::uint32_t Unchanged = msg::User + 109;    // wParam the page
inline constexpr std::uint32_t PressButton = msg::User + 113;  // wParam psbtn::
inline constexpr std::uint32_t GetTabControl = msg::User + 116;
inline constexpr std::uint32_t GetCurrentPageHwnd = msg::User + 118;
}  // namespace psm

namespace psbtn {
inline constexpr WParam Ok = 3;
inline constexpr WParam Cancel = 5;
}  // namespace psbtn

struct PageNotify {
    NotifyHeader header;  // from: the sheet
    LParam lParam = 0;
};

// Sends a page notification the way a sheet does and returns the page's answer.
LResult notifyPage(WindowHandle sheet, WindowHandle page, std::uint32_t code,
                   LParam lParam = 0) noexcept;

}  // namespace zavro::ui
