#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/fs/FileFinder.h"
#include "platform/ui/Types.h"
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

// The answers given "for all" so far in one operation. Answering a plain kind (one with 0x1) for
// all covers the plain deletion too, so that a yes to all for read-only files does not ask again
// for the ordinary ones, and a no to all for deletions says no to full folders as well.
class ConfirmationMemory {
public:
    // The remembered answer for a kind: true yes, false no, nullopt ask.
    [[nodiscard]] std::optional<bool> recall(std::uint32_t kind) const;
    void remember(std::uint32_t kind, bool yes);

private:
    std::set<std::uint32_t> m_yes;
    std::set<std::uint32_t> m_no;
};

// Events of change notifications, with the path they concern.
namespace change {
inline constexpr std::uint32_t ItemDeleted = 4;
inline constexpr std::uint32_t FolderCreated = 8;
inline constexpr std::uint32_t FolderRemoved = 16;
inline constexpr std::uint32_t ShareMapped = 512;
inline constexpr std::uint32_t ShareDisconnected = 1024;
inline constexpr std::uint32_t FolderContentsChanged = 4096;
inline constexpr std::uint32_t ItemChanged = 8192;  // renamed, or its attributes changed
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
// Asked instead of CannotOverwrite when the file in the way is in ROM: yes goes on.
inline constexpr std::uint32_t CannotOverwriteRom = 4391;
}  // namespace failure

// What the copy loop asks of whoever runs it: the answers to its questions, whether to go on
// after a failure, and where its changes and progress go.
class CopyLoopControl {
public:
    virtual ~CopyLoopControl() = default;
    // `second` is the source when a file would be overwritten, else empty.
    virtual Answer confirm(std::uint32_t kind, WStringView path, WStringView second) = 0;
    // True to go on with the next item.
    virtual bool reportError(std::uint32_t message, WStringView path, ErrorCode error) = 0;
    virtual void notify(std::uint32_t change, WStringView path) = 0;
    // Where progress messages go; null for none.
    virtual support::ProgressSink* progress() { return nullptr; }
    // Deletions destroy files instead of recycling them, whatever the settings say.
    [[nodiscard]] virtual bool permanentDelete() const { return false; }
};

// What a command of the file-operation object needs of whoever gave it, beyond the copy loop's
// policy: a yes-or-no question, a message, a failure in a text of its own, the properties of
// items, a progress display, and the windows that modules attach their own dialogs to.
class CommandHost {
public:
    virtual ~CommandHost() = default;
    [[nodiscard]] virtual CopyLoopControl& copyLoop() = 0;
    virtual bool ask(WStringView question, WStringView caption) = 0;
    virtual void inform(WStringView text, WStringView caption) = 0;
    virtual void reportFailure(WStringView text) = 0;
    virtual void showProperties(std::span<const WString> paths) = 0;
    // A progress display for `range` (bytes or files), with an overall bar when `multi`; the
    // status text and the two labels are given. Gone at endProgress. None by default: the copy
    // loop's progress sink is all there is.
    virtual void beginProgress(bool /*multi*/, std::uint64_t /*range*/, WStringView /*status*/,
                               WStringView /*firstLabel*/, WStringView /*secondLabel*/) {}
    virtual void endProgress() {}
    // Whether beginProgress shows anything: an operation is measured for a display of progress
    // only.
    [[nodiscard]] virtual bool showsProgress() const { return true; }
    [[nodiscard]] virtual ui::WindowHandle ownerWindow() const { return {}; }
    [[nodiscard]] virtual ui::WindowHandle progressWindow() const { return {}; }
};

enum class Operation { Copy, Move, Delete, Duplicate };

// What an operation is about to go through: the files (folders count by their contents) and
// their bytes.
struct OperationSize {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// The folder listings a copy or a move walks. Those read to measure it are kept, so that each
// folder is read once (up to a bound on the items kept; the walk reads the folders beyond it
// again). Where nothing needs the items' sizes, as when no progress is shown, the folders are read
// for their names alone.
class FolderListings {
public:
    explicit FolderListings(bool withSizes = true) : m_withSizes(withSizes) {}
    void keep(const WString& folder, std::vector<fs::FindData> items);
    // A folder's listing: the one kept for it, else read now.
    [[nodiscard]] Result<std::vector<fs::FindData>> take(const WString& folder);

private:
    bool m_withSizes;
    std::unordered_map<WString, std::vector<fs::FindData>> m_folders;
    std::size_t m_items = 0;
};

// With `listings`, the folders' listings are kept there for the walk.
[[nodiscard]] OperationSize measureSources(std::span<const WString> sources,
                                           FolderListings* listings = nullptr);

// Runs an operation on full device paths; copy and move go into `destinationFolder`, duplicates
// stay beside their sources (folders are skipped). Progress goes to the host's sink in bytes for
// operations that copy contents, else in files. Returns false when it was cancelled or stopped by
// a failure the host did not go on from. Copies and moves take the listings that measuring kept.
bool runFileOperation(Operation operation, std::span<const WString> sources,
                      WStringView destinationFolder, CopyLoopControl& control,
                      FolderListings* listings = nullptr);

// Moves one file or folder to a new full path (a rename across folders or volumes).
bool moveItem(const WString& source, const WString& destination, CopyLoopControl& control);

// Whether an operation copies file contents (and so counts its progress in bytes).
[[nodiscard]] bool copiesContents(Operation operation, std::span<const WString> sources,
                                  WStringView destinationFolder);

// The overwrite rule for a file to be written at `destination`: when something is there, the
// host is asked (answers for all remembered); a read-only file is made writable, then deleted,
// or, with Clearing::TestReplace, only renamed to a free "ZTMP%d.$$$" name and back, for writers
// (encryption) that replace the file themselves once the new one is complete and must leave it
// alone when they fail. A deletion or test that fails is reported with `failure`; the host's
// answer says whether to go on.
enum class Destination { Clear, Skip, Cancel };
enum class Clearing { Delete, TestReplace };
Destination clearDestination(WStringView source, WStringView destination, std::uint32_t failure,
                             ConfirmationMemory& memory, CopyLoopControl& control,
                             Clearing clearing = Clearing::Delete);

// Puts files of a recycle bin back where they came from, asking before it overwrites.
bool restoreFromBin(std::span<const WString> binFiles, CopyLoopControl& control);

// The name a copy gets in its own folder: "Копия name", then "Копия (2) name", ...
[[nodiscard]] WString duplicateName(WStringView folder, WStringView name);

// Whether two paths lie on one volume: internal storage, or the same storage card.
[[nodiscard]] bool onSameVolume(WStringView a, WStringView b);

}  // namespace zavro::core
