#pragma once

#include <cstdint>

#include "platform/ui/Types.h"

// Timers deliver msg::Timer (wParam the timer id, lParam the callback, if any) to their window
// after each interval, when nothing more urgent is queued; a timer fires at most once per pass.
namespace zavro::ui {

using TimerProc = void (*)(WindowHandle, std::uint32_t message, std::uintptr_t id,
                           std::uint32_t time);

// Starts or restarts the window's timer with that id; returns the id (0 on failure).
std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t intervalMs,
                        TimerProc proc = nullptr) noexcept;
bool killTimer(WindowHandle window, std::uintptr_t id) noexcept;

}  // namespace zavro::ui
