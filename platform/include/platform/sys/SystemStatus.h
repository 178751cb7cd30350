#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/WString.h"

// What the device reports about itself: memory, power, platform version and maker's text.
namespace zavro::sys {

// The platform's memory-status record, in bytes.
struct MemoryStatus {
    std::uint32_t memoryLoad = 0;  // percent in use
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalPageFile = 0;
    std::uint64_t availablePageFile = 0;
    std::uint64_t totalVirtual = 0;
    std::uint64_t availableVirtual = 0;
};

[[nodiscard]] MemoryStatus memoryStatus();
// The memory status from the text of /proc/meminfo (exposed for tests).
[[nodiscard]] MemoryStatus parseMemInfo(std::string_view meminfo);

namespace battery {
inline constexpr std::uint8_t High = 0x01;
inline constexpr std::uint8_t Low = 0x02;
inline constexpr std::uint8_t Critical = 0x04;
inline constexpr std::uint8_t Charging = 0x08;
inline constexpr std::uint8_t NoBattery = 0x80;
inline constexpr std::uint8_t Unknown = 0xFF;
inline constexpr std::uint8_t PercentUnknown = 0xFF;
inline constexpr std::uint32_t LifeUnknown = 0xFFFFFFFF;
}  // namespace battery

// The platform's extended power-status record, field for field.
struct PowerStatus {
    std::uint8_t acLineStatus = 255;  // 0 offline, 1 online, 255 unknown
    std::uint8_t batteryFlag = battery::Unknown;
    std::uint8_t batteryLifePercent = battery::PercentUnknown;
    std::uint32_t batteryLifeTime = battery::LifeUnknown;  // seconds
    std::uint32_t batteryFullLifeTime = battery::LifeUnknown;
    std::uint8_t backupBatteryFlag = battery::NoBattery;
    std::uint8_t backupBatteryLifePercent = battery::PercentUnknown;
    std::uint32_t backupBatteryLifeTime = battery::LifeUnknown;
    std::uint32_t backupBatteryFullLifeTime = battery::LifeUnknown;
    std::uint32_t batteryVoltage = 0;  // millivolts
    std::int32_t batteryCurrent = 0;   // milliamperes, negative while discharging
    std::int32_t batteryAverageCurrent = 0;
    std::uint32_t batteryAverageInterval = 0;
    std::uint32_t batteryMilliampHourConsumed = 0;
    std::uint32_t batteryTemperature = 0;  // tenths of a degree Celsius
    std::uint32_t backupBatteryVoltage = 0;
    std::uint8_t batteryChemistry = 0xFF;  // unknown
};

// The folder the power supplies are read from: /sys/class/power_supply, or the folder set last
// (tests give the device a machine of their own making; an empty path goes back to the host's).
[[nodiscard]] std::filesystem::path powerSupplyFolder();
void setPowerSupplyFolder(const std::filesystem::path& folder);

// Reads the host's power supplies (powerSupplyFolder(), or another folder of the same layout).
// A machine without a battery reports "no battery" with the mains online.
[[nodiscard]] PowerStatus powerStatus(const std::filesystem::path& supplies = powerSupplyFolder());

struct PlatformVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
};

// This device layer reports itself as platform 5.2, with the build of the project.
[[nodiscard]] PlatformVersion platformVersion() noexcept;

// True on the releases before platform version 4 (builds numbered 1 to 9999), which lack
// networking (network folders, mapped drives, OBEX) and ClearType.
[[nodiscard]] bool isEarlyPlatform() noexcept;

// True on an XScale processor, which the kernel names in the "Processor" or "model name" lines
// of /proc/cpuinfo (a file of the same layout in tests). Packages built for it run faster there.
[[nodiscard]] bool processorIsXScale(const std::filesystem::path& cpuinfo = "/proc/cpuinfo");

// The maker's text for the device: the host's maker and model where the machine tells them.
[[nodiscard]] WString oemInfo();

}  // namespace zavro::sys
