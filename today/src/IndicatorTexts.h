#pragma once

#include <cstdint>

#include "PanelSettings.h"
#include "platform/base/WString.h"

// The status texts of the indicators.
namespace zavro::today {

// A size in the largest unit that keeps it below 100: divided by 1024 while it is 100 or more,
// at most four times, with the unit letter from "BkMGT"; one decimal below 10. 1536 -> "1.5k",
// 51200 -> "50k", 153600 -> "0.1M".
[[nodiscard]] WString formatSize(std::uint64_t bytes);

// Free space as a percentage of the total (0 for an empty total).
[[nodiscard]] int percentFree(std::uint64_t freeBytes, std::uint64_t totalBytes) noexcept;

// "F:1.5k", "U:...", "T:..." or the used percentage.
[[nodiscard]] WString storageStatus(StorageMode mode, std::uint64_t freeBytes,
                                    std::uint64_t totalBytes);

[[nodiscard]] StorageMode nextMode(StorageMode mode) noexcept;

// "%d %" for a known charge, else the battery flag's word; flags 255 (unknown) and 128 (no
// battery) give "???" alone, the charging bit appends "Charg.".
[[nodiscard]] WString batteryStatus(std::uint8_t flag, std::uint8_t percent);

}  // namespace zavro::today
