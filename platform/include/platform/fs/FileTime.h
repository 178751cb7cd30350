/*
 * Keeps the platform file time as one 64-bit tick count and declares its conversions to and from
 * host timespecs and Unix seconds, and the current time.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>

// The platform's file time: 100-nanosecond intervals since 1601-01-01 00:00 UTC.
namespace zavro::fs {

struct FileTime {
    std::uint64_t ticks = 0;

    // low and high split ticks into 32-bit halves: ticks 0x1'0000'0005 give low 5 and high 1.
    [[nodiscard]] std::uint32_t low() const noexcept { return static_cast<std::uint32_t>(ticks); }
    [[nodiscard]] std::uint32_t high() const noexcept {
        return static_cast<std::uint32_t>(ticks >> 32);
    }
    // The defaulted comparison orders times by ticks alone.
    friend auto operator<=>(const FileTime&, const FileTime&) = default;
};

// Seconds between 1601-01-01 and 1970-01-01.
inline constexpr std::uint64_t kUnixEpochSeconds = 11644473600ULL;
// The Unix epoch in ticks is 11644473600 × 10'000'000 = 116444736000000000.
inline constexpr std::uint64_t kTicksPerSecond = 10'000'000ULL;

// Host times before 1601 clamp to 0.
[[nodiscard]] FileTime fileTimeFromTimespec(const timespec& time) noexcept;
[[nodiscard]] timespec timespecFromFileTime(FileTime time) noexcept;
[[nodiscard]] FileTime fileTimeFromUnixSeconds(std::int64_t seconds) noexcept;
[[nodiscard]] std::int64_t unixSecondsFromFileTime(FileTime time) noexcept;
[[nodiscard]] FileTime currentFileTime() noexcept;

}  // namespace zavro::fs
