#pragma once

#include <cstdint>

// The viewer's menu commands and resources.
namespace zavro::viewer::command {

inline constexpr std::uint32_t MenuBar = 3800;  // menu and caption string
inline constexpr std::uint32_t WordWrap = 3850;
inline constexpr std::uint32_t SetFont = 3851;
inline constexpr std::uint32_t FirstViewMode = 3852;  // 3852 + view mode index, up to 3858
inline constexpr std::uint32_t LastViewMode = 3858;
inline constexpr std::uint32_t Find = 3861;
inline constexpr std::uint32_t FindNext = 3862;
inline constexpr std::uint32_t ZoomOut = 3863;
inline constexpr std::uint32_t ZoomIn = 3864;
inline constexpr std::uint32_t FitToWindow = 3865;
inline constexpr std::uint32_t OriginalSize = 3866;

}  // namespace zavro::viewer::command
