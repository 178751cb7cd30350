#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/sys/Time.h"

// Entry times: the DOS time and date of the headers (local time, two-second steps) and the
// extended-timestamp (0x5455) and old Unix (0x5855) extra fields (UTC seconds).
namespace zavro::zip {

struct DosDateTime {
    std::uint16_t time = 0;
    std::uint16_t date = 0;
};

struct ExtraTimes {
    std::optional<std::int64_t> modified, accessed, created;  // Unix seconds
};

[[nodiscard]] sys::FileTime fileTimeFromDos(DosDateTime dos) noexcept;
[[nodiscard]] DosDateTime dosFromFileTime(sys::FileTime time) noexcept;

// Reads the time fields of an extra block; unknown fields are skipped by their length and a
// field longer than what is left ends the scan.
[[nodiscard]] ExtraTimes readExtraTimes(std::string_view extra) noexcept;

// An extended-timestamp field with the modification and access times (as Info-ZIP writes it
// in local headers; the central copy carries the modification time only).
[[nodiscard]] std::string extendedTimestampField(std::int64_t modified, std::int64_t accessed,
                                                 bool central);

}  // namespace zavro::zip
