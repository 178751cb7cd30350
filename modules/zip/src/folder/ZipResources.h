/*
 * Names the numbers by which the module looks up its texts, dialog templates and dialog controls,
 * so the rest of the code refers to resources by name only. Texts and dialogs are std::uint32_t;
 * control numbers are int. Each value must equal the number the resource script gives the same
 * item. Changing a number on one side only makes the lookup find another resource or none at all.
 */
#pragma once

#include <cstdint>

// The numbers of res/ArchiveFolders.rc.
namespace zavro::zip::ids {

// Caption shared by general error messages, such as the one shown when an archive would be added
// into itself.
inline constexpr std::uint32_t Error = 711;

// The short and long forms of each sort choice, then the column headers, come in pairs of name,
// size and date.
inline constexpr std::uint32_t SortByName = 3241;
inline constexpr std::uint32_t SortBySize = 3243;
inline constexpr std::uint32_t SortByDate = 3255;
inline constexpr std::uint32_t SortLongByName = 3244;
inline constexpr std::uint32_t SortLongBySize = 3246;
inline constexpr std::uint32_t SortLongByDate = 3253;
inline constexpr std::uint32_t ColumnName = 3247;
inline constexpr std::uint32_t ColumnSize = 3249;
inline constexpr std::uint32_t ColumnDate = 3251;

// Captions and message texts for failed or refused operations, handed to fail(), showResult() or
// the host's inform().
inline constexpr std::uint32_t CompressionError = 3260;
inline constexpr std::uint32_t ExtractionError = 3261;
inline constexpr std::uint32_t MoveError = 3262;
inline constexpr std::uint32_t DeleteError = 3263;
inline constexpr std::uint32_t RenameError = 3264;
inline constexpr std::uint32_t ConfirmDelete = 3265;
inline constexpr std::uint32_t NothingToExtract = 3266;
inline constexpr std::uint32_t CannotDeleteSources = 3267;
inline constexpr std::uint32_t ArchiveIntoItself = 3268;
inline constexpr std::uint32_t DeleteQuestion = 3269;
// The numbers in this block need not run in order, so a new text must take a number used by no
// other text.
inline constexpr std::uint32_t NothingToDelete = 3222;
inline constexpr std::uint32_t CannotRenameFile = 3271;
inline constexpr std::uint32_t FolderExists = 3272;
inline constexpr std::uint32_t FileExists = 3273;
inline constexpr std::uint32_t SameFolder = 3274;
inline constexpr std::uint32_t TestPassed = 3275;
inline constexpr std::uint32_t FolderIntoItself = 3276;
inline constexpr std::uint32_t FailedEntriesKept = 3277;
inline constexpr std::uint32_t SourcesNotAddedKept = 3278;
inline constexpr std::uint32_t WriteBackQuestion = 3290;
inline constexpr std::uint32_t WriteBackCaption = 3291;
inline constexpr std::uint32_t CannotExecute = 3292;
inline constexpr std::uint32_t DocumentsKept = 3293;

// Status and label texts that beginProgress shows while the engine runs.
inline constexpr std::uint32_t StatusExtract = 3313;
inline constexpr std::uint32_t StatusAdd = 3314;
inline constexpr std::uint32_t StatusDelete = 3317;
inline constexpr std::uint32_t StatusTest = 3329;
inline constexpr std::uint32_t CopyingUnchanged = 3330;
inline constexpr std::uint32_t LabelAdding = 3331;
inline constexpr std::uint32_t LabelExtracting = 3332;
inline constexpr std::uint32_t LabelDeleting = 3333;
inline constexpr std::uint32_t LabelTesting = 3334;
inline constexpr std::uint32_t LabelArchive = 3341;
inline constexpr std::uint32_t BadNameCharacters = 3349;

// Texts of the commands the folder adds to a menu.
inline constexpr std::uint32_t MenuExtract = 3342;
inline constexpr std::uint32_t MenuComment = 3343;
inline constexpr std::uint32_t MenuTest = 3344;
inline constexpr std::uint32_t MenuView = 3345;

// Texts of the overwrite, add-method and level choices, and of the password, add and page dialogs.
inline constexpr std::uint32_t OverwriteAsk = 3306;
inline constexpr std::uint32_t OverwriteNever = 3309;
inline constexpr std::uint32_t MethodAdd = 3318;
inline constexpr std::uint32_t MethodUpdateAndAdd = 3321;
inline constexpr std::uint32_t LevelBest = 3322;
inline constexpr std::uint32_t LevelNone = 3326;
inline constexpr std::uint32_t PasswordsDiffer = 3283;
inline constexpr std::uint32_t EmptyPassword = 3284;
inline constexpr std::uint32_t ArchiveExists = 3285;
inline constexpr std::uint32_t ZipperCaption = 3286;
inline constexpr std::uint32_t CompressionPageTitle = 3287;
inline constexpr std::uint32_t ExtractionPageTitle = 3288;
// The properties pages.
inline constexpr std::uint32_t SizeBytes = 3295;
// Size texts picked by how large a size is, then the other fields of the properties pages.
inline constexpr std::uint32_t SizeKilobytes = 3296;
inline constexpr std::uint32_t SizeMegabytes = 3297;
inline constexpr std::uint32_t SizeGigabytes = 3298;
inline constexpr std::uint32_t RatioFormat = 3299;
inline constexpr std::uint32_t ContentsFormat = 3300;
inline constexpr std::uint32_t UnknownType = 3301;
inline constexpr std::uint32_t FolderType = 3302;
inline constexpr std::uint32_t SeveralFiles = 3303;
inline constexpr std::uint32_t ArchivePageTitle = 3304;
inline constexpr std::uint32_t FilePageTitle = 3305;
inline constexpr std::uint32_t EntriesPageTitle = 3310;
inline constexpr std::uint32_t PropertiesCaption = 3311;

namespace dialog {
// Dialog templates, in their own namespace so their numbers read apart from the text numbers
// above.
inline constexpr std::uint32_t Overwrite = 3400;
inline constexpr std::uint32_t AskPassword = 3401;
inline constexpr std::uint32_t ExtractTo = 3402;
inline constexpr std::uint32_t AddToArchive = 3403;
inline constexpr std::uint32_t NewPassword = 3404;
inline constexpr std::uint32_t CompressionPage = 3405;
inline constexpr std::uint32_t ExtractionPage = 3406;
inline constexpr std::uint32_t Comment = 3407;
inline constexpr std::uint32_t ArchivePage = 3470;
inline constexpr std::uint32_t FilePage = 3471;
inline constexpr std::uint32_t EntriesPage = 3472;
}  // namespace dialog

namespace control {
// Numbers of the controls inside the dialogs above, grouped by the dialog that holds them.
inline constexpr int OverwriteName = 3410;
inline constexpr int Replace = 3411;
inline constexpr int ReplaceAll = 3412;
inline constexpr int Skip = 3413;
inline constexpr int SkipAll = 3414;
inline constexpr int Password = 3420;
inline constexpr int RememberPassword = 3421;
inline constexpr int Destination = 3430;
inline constexpr int Browse = 3431;
inline constexpr int KeepFolders = 3432;
inline constexpr int OverwriteMethod = 3433;
inline constexpr int ArchiveName = 3440;
inline constexpr int ArchiveFolder = 3441;
inline constexpr int BrowseFolder = 3442;
inline constexpr int AddMethod = 3443;
inline constexpr int AddLevel = 3444;
inline constexpr int SetPassword = 3445;
inline constexpr int Confirmation = 3446;
inline constexpr int UpdateMethod = 3450;
inline constexpr int CompressLevel = 3451;
inline constexpr int VerifyAfterCompress = 3452;
inline constexpr int UseFolderNames = 3453;
inline constexpr int OverwriteMode = 3454;
inline constexpr int AnsiCodePage = 3455;
inline constexpr int PageDefaults = 3456;
inline constexpr int CommentText = 3460;
// Fields of the archive, file and entries properties pages.
inline constexpr int PropName = 3480;
inline constexpr int PropType = 3481;
inline constexpr int PropFolder = 3482;
inline constexpr int PropContents = 3483;
inline constexpr int PropSize = 3484;
inline constexpr int PropCreated = 3485;
inline constexpr int PropModified = 3486;
inline constexpr int PropOpened = 3487;
inline constexpr int PropRatio = 3488;
inline constexpr int PropReadOnly = 3489;
inline constexpr int PropHidden = 3490;
inline constexpr int PropArchive = 3491;
inline constexpr int PropSystem = 3492;
inline constexpr int PropPacked = 3493;
}  // namespace control

}  // namespace zavro::zip::ids
