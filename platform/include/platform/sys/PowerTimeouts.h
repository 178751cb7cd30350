#pragma once

#include <cstdint>

#include "platform/base/Result.h"

// The device's idle time-outs after which it suspends, in seconds (0 = never), as the system
// parameters call reads and writes them; kept in the device registry (HKEY_CURRENT_USER
// "ControlPanel\Power": "BattPowerOff", "ExtPowerOff", "WakeupPowerOff").
namespace zavro::sys {

struct IdleTimeouts {
    std::uint32_t battery = 180;
    std::uint32_t external = 300;
    std::uint32_t wakeup = 15;
};

[[nodiscard]] Result<IdleTimeouts> idleTimeouts();
Result<void> setIdleTimeouts(const IdleTimeouts& timeouts);

// Restarts the idle count. On the host this takes a session-manager idle inhibitor (logind, where
// the machine has one) that keeps the machine awake until allowIdle or the end of the program.
void resetIdleTimer() noexcept;
void allowIdle() noexcept;

}  // namespace zavro::sys
