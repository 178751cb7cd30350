#pragma once

#include <cstdint>

// The commands of the open dialog's "Вид" menu and of its file list's pop-up menu (besides the
// item commands, which keep their own numbers).
namespace zavro::core::openDialog {

inline constexpr std::uint32_t kViewMenu = 235;
inline constexpr std::uint32_t kListMenu = 236;

namespace cmd {
inline constexpr int ShowHeader = 4601;
inline constexpr int ShowFolders = 4602;
inline constexpr int ShowHidden = 4603;
inline constexpr int ShowExtensions = 4604;
inline constexpr int SmallFont = 4605;
inline constexpr int NormalFont = 4606;
inline constexpr int LargeIcons = 4611;
inline constexpr int SmallIcons = 4612;
inline constexpr int List = 4613;
inline constexpr int Details = 4614;
inline constexpr int SortByName = 4615;
inline constexpr int SortBySize = 4616;
inline constexpr int SortByDate = 4617;
inline constexpr int SortByType = 4618;
}  // namespace cmd

}  // namespace zavro::core::openDialog
