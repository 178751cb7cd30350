/*
 * Names the numeric resource ids the folder hands to support::loadText and support::formatText for
 * messages and captions, to dialog templates, and to dialog controls. String ids sit at namespace
 * level, template ids in dialog, and control ids in control. Each value has to match the resource
 * it names, and no two may share a number.
 */
#pragma once

#include <cstdint>

#include "registry/RegFileStatus.h"

// The numbers of res/RegistryFolders.rc that the folder loads (the .reg reports' own are beside
// the .reg code).
namespace zavro::registryfolders::ids {

// Title that shownName gives the root item.
inline constexpr std::uint32_t MyRegistry = 10100;
inline constexpr std::uint32_t SortByName = 10101;
inline constexpr std::uint32_t SortByValue = 10102;
inline constexpr std::uint32_t SortLongByName = 10103;
inline constexpr std::uint32_t SortLongByValue = 10104;
inline constexpr std::uint32_t ColumnName = 10105;
inline constexpr std::uint32_t ColumnValue = 10106;
inline constexpr std::uint32_t NewMenu = 10107;
inline constexpr std::uint32_t Title = 10111;
// Shown by valueText for the unnamed value when it holds no data.
inline constexpr std::uint32_t ValueNotSet = 10127;

// Messages and captions used by RegistryTransfers for copy, move, rename and delete. Those passed
// to formatText take arguments; for example, CopyIntoHolder receives the item's shown name, and
// ValueCopyError receives a value name and a loaded reason text.
inline constexpr std::uint32_t CannotOpenParent = 10131;
inline constexpr std::uint32_t NoSuchValue = 10132;
inline constexpr std::uint32_t CopyIntoItself = 10134;
inline constexpr std::uint32_t CopyIntoHolder = 10135;
inline constexpr std::uint32_t ValueCopyError = 10136;
inline constexpr std::uint32_t DeleteValueCaption = 10138;
inline constexpr std::uint32_t DeleteKeyCaption = 10139;
inline constexpr std::uint32_t RenameKeyCaption = 10140;
inline constexpr std::uint32_t RenameValueCaption = 10141;
inline constexpr std::uint32_t CannotCreateNewKey = 10143;
inline constexpr std::uint32_t KeyNameExists = 10144;
inline constexpr std::uint32_t ConfirmDeleteCaption = 10145;
inline constexpr std::uint32_t DeleteKeyQuestion = 10146;
inline constexpr std::uint32_t DeleteValueQuestion = 10147;
inline constexpr std::uint32_t DeleteItemsCaption = 10148;
inline constexpr std::uint32_t KeyNotDeleted = 10149;
inline constexpr std::uint32_t ValueNotDeleted = 10150;
inline constexpr std::uint32_t SomeNotDeleted = 10151;
inline constexpr std::uint32_t MoveItemsCaption = 10152;
inline constexpr std::uint32_t CopyItemsCaption = 10154;
inline constexpr std::uint32_t CannotOpenKey = 10156;
inline constexpr std::uint32_t KeyCopyError = 10157;
// Formatted with the value name and its data size in bytes, passed as int.
inline constexpr std::uint32_t OverwriteValueQuestion = 10159;
inline constexpr std::uint32_t NonEmptyKeyQuestion = 10160;
inline constexpr std::uint32_t MoveQuestion = 10164;
inline constexpr std::uint32_t RenameQuestion = 10166;
inline constexpr std::uint32_t EmptyName = 10167;
inline constexpr std::uint32_t BackslashInKeyName = 10169;
inline constexpr std::uint32_t KeyNotMovedWhole = 10170;

// The numbers in this block are not in order (for example, NewBinaryTitle is 10110 beside 10125).
// A new id has to be checked against the whole list, not just its neighbours.
inline constexpr std::uint32_t NoValueName = 10108;
inline constexpr std::uint32_t CannotCreateValue = 10109;
inline constexpr std::uint32_t EmptyLinesRemoved = 10120;
inline constexpr std::uint32_t InvalidDword = 10121;
inline constexpr std::uint32_t NewDwordTitle = 10123;
inline constexpr std::uint32_t NewStringTitle = 10124;
inline constexpr std::uint32_t NewMultiStringTitle = 10125;
inline constexpr std::uint32_t NewBinaryTitle = 10110;
inline constexpr std::uint32_t ErrorTitle = 10126;
inline constexpr std::uint32_t ValueNameExists = 10130;
inline constexpr std::uint32_t ModifyQuestion = 10163;
inline constexpr std::uint32_t ModifyTitle = 10171;
inline constexpr std::uint32_t NewKeyTitle = 10122;
inline constexpr std::uint32_t NewKeyFailed = 10128;
inline constexpr std::uint32_t NewKeyExists = 10129;
inline constexpr std::uint32_t ImportCaption = 10117;
inline constexpr std::uint32_t ImportQuestion = 10168;
inline constexpr std::uint32_t TooLongToEdit = 10172;
inline constexpr std::uint32_t SearchFinished = 10119;
inline constexpr std::uint32_t EndOfRegistry = 10162;
// Loaded by AddPropertyPage as the options page's title.
inline constexpr std::uint32_t OptionsPageTitle = 10173;
inline constexpr std::uint32_t RegFilesFilter = 10174;
inline constexpr std::uint32_t DeleteButton = 10176;
inline constexpr std::uint32_t DeleteAllButton = 10177;
inline constexpr std::uint32_t ExportCaption = 10155;

// The value dialogs and their controls.
namespace dialog {
// Dialog template ids, of the same unsigned type as the string ids.
inline constexpr std::uint32_t String = 10301;
inline constexpr std::uint32_t Dword = 10302;
inline constexpr std::uint32_t MultiString = 10303;
inline constexpr std::uint32_t NewKey = 10304;
inline constexpr std::uint32_t Binary = 10305;
inline constexpr std::uint32_t Find = 10306;
inline constexpr std::uint32_t Searching = 10307;
// Passed as templateId in the options page record.
inline constexpr std::uint32_t OptionsPage = 10308;
inline constexpr std::uint32_t Exporting = 10309;
inline constexpr std::uint32_t Confirm = 10340;
}  // namespace dialog

namespace control {
// Control ids are int, the type the dialog button calls take.
inline constexpr int Name = 10310;
inline constexpr int Data = 10311;
inline constexpr int Hex = 10312;
inline constexpr int Dec = 10313;
inline constexpr int FindText = 10320;
inline constexpr int FindKeys = 10321;
inline constexpr int FindValues = 10322;
inline constexpr int FindData = 10323;
inline constexpr int FindWholeWords = 10324;
inline constexpr int FindMatchCase = 10325;
// Used in kBoxes, each paired with the RegistryOptions member of the same name.
inline constexpr int ConfirmOverwrite = 10330;
inline constexpr int ConfirmDelete = 10331;
inline constexpr int ConfirmDeleteNonEmpty = 10332;
inline constexpr int PromptModify = 10333;
inline constexpr int ListShowKeys = 10334;
// The Confirm dialog's message text and its four answer buttons.
inline constexpr int ConfirmMessage = 10341;
inline constexpr int ConfirmProceed = 10342;
inline constexpr int ConfirmProceedAll = 10343;
inline constexpr int ConfirmSkip = 10344;
inline constexpr int ConfirmSkipAll = 10345;
}  // namespace control

}  // namespace zavro::registryfolders::ids
