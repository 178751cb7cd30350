#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/Case.h"

// The recycle bins: a hidden folder "~Recycled" at the top of each volume (internal storage and
// every storage card), with an index of where each file came from. Deleted files go there
// instead of being destroyed, and the bins are kept below a share of their volume's capacity.
namespace zavro::core::recycle {

inline constexpr WStringView kBinFolderName = u"~Recycled";

struct Settings {
    bool disabled = false;  // "RecycleBinDisable": deleted files are destroyed at once
    std::uint32_t percent =
        10;  // "RecycleBinPercDrive": each bin's limit, in percent of its volume

    [[nodiscard]] static Settings load();
    Result<void> save() const;
};

// The bin of a path's volume: "\Card\~Recycled" for a path on a storage card, else "\~Recycled".
[[nodiscard]] WString binFolderOf(WStringView path);

// Every bin that exists: internal storage first, then the storage cards' in their order.
[[nodiscard]] std::vector<WString> existingBins();

enum class Disposal { Recycled, Destroyed };

// Recycles a file, or destroys it when the bin cannot take it (a file of 4 GB or more, one in the
// network folder, a path too long for the bin). Deleting a file that is in a bin destroys it and
// drops its index entry. The bin is then trimmed to its limit.
[[nodiscard]] Result<Disposal> recycleFile(WStringView path);

// Recycles the files of one operation as recycleFile does, each bin's index read once: every
// file's entry is written as the file goes in (a process killed part-way keeps the entries of the
// files it moved), and the indexes are synced once, when the recycler ends.
class Recycler {
public:
    explicit Recycler(Settings settings = Settings::load());
    Recycler(const Recycler&) = delete;
    Recycler& operator=(const Recycler&) = delete;
    ~Recycler();

    [[nodiscard]] Result<Disposal> recycle(WStringView path);
    // The same for a file the caller has just found: its attributes and size are taken as given.
    [[nodiscard]] Result<Disposal> recycle(WStringView path, const fs::FindData& found);

private:
    struct Bin;
    // The bin of a path's volume, found once for each top-level folder.
    const WString& binFolderFor(const WString& path);
    // The bin of a folder, read when it is first used; its index opened again, should that have
    // failed before.
    Bin& bin(WStringView folder);
    [[nodiscard]] Bin* known(WStringView folder);
    void forget(WStringView folder);

    Settings m_settings;
    std::vector<std::unique_ptr<Bin>> m_bins;
    std::map<WString, WString, text::LessNoCase> m_binOfTop;
};

// Where a file in a bin came from (its newest index entry); err::FileNotFound without one.
[[nodiscard]] Result<WString> originalPath(WStringView binFile);

// Moves a file in a bin back where it came from, creating the folders on the way (each one made
// is reported to `folderMade`), and drops its index entry. A file already at the original place
// is left alone: err::AlreadyExists.
Result<WString> restoreFile(WStringView binFile, void (*folderMade)(WStringView, void*) = nullptr,
                            void* context = nullptr);

// Drops the index entry of a file taken out of its bin by a move.
void forgetFile(WStringView binFile);

// Deletes every bin with everything in it.
void emptyAll();

// Deletes the oldest files of a bin until its total is within the limit.
void trimBin(WStringView bin, std::uint64_t limitBytes);

// Trims every bin to its limit; with recycling disabled or a limit below 1 percent the bins are
// emptied instead.
void trimAll();

}  // namespace zavro::core::recycle
