#pragma once

#include <cstdint>

// Numbers of the core's texts.
namespace zavro::core::strings {

inline constexpr std::uint32_t ColumnName = 4309;  // to 4313: name, size, time, attribute, type
inline constexpr std::uint32_t MyDevice = 4315;
inline constexpr std::uint32_t MyNetwork = 4316;
inline constexpr std::uint32_t SortShort = 4350;  // to 4354: "by name" ...
inline constexpr std::uint32_t SortLong = 4355;   // to 4359: "sort by name" ...
inline constexpr std::uint32_t UnknownError = 4456;
inline constexpr std::uint32_t RecycleBin = 4479;

}  // namespace zavro::core::strings
