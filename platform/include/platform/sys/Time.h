#pragma once

#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>

// Time as the platform keeps it: tick counts in milliseconds, file times in 100-nanosecond
// intervals since 1601-01-01 UTC, and broken-down system times.
namespace zavro::sys {

// A time-out in milliseconds that never runs out.
inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFF;

// The platform's file time: 100-nanosecond intervals since 1601-01-01 00:00 UTC.
struct FileTime {
    std::uint64_t ticks = 0;

    [[nodiscard]] std::uint32_t low() const noexcept { return static_cast<std::uint32_t>(ticks); }
    [[nodiscard]] std::uint32_t high() const noexcept {
        return static_cast<std::uint32_t>(ticks >> 32);
    }
    friend auto operator<=>(const FileTime&, const FileTime&) = default;
};

inline constexpr std::uint64_t kTicksPerSecond = 10'000'000;

// Broken-down time, field for field as the platform's record.
struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;      // 1-12
    std::uint16_t dayOfWeek = 0;  // 0 Sunday - 6 Saturday
    std::uint16_t day = 0;        // 1-31
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;

    friend bool operator==(const SystemTime&, const SystemTime&) = default;
};

// Milliseconds since the machine started, wrapping at 2^32 as the platform's counter does.
[[nodiscard]] std::uint32_t tickCount() noexcept;

[[nodiscard]] FileTime currentFileTime() noexcept;
[[nodiscard]] SystemTime currentSystemTime() noexcept;  // UTC
[[nodiscard]] SystemTime currentLocalTime() noexcept;

// Host time stamps to and from file times. Times before 1601 clamp to 0.
[[nodiscard]] FileTime fileTimeFromUnix(std::int64_t seconds,
                                        std::int64_t nanoseconds = 0) noexcept;
[[nodiscard]] inline FileTime fileTimeFromTimespec(const timespec& time) noexcept {
    return fileTimeFromUnix(time.tv_sec, time.tv_nsec);
}
[[nodiscard]] timespec unixFromFileTime(FileTime time) noexcept;

// Fails (nullopt) for times past the year 30827 or fields out of range, as the platform does.
[[nodiscard]] std::optional<SystemTime> fileTimeToSystemTime(FileTime time) noexcept;
[[nodiscard]] std::optional<FileTime> systemTimeToFileTime(const SystemTime& time) noexcept;

// UTC file time to the host's local time and back, with the offset in force at that moment.
[[nodiscard]] FileTime fileTimeToLocal(FileTime utc) noexcept;
[[nodiscard]] FileTime localToFileTime(FileTime local) noexcept;

}  // namespace zavro::sys
