#pragma once

#include <cstdint>
#include <span>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "support/ProgressMessages.h"

// The file-system side of copy, move and delete: the tree walk, the overwrite rule, the delete
// rule with the recycle bin, moves within a volume as renames. What to ask, what to report and
// where progress goes is the host's: the window's file-operation object, or the command line.
namespace zavro::core {

// Confirmation kinds, as the host is asked them.
namespace confirm {
inline constexpr std::uint32_t Delete = 1;
inline constexpr std::uint32_t Overwrite = 2;
inline constexpr std::uint32_t Rom = 0x10000000;
inline constexpr std::uint32_t ReadOnly = 0x20000000;
inline constexpr std::uint32_t FolderNotEmpty = 0x40000000;
}  // namespace confirm

enum class Answer { Yes, No, YesToAll, NoToAll, Cancel };

// Change notifications, with the path they concern.
namespace change {
inline constexpr std::uint32_t FileGone = 4;
inline constexpr std::uint32_t FolderMade = 8;
inline constexpr std::uint32_t FolderGone = 16;
inline constexpr std::uint32_t FolderChanged = 4096;
inline constexpr std::uint32_t FileRenamed = 8192;
}  // namespace change

// Message numbers of the errors the walk reports.
namespace failure {
inline constexpr std::uint32_t MissingPath = 4304;
inline constexpr std::uint32_t CannotMove = 4364;
inline constexpr std::uint32_t CannotCopy = 4365;
inline constexpr std::uint32_t CannotDelete = 4369;
inline constexpr std::uint32_t CannotDeleteFolder = 4370;
inline constexpr std::uint32_t CannotOverwrite = 4371;
inline constexpr std::uint32_t IntoItself = 4372;
inline constexpr std::uint32_t CannotMakeFolder = 4373;
}  // namespace failure

class FileOperationHost {
public:
    virtual ~FileOperationHost() = default;
    virtual Answer confirm(std::uint32_t kind, WStringView path) = 0;
    // True to go on with the next item.
    virtual bool reportError(std::uint32_t message, WStringView path, ErrorCode error) = 0;
    virtual void notify(std::uint32_t change, WStringView path) = 0;
    // Where progress messages go; null for none.
    virtual support::ProgressSink* progress() { return nullptr; }
};

enum class Operation { Copy, Move, Delete };

// Runs an operation on full device paths; copy and move go into `destinationFolder`. Returns
// false when it was cancelled or stopped by a failure the host did not go on from.
bool runFileOperation(Operation operation, std::span<const WString> sources,
                      WStringView destinationFolder, FileOperationHost& host);

// The name a copy gets in its own folder: "Копия name", then "Копия (2) name", ...
[[nodiscard]] WString duplicateName(WStringView folder, WStringView name);

// Whether two paths lie on one volume: internal storage, or the same storage card.
[[nodiscard]] bool onSameVolume(WStringView a, WStringView b);

}  // namespace zavro::core
