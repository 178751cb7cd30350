#pragma once

#include <array>
#include <cstdint>

#include "SysInfoGauge.h"
#include "platform/sys/SystemStatus.h"

// What the system information pages show, read from the device (exposed for tests).
namespace zavro::core::sysinfo {

inline constexpr std::uint32_t kMemoryPage = 4250;
inline constexpr std::uint32_t kPowerPage = 4251;
inline constexpr std::size_t kMemoryGauges = 6;
inline constexpr std::size_t kPowerGauges = 2;

namespace control {
inline constexpr int Platform = 4252;
inline constexpr int Version = 4253;
inline constexpr int FirstMemoryGauge = 4254;  // storage, program memory, four cards
inline constexpr int FirstPowerGauge = 4260;   // main and backup battery
}  // namespace control

// The icon of a card from the storage manager's profiles or its name.
[[nodiscard]] CardIcon cardIcon(WStringView name);
// The OEM text and the platform's name.
[[nodiscard]] WString platformLine(WStringView oem, const sys::PlatformVersion& version);
[[nodiscard]] std::array<Gauge, kMemoryGauges> memoryGauges();
// Hidden gauges for batteries the machine does not have.
[[nodiscard]] std::array<Gauge, kPowerGauges> powerGauges(const sys::PowerStatus& power);

}  // namespace zavro::core::sysinfo
