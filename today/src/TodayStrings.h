/*
 * Numeric ids of the panel's strings, each passed to a resource lookup and required to equal the
 * id of the same text in the resource script named below, or the panel shows another string. The
 * ids come in blocks: memory and storage labels, battery names and states with the percent text,
 * storage modes with settings and separator, and two file filters.
 */
#pragma once

#include <cstdint>

// The panel's string ids (HomePanel.rc).
namespace zavro::today::ids {

inline constexpr std::uint32_t ProgramMemory = 40003;
inline constexpr std::uint32_t MainStorage = 40004;
inline constexpr std::uint32_t MainBattery = 40010;
inline constexpr std::uint32_t BackupBattery = 40011;
inline constexpr std::uint32_t BatteryHigh = 40012;
inline constexpr std::uint32_t BatteryLow = 40013;
inline constexpr std::uint32_t BatteryCritical = 40014;
inline constexpr std::uint32_t BatteryUnknown = 40015;
inline constexpr std::uint32_t BatteryCharging = 40016;
inline constexpr std::uint32_t Percent = 40017;
inline constexpr std::uint32_t StorageFree = 40020;
inline constexpr std::uint32_t StorageUsed = 40021;
inline constexpr std::uint32_t StorageTotal = 40022;
inline constexpr std::uint32_t Settings = 40023;
inline constexpr std::uint32_t Separator = 40024;
inline constexpr std::uint32_t AllFilesFilter = 40030;
inline constexpr std::uint32_t ProgramFilesFilter = 40031;

}  // namespace zavro::today::ids
