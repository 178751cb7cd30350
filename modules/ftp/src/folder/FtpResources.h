/*
 * Names the numbers of the module's string table, dialog templates, dialog controls and column
 * texts so the folder code can load them. Each number must equal its entry in the resource script.
 * If one changes here without the script, the code loads the wrong text or finds no control.
 */
#pragma once

#include <cstdint>

// The numbers of res/FtpSites.rc that the folder loads.
namespace zavro::ftpsites::ids {

// Caption that HostProgress::begin passes to the host's progress window.
inline constexpr std::uint32_t ServerCaption = 208;
inline constexpr std::uint32_t DeleteTitle = 212;
// Appended to an error message when going on is allowed, turning the report into a yes/no
// question.
inline constexpr std::uint32_t ContinueQuestion = 213;
inline constexpr std::uint32_t RenameError = 215;
inline constexpr std::uint32_t DownloadError = 216;
inline constexpr std::uint32_t UploadError = 217;
inline constexpr std::uint32_t DeleteFileError = 218;
inline constexpr std::uint32_t DeleteFolderError = 219;
// Shown as the type of a file whose type name was never resolved.
inline constexpr std::uint32_t UnknownType = 222;
// The root item's shown name.
inline constexpr std::uint32_t MyFtp = 223;
inline constexpr std::uint32_t NewFolderError = 241;
inline constexpr std::uint32_t FtpError = 243;
inline constexpr std::uint32_t NotEnoughMemory = 248;
inline constexpr std::uint32_t ServerNotAnswering = 249;
inline constexpr std::uint32_t UnsafeNameRefused = 250;
inline constexpr std::uint32_t BadDownloadTarget = 252;
inline constexpr std::uint32_t NothingToUpload = 253;
inline constexpr std::uint32_t ChangedWhileConnected = 268;
// Entries are grouped by use, not by number; 210 is also taken, by the file label that
// HostTransfers.cpp declares itself, so check a new number against every one.
inline constexpr std::uint32_t ResumeDownloadQuestion = 220;
inline constexpr std::uint32_t ReplaceQuestion = 221;
inline constexpr std::uint32_t ResumeUploadQuestion = 242;
// These three, and the two groups below, are the texts of the options lists, in the row order of
// the tables in FtpOptionsPage.cpp.
inline constexpr std::uint32_t KeepIncomplete = 229;
inline constexpr std::uint32_t DeleteIncomplete = 230;
inline constexpr std::uint32_t ResumeIncomplete = 231;
inline constexpr std::uint32_t AskAction = 232;
inline constexpr std::uint32_t OverwriteAction = 233;
inline constexpr std::uint32_t ResumeAction = 234;
inline constexpr std::uint32_t SkipAction = 235;
inline constexpr std::uint32_t AutomaticType = 237;
inline constexpr std::uint32_t BinaryType = 238;
inline constexpr std::uint32_t AsciiType = 239;
inline constexpr std::uint32_t FilesAndFolders = 228;
inline constexpr std::uint32_t FolderColumn = 254;
inline constexpr std::uint32_t StopButton = 255;
inline constexpr std::uint32_t FindButton = 256;
inline constexpr std::uint32_t FilesFound = 257;
// Six time units starting at 258 take 258 to 263, ending right below FirstSizeUnit; three size
// units take 264 to 266, so a new text must stay outside both runs.
inline constexpr std::uint32_t FirstTimeUnit = 258;  // minutes ... years
inline constexpr std::uint32_t FirstSizeUnit = 264;  // bytes, kB, MB
inline constexpr std::uint32_t SearchStartMissing = 267;
inline constexpr std::uint32_t SearchTitle = 277;
inline constexpr std::uint32_t SizeBytes = 270;
inline constexpr std::uint32_t SizeKilobytes = 271;
inline constexpr std::uint32_t SizeMegabytes = 272;
inline constexpr std::uint32_t PropertiesBytes = 273;
inline constexpr std::uint32_t PropertiesKilobytes = 274;
inline constexpr std::uint32_t PropertiesMegabytes = 275;
inline constexpr std::uint32_t SeveralFiles = 276;
inline constexpr std::uint32_t UnknownError = 27507;

namespace dialog {
// OptionsPage is the template the options property page record names.
inline constexpr std::uint32_t Location = 30401;
inline constexpr std::uint32_t Conflict = 30402;
inline constexpr std::uint32_t OptionsPage = 30403;
inline constexpr std::uint32_t DownloadTo = 30404;
inline constexpr std::uint32_t Connection = 30405;
inline constexpr std::uint32_t Properties = 30406;
inline constexpr std::uint32_t Search = 30407;
inline constexpr std::uint32_t SearchMore = 30408;
}  // namespace dialog

namespace control {
// Control ids are looked up inside a template, so each must match the control's id in the script's
// dialog.
inline constexpr int Name = 30410;
inline constexpr int Host = 30411;
inline constexpr int Port = 30412;
inline constexpr int User = 30413;
inline constexpr int Password = 30414;
inline constexpr int LocalDir = 30415;
inline constexpr int RemoteDir = 30416;
inline constexpr int Anonymous = 30417;
inline constexpr int Passive = 30418;
inline constexpr int BrowseLocalDir = 30419;
inline constexpr int ConflictQuestion = 30420;
inline constexpr int ConflictName = 30421;
inline constexpr int ConflictSize = 30422;
inline constexpr int ConflictDate = 30423;
inline constexpr int Resume = 30424;
inline constexpr int ResumeAll = 30425;
inline constexpr int Replace = 30426;
inline constexpr int ReplaceAll = 30427;
inline constexpr int Skip = 30428;
inline constexpr int SkipAll = 30429;
// The three lists that showOptionLists fills and chosenOptions reads, in whichever dialog uses
// these ids.
inline constexpr int DownloadActionList = 30430;
inline constexpr int IncompleteList = 30431;
inline constexpr int TypeList = 30432;
inline constexpr int TargetFolder = 30433;
inline constexpr int ProtocolText = 30434;
inline constexpr int PropertiesName = 30435;
inline constexpr int PropertiesUrl = 30436;
inline constexpr int PropertiesType = 30437;
inline constexpr int PropertiesSize = 30438;
inline constexpr int PropertiesTime = 30439;
// The permission grid's twelve cells, row by row (read, write, execute, special), each row
// owner, group, others.
inline constexpr int FirstPermissionCell = 30470;
// Out of numeric order: the grid above takes 30470 to 30481 for its twelve cells, so 30441 and the
// search ids below do not collide with it.
inline constexpr int BrowseTargetFolder = 30441;
inline constexpr int SearchPattern = 30450;
inline constexpr int SearchFolder = 30451;
inline constexpr int SearchResults = 30452;
inline constexpr int SearchStatus = 30453;
inline constexpr int SearchFind = 30454;
inline constexpr int ShowInPanel = 30455;
// The search dialog's extra criteria controls run from 30460 to 30469, just below the permission
// cells.
inline constexpr int OlderThan = 30460;
inline constexpr int OlderThanCount = 30461;
inline constexpr int OlderThanUnit = 30462;
inline constexpr int DateRange = 30463;
inline constexpr int DateFrom = 30464;
inline constexpr int DateTo = 30465;
inline constexpr int Size = 30466;
inline constexpr int SizeOperator = 30467;
inline constexpr int SizeCount = 30468;
inline constexpr int SizeUnit = 30469;
}  // namespace control

namespace column {
// Texts of the list's column headers and sort choices.
inline constexpr std::uint32_t Name = 195;
inline constexpr std::uint32_t Size = 196;
inline constexpr std::uint32_t Time = 197;
inline constexpr std::uint32_t Type = 198;
inline constexpr std::uint32_t SortByName = 199;
inline constexpr std::uint32_t SortShortByName = 203;
}  // namespace column

}  // namespace zavro::ftpsites::ids
