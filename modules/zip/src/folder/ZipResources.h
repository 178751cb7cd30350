#pragma once

#include <cstdint>

// The numbers of res/ArchiveFolders.rc.
namespace zavro::zip::ids {

inline constexpr std::uint32_t Error = 711;

inline constexpr std::uint32_t SortByName = 3241;
inline constexpr std::uint32_t SortBySize = 3243;
inline constexpr std::uint32_t SortByDate = 3255;
inline constexpr std::uint32_t SortLongByName = 3244;
inline constexpr std::uint32_t SortLongBySize = 3246;
inline constexpr std::uint32_t SortLongByDate = 3253;
inline constexpr std::uint32_t ColumnName = 3247;
inline constexpr std::uint32_t ColumnSize = 3249;
inline constexpr std::uint32_t ColumnDate = 3251;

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
inline constexpr std::uint32_t NothingToDelete = 3222;
inline constexpr std::uint32_t CannotRenameFile = 3271;
inline constexpr std::uint32_t FolderExists = 3272;
inline constexpr std::uint32_t FileExists = 3273;
inline constexpr std::uint32_t SameFolder = 3274;
inline constexpr std::uint32_t TestPassed = 3275;
inline constexpr std::uint32_t FolderIntoItself = 3276;
inline constexpr std::uint32_t FailedEntriesKept = 3277;
inline constexpr std::uint32_t SourcesNotAddedKept = 3278;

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

inline constexpr std::uint32_t MenuExtract = 3342;
inline constexpr std::uint32_t MenuComment = 3343;
inline constexpr std::uint32_t MenuTest = 3344;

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

namespace dialog {
inline constexpr std::uint32_t Overwrite = 3400;
inline constexpr std::uint32_t AskPassword = 3401;
inline constexpr std::uint32_t ExtractTo = 3402;
inline constexpr std::uint32_t AddToArchive = 3403;
inline constexpr std::uint32_t NewPassword = 3404;
inline constexpr std::uint32_t CompressionPage = 3405;
inline constexpr std::uint32_t ExtractionPage = 3406;
inline constexpr std::uint32_t Comment = 3407;
}  // namespace dialog

namespace control {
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
}  // namespace control

}  // namespace zavro::zip::ids
