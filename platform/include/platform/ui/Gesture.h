#pragma once

#include <cstdint>

#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// Tap-and-hold: a pen held still on a window asks for its context menu. A window calls
// recognizeGesture when the pen goes down; it returns when the pen comes up, moves away, or has
// been held long enough.
namespace zavro::ui {

namespace gn {
inline constexpr std::uint32_t ContextMenu = 1000;
}  // namespace gn

namespace rg {
inline constexpr std::uint32_t ReturnCommand = 0x00000001;
inline constexpr std::uint32_t NotifyParent = 0x00000002;
}  // namespace rg

struct GestureInfo {
    WindowHandle client = kNoWindow;
    Point down;  // where the pen went down, in the client's coordinates
    std::uint32_t flags = rg::ReturnCommand;
};

// The msg::Notify record of rg::NotifyParent (code gn::ContextMenu).
struct GestureNotify {
    NotifyHeader header;
    Point point;  // screen coordinates
};

// How long the pen must stay down, and how far it may wander.
inline constexpr std::uint32_t kHoldMs = 600;
// The longest pause between the taps of a double tap.
inline constexpr std::uint32_t kDoubleTapMs = 500;

// gn::ContextMenu when the pen was held, else 0. With rg::NotifyParent the client's parent also
// gets msg::Notify with a GestureNotify.
std::uint32_t recognizeGesture(const GestureInfo& info) noexcept;

}  // namespace zavro::ui
