#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/fs/File.h"

// The index of a recycle bin, "~Recycle.zrb" in the bin folder: which original path each file in
// the bin came from, and how large it is. Little-endian:
//
//   header  u32 magic 0xEEBBCCAA, u32 entries in use, u32 entry slots, u32 total size
//   table   12-byte entries, oldest first: u32 CRC-32 of the lower-cased file name (UTF-16LE),
//           u32 size, u32 offset of the original path
//   paths   the original paths, UTF-16LE with terminators, in entry order
namespace zavro::core {

inline constexpr WStringView kRecycleIndexName = u"~Recycle.zrb";

struct RecycleEntry {
    std::uint32_t nameCrc = 0;
    std::uint32_t size = 0;
    WString originalPath;
};

// The CRC-32 (IEEE 802.3) of a file name, lower-cased, over its UTF-16LE bytes.
[[nodiscard]] std::uint32_t recycleNameCrc(WStringView fileName);

// Changes are written to the file as they are made, in an order that leaves a whole index
// whenever the process dies; they are made durable by sync(), which the destructor calls, so that
// an operation on many files syncs once instead of once a file (and once a second while it lasts,
// so that a power loss takes back at most its last second).
class RecycleIndex {
public:
    // Opens the index of a bin folder, creating it when missing. A damaged index is deleted
    // (with the bin folder, when that is empty) and err::InvalidData returned: the bin is then
    // used without an index. One that cannot be read now is left as it is, with the error.
    [[nodiscard]] static Result<RecycleIndex> open(WStringView binFolder);

    RecycleIndex(RecycleIndex&& other) noexcept;
    RecycleIndex& operator=(RecycleIndex&& other) = delete;
    ~RecycleIndex();

    [[nodiscard]] const std::vector<RecycleEntry>& entries() const noexcept { return m_entries; }
    [[nodiscard]] std::uint32_t totalSize() const noexcept { return m_total; }
    [[nodiscard]] std::uint32_t slots() const noexcept { return m_slots; }

    // Appends an entry, growing the table by 256 slots when it is full.
    Result<void> append(WStringView originalPath, std::uint32_t size);
    // The newest entry of a file name in the bin, or nothing.
    [[nodiscard]] std::optional<std::size_t> find(WStringView fileName) const;
    // Removes the entries first..last (inclusive). The table closes up in place; the paths of
    // the removed entries stay in the file until sync() writes it anew.
    Result<void> remove(std::size_t first, std::size_t last);
    // Makes the changes durable: the file is written anew without the paths removed entries
    // left behind, else synced.
    Result<void> sync();

private:
    explicit RecycleIndex(WString path) : m_path(std::move(path)) {}
    // Writes the whole index anew beside the old one and puts it in its place.
    Result<void> rewrite(std::uint32_t slots);
    // The index file, opened for writing on the first change after open or a rewrite.
    Result<fs::File*> file();
    // Writes the header: entries in use, slots and total.
    Result<void> writeHeader(fs::File& file, std::size_t count, std::uint32_t total);
    // Syncs the changes when the last sync is a second old.
    Result<void> syncNowAndThen();
    // Syncs the changes written since the last sync.
    Result<void> flushChanges();

    WString m_path;
    std::uint32_t m_slots = 0;
    std::uint32_t m_total = 0;
    std::vector<RecycleEntry> m_entries;
    // Where each entry's path lies in the file.
    std::vector<std::uint32_t> m_offsets;
    std::optional<fs::File> m_file;
    bool m_unsynced = false;
    std::uint32_t m_syncedAt = 0;  // the tick count of the last sync
    // Removed entries left their paths in the file.
    bool m_leftovers = false;
};

}  // namespace zavro::core
