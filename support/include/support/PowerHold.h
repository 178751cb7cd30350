#pragma once

// Holding the device's power time-outs while a long operation runs, so that it does not fall
// asleep: the system idle time-outs are raised to 32000 seconds and the power manager's registry
// time-outs set to "never", each with its setting saved for the release. A hold is not counted:
// one operation holds at a time.
namespace zavro::support {

void holdPowerTimeouts();
void releasePowerTimeouts();

}  // namespace zavro::support
