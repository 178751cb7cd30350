/*
 * Converts between host timespec values and FileTime tick counts, which begin kUnixEpochSeconds
 * before the Unix epoch; the other helpers reuse these two conversions.
 */
#include "platform/fs/FileTime.h"

namespace zavro::fs {

FileTime fileTimeFromTimespec(const timespec& time) noexcept {
    const std::int64_t seconds =
        static_cast<std::int64_t>(time.tv_sec) + static_cast<std::int64_t>(kUnixEpochSeconds);
    // A moment before the FileTime epoch would wrap as an unsigned count, so it yields a default
    // FileTime instead.
    if (seconds < 0)
        return {};
    // Integer division drops nanoseconds below a 100-nanosecond step: 999 becomes 9.
    return {static_cast<std::uint64_t>(seconds) * kTicksPerSecond +
            static_cast<std::uint64_t>(time.tv_nsec) / 100};
}

timespec timespecFromFileTime(FileTime time) noexcept {
    timespec result{};
    result.tv_sec = static_cast<time_t>(static_cast<std::int64_t>(time.ticks / kTicksPerSecond) -
                                        static_cast<std::int64_t>(kUnixEpochSeconds));
    // Leftover ticks return as nanoseconds, always a multiple of 100.
    result.tv_nsec = static_cast<long>(time.ticks % kTicksPerSecond) * 100;
    return result;
}

FileTime fileTimeFromUnixSeconds(std::int64_t seconds) noexcept {
    return fileTimeFromTimespec(timespec{static_cast<time_t>(seconds), 0});
}

std::int64_t unixSecondsFromFileTime(FileTime time) noexcept {
    return static_cast<std::int64_t>(time.ticks / kTicksPerSecond) -
           static_cast<std::int64_t>(kUnixEpochSeconds);
}

FileTime currentFileTime() noexcept {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return fileTimeFromTimespec(now);
}

}  // namespace zavro::fs
