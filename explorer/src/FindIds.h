/*
 * Numbers the Find sheet's resources: its dialog templates, its control ids grouped by the page
 * they sit on, and its string ids, among them runs of unit texts that are read by adding an index
 * to the first id.
 */
#pragma once

#include <cstdint>

// The Find dialog's numbers: its templates, controls and texts.
namespace zavro::explorer::findui {

namespace dialog {
inline constexpr std::uint32_t SearchPage = 16101;
inline constexpr std::uint32_t AdvancedPage = 16102;
inline constexpr std::uint32_t Text = 16103;
}  // namespace dialog

namespace ctl {
// "Поиск"
inline constexpr int Filter = 1701;
inline constexpr int FolderBar = 1702;
inline constexpr int Results = 1703;
inline constexpr int Status = 1704;
inline constexpr int Find = 1705;
inline constexpr int FindText = 1706;
inline constexpr int ShowInPanel = 1707;
// "Дополнительно"
inline constexpr int Within = 1711;
inline constexpr int WithinCount = 1712;
inline constexpr int WithinUnit = 1713;
inline constexpr int DateRange = 1714;
inline constexpr int DateFrom = 1715;
inline constexpr int DateTo = 1716;
inline constexpr int Size = 1717;
inline constexpr int SizeOperator = 1718;
inline constexpr int SizeCount = 1719;
inline constexpr int SizeUnit = 1720;
inline constexpr int Attributes = 1721;
inline constexpr int ReadOnly = 1722;
inline constexpr int Hidden = 1723;
inline constexpr int System = 1724;
inline constexpr int Archive = 1725;
// One of the attribute boxes; when the record is taken, its check counts only while the box is
// enabled.
inline constexpr int Rom = 1726;
// A click on it calls the session's findPressed from the advanced page.
inline constexpr int AdvancedFind = 1727;
// The text dialog.
inline constexpr int Text = 1731;
inline constexpr int WholeWords = 1732;
inline constexpr int CaseSensitive = 1733;
}  // namespace ctl

namespace strings {
inline constexpr std::uint32_t ColumnName = 995;
inline constexpr std::uint32_t ColumnFolder = 996;
inline constexpr std::uint32_t Stop = 16025;
inline constexpr std::uint32_t FilesFound = 16026;
// Six consecutive ids, read by index up to kTimeUnitCount; the chosen index is stored as
// timeUnits.
inline constexpr std::uint32_t FirstTimeUnit = 16126;  // to 16131: minutes to years
// Three consecutive ids, read by index up to kSizeUnitCount; the chosen index is stored as
// sizeUnit.
inline constexpr std::uint32_t FirstSizeUnit = 16132;  // to 16134: bytes, kB, MB
inline constexpr std::uint32_t SheetTitle = 18010;
inline constexpr std::uint32_t FindButton = 18011;
}  // namespace strings

}  // namespace zavro::explorer::findui
