/*
 * Constants shared across the explorer: resource numbers of strings, menus, dialogs and images,
 * command and control ids, private message numbers, timer ids with their periods, and values
 * written to the registry or compared. The confirmation dialog takes its sentences, button texts,
 * template numbers and control ids from here. The start code writes kVersion and the LanguageName
 * text to the registry on every start.
 */
#pragma once

#include <cstdint>

#include "platform/ui/Messages.h"

// The explorer's numbers: strings, menus, commands, controls, timers and private messages, as the
// system stores and sends them.
namespace zavro::explorer {

namespace strings {
// The same numbers recur among menus (101, 220) and images (101). Each namespace's values name a
// different kind of resource, so they must not be mixed between namespaces.
inline constexpr std::uint32_t ExplorerTitle = 101;
inline constexpr std::uint32_t RegistryTitle = 220;
inline constexpr std::uint32_t ResetDefaults = 707;
// The five confirmation sentences. sentenceFor picks one, and it is formatted with the last
// characters of the path as its argument.
inline constexpr std::uint32_t DeleteNonEmptyFolder = 11155;
inline constexpr std::uint32_t DeleteFile = 11156;
inline constexpr std::uint32_t DeleteReadOnlyFile = 11157;
inline constexpr std::uint32_t DeleteRomFile = 11158;
inline constexpr std::uint32_t OverwriteReadOnly = 11159;
// All is appended, after a space, to the proceed label to make the ProceedAll label. DeleteButton
// replaces the proceed label whenever the Delete bit is set.
inline constexpr std::uint32_t All = 11169;
inline constexpr std::uint32_t DeleteButton = 11170;
// Caption of reportError's message box when a file given on the command line cannot be opened.
inline constexpr std::uint32_t ErrorCaption = 711;
inline constexpr std::uint32_t InvalidRunPath = 11174;
inline constexpr std::uint32_t RecommendedPrograms = 11179;
inline constexpr std::uint32_t OtherPrograms = 11180;
inline constexpr std::uint32_t FolderGone = 16136;
inline constexpr std::uint32_t StartMenuShortcut = 16007;
inline constexpr std::uint32_t StartMenuBookmark = 16020;
inline constexpr std::uint32_t AsShortcut = 993;
inline constexpr std::uint32_t DeleteFolder = 1085;
inline constexpr std::uint32_t MoveFolderUp = 1088;
inline constexpr std::uint32_t MoveFolderDown = 1089;
inline constexpr std::uint32_t NoBookmarks = 18014;
inline constexpr std::uint32_t BookmarksEditTitle = 18015;
inline constexpr std::uint32_t SendToEditTitle = 18016;
inline constexpr std::uint32_t DownloadRegistry = 16036;
inline constexpr std::uint32_t DownloadFtp = 16037;
inline constexpr std::uint32_t DownloadRegistryTarget = 16038;
inline constexpr std::uint32_t DownloadFtpTarget = 16039;
inline constexpr std::uint32_t DownloadToday = 16040;
inline constexpr std::uint32_t DownloadTodayTarget = 16041;
// Written on every start as the registry value "Language" under the product key.
inline constexpr std::uint32_t LanguageName = 712;
inline constexpr std::uint32_t FontSmall = 16010;
inline constexpr std::uint32_t FontLarge = 16011;
inline constexpr std::uint32_t FontVeryLarge = 16012;
inline constexpr std::uint32_t FontNormal = 16013;
inline constexpr std::uint32_t OptionsTitle = 16015;
inline constexpr std::uint32_t RestartNeeded = 16019;
inline constexpr std::uint32_t AddInsTitle = 16023;
inline constexpr std::uint32_t CoreMissing = 16135;
inline constexpr std::uint32_t ResetButton = 17051;
// Texts of this program beyond the shipped tables.
inline constexpr std::uint32_t RegistryModuleMissing = 18001;
// Caption for RegistryModuleMissing, which is shown when the registry library has no path, fails
// to load or lacks its import function.
inline constexpr std::uint32_t RegistryImportCaption = 18002;
inline constexpr std::uint32_t OutsideDevice = 18003;
// Formatted with two arguments: the path and the system's message for the error (empty when there
// is none).
inline constexpr std::uint32_t CannotOpenFile = 18004;
inline constexpr std::uint32_t Usage = 18005;
inline constexpr std::uint32_t ReceiveUnavailable = 18006;
inline constexpr std::uint32_t AboutCaption = 18007;
inline constexpr std::uint32_t AboutText = 18008;
inline constexpr std::uint32_t ProgramNotInstalled = 18012;
inline constexpr std::uint32_t ApplicationFiles = 18013;
inline constexpr std::uint32_t SearchResultsTitle = 18017;
}  // namespace strings

// Menu resources.
namespace menus {
inline constexpr std::uint32_t ExplorerBar = 101;
inline constexpr std::uint32_t RegistryBar = 220;
inline constexpr std::uint32_t ExplorerList = 227;
inline constexpr std::uint32_t DropChoice = 235;
inline constexpr std::uint32_t RegistryList = 228;
inline constexpr std::uint32_t Context = 114;
}  // namespace menus

// Dialogs of this program's own.
namespace dialogs {
// ConfirmDelete is loaded for any kind with the Delete or ReadOnly bit, and ConfirmOverwrite for
// the rest. Each template must hold the controls that fill writes for that kind.
inline constexpr std::uint32_t ConfirmDelete = 18100;
inline constexpr std::uint32_t ConfirmOverwrite = 18101;
}  // namespace dialogs

// The controls of the confirmation dialogs.
namespace confirmControl {
// Sentence is written only in the delete template. TargetPath to SourceFacts and the two icons are
// written only in the overwrite one. Proceed to SkipAll, with the system Cancel id, end either
// dialog with the matching choice.
inline constexpr int Sentence = 1001;
inline constexpr int TargetPath = 1003;
inline constexpr int TargetFacts = 1004;
inline constexpr int SourcePath = 1006;
inline constexpr int SourceFacts = 1007;
inline constexpr int Proceed = 1010;
inline constexpr int ProceedAll = 1011;
inline constexpr int Skip = 1012;
inline constexpr int SkipAll = 1013;
// Owner-drawn: DrawItem for these two ids paints the target's or the source's file icon. Other
// owner-drawn controls are answered without drawing.
inline constexpr int TargetIcon = 1014;
inline constexpr int SourceIcon = 1015;
}  // namespace confirmControl

// Images.
namespace images {
inline constexpr std::uint32_t Bookmark = 216;
inline constexpr std::uint32_t BookmarkLarge = 247;
inline constexpr std::uint32_t ExplorerToolbar = 115;
inline constexpr std::uint32_t RegistryToolbar = 229;
inline constexpr std::uint32_t SecondToolbar = 201;
inline constexpr std::uint32_t ExplorerToolbarLarge = 245;
inline constexpr std::uint32_t RegistryToolbarLarge = 246;
inline constexpr std::uint32_t SecondToolbarLarge = 244;
inline constexpr std::uint32_t AppIcon = 101;
}  // namespace images

namespace command {
inline constexpr int SecondToolbar = 992;
inline constexpr int ViewDetails = 11110;
inline constexpr int ViewSmallIcons = 11111;
inline constexpr int ViewLargeIcons = 11112;
inline constexpr int ViewList = 11113;
inline constexpr int AutoArrange = 11114;
inline constexpr int ShowHeader = 11115;
// First/last bounds of command ranges. Counted inclusively, 12000 to 12014 and 12020 to 12034 are
// 15 ids each, and FirstOpenWith to LastOpenWith is 11.
inline constexpr int FirstBookmark = 12000;
inline constexpr int LastBookmark = 12014;
inline constexpr int FirstSendTo = 12020;
inline constexpr int LastSendTo = 12034;
inline constexpr int FirstColumn = 12060;
inline constexpr int DateAndTime = 12074;
inline constexpr int FirstArrange = 12080;
inline constexpr int Copy = 17005;
inline constexpr int Cut = 17006;
inline constexpr int Paste = 17007;
inline constexpr int PasteShortcut = 17008;
inline constexpr int EditBookmarks = 17009;
inline constexpr int NetworkDrop = 17010;
inline constexpr int Home = 17012;
inline constexpr int SelectAll = 17013;
inline constexpr int SysInfo = 17014;
inline constexpr int Refresh = 17015;
inline constexpr int Up = 17016;
inline constexpr int Rename = 17017;
inline constexpr int InvertSelection = 17019;
inline constexpr int Options = 17020;
inline constexpr int MultiSelect = 17021;
inline constexpr int Find = 17022;
inline constexpr int Open = 17023;
inline constexpr int Back = 17024;
inline constexpr int Forward = 17025;
inline constexpr int SendDrop = 17027;
inline constexpr int ShowFolderBar = 17028;
inline constexpr int ShowTree = 17029;
inline constexpr int OpenWith = 17030;
inline constexpr int Run = 17031;
inline constexpr int EditSendTo = 17038;
inline constexpr int View = 17040;
inline constexpr int Print = 17042;
inline constexpr int CopyTo = 17043;
inline constexpr int MoveTo = 17044;
inline constexpr int DragMode = 17048;
inline constexpr int DropCopy = 17049;
inline constexpr int DropMove = 17050;
inline constexpr int DownloadUpdate = 17052;
inline constexpr int FirstOpenWith = 17053;
inline constexpr int LastOpenWith = 17063;
// Every item command listed below, from OpenItem to EmptyBin, falls within 30000 to 30999. A range
// test against these two bounds therefore catches all of them. OpenItem shares the first number.
inline constexpr int FirstItemCommand = 30000;
inline constexpr int LastItemCommand = 30999;
inline constexpr int OpenItem = 30000;
inline constexpr int Delete = 30006;
inline constexpr int Properties = 30007;
inline constexpr int NewFolder = 30008;
inline constexpr int Decrypt = 30010;
inline constexpr int Encrypt = 30009;
inline constexpr int MapDrive = 30011;
inline constexpr int DisconnectDrive = 30012;
inline constexpr int Duplicate = 30013;
inline constexpr int ModuleFind = 30014;
inline constexpr int ModuleFindNext = 30015;
inline constexpr int Mail = 30017;
inline constexpr int Infrared = 30018;
inline constexpr int Receive = 30019;
inline constexpr int AddToArchive = 30020;
inline constexpr int Obex = 30025;
inline constexpr int Bluetooth = 30026;
inline constexpr int TodayShortcut = 30029;
inline constexpr int Restore = 30030;
inline constexpr int EmptyBin = 30031;
inline constexpr int About = 57664;
inline constexpr int Exit = 57665;
inline constexpr int Help = 57670;
}  // namespace command

namespace control {
inline constexpr int FolderBar = 10;
inline constexpr int Tree = 11;
inline constexpr int List = 12;
inline constexpr int SecondToolbar = 3500;
}  // namespace control

// The main window's private messages.
namespace msg {
// Private numbers start at 0x8000, the range left to applications, so they do not clash with
// system messages.
inline constexpr std::uint32_t OpenFolder = 0x8037;          // wParam 1: the start path
inline constexpr std::uint32_t OpenTreeSelection = 0x8038;
// What a command asked to show, once the command and the refresh after it are done.
inline constexpr std::uint32_t ShowAskedItem = 0x8039;
inline constexpr std::uint32_t ShowAskedResults = 0x803A;
inline constexpr std::uint32_t ShellChange = 0x8101;
}  // namespace msg

namespace timer {
// Each timer pairs an id with its period: DragExpand with 800 ms and Refresh with 1500 ms. The ids
// must stay distinct wherever both run on one window.
inline constexpr std::uintptr_t DragExpand = 16;
inline constexpr std::uint32_t kDragExpandMs = 800;
// A drag at the tree's edge scrolls it by one node at most this often.
inline constexpr std::uint32_t kDragScrollPauseMs = 75;
inline constexpr std::uintptr_t Refresh = 35;
inline constexpr std::uint32_t kRefreshMs = 1500;
}  // namespace timer

// The wParam of msg::OpenFolder.
inline constexpr ui::WParam kOpenStartPath = 1;
// The second of the two wParam values of msg::OpenFolder; the receiver tells the two cases apart
// only by this number.
inline constexpr ui::WParam kOpenHandedOver = 0;

// Written on every start as the DWORD "Version" under the product key.
inline constexpr std::uint32_t kVersion = 531;

// The namespace type of the registry's root, which keeps columns of its own.
inline constexpr std::uint16_t kRegistryRootType = 0x20;

}  // namespace zavro::explorer
