#include "RecycleIndex.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <zlib.h>

#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileOperations.h"
#include "platform/sys/Time.h"
#include "platform/text/Case.h"

namespace zavro::core {

namespace {

constexpr std::uint32_t kMagic = 0xEEBBCCAA;
constexpr std::uint32_t kHeaderSize = 16;
constexpr std::uint32_t kEntrySize = 12;
constexpr std::uint32_t kSlotStep = 256;
// Paths longer than this are damage, not a real path.
constexpr std::size_t kMaxPathChars = 32768;

void put32(std::vector<std::byte>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

std::uint32_t read32(std::span<const std::byte> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::to_integer<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

Result<std::vector<std::byte>> readWhole(WStringView path) {
    // An index open for changes is whole between any two of its writes: reading it then is safe.
    fs::File file = ZTRY(fs::File::open(path, fs::access::Read, fs::share::Read | fs::share::Write,
                                        fs::Disposition::OpenExisting));
    const std::uint64_t size = ZTRY(file.size());
    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t n = ZTRY(file.read(std::span(bytes).subspan(done)));
        if (n == 0)
            return Failure{err::HandleEof};
        done += n;
    }
    return bytes;
}

// The entries of an index file; err::InvalidData when it is damaged.
Result<std::vector<RecycleEntry>> parse(std::span<const std::byte> bytes, std::uint32_t& slots,
                                        std::uint32_t& total, std::vector<std::uint32_t>& offsets) {
    if (bytes.size() < kHeaderSize || read32(bytes, 0) != kMagic)
        return Failure{err::InvalidData};
    const std::uint32_t count = read32(bytes, 4);
    slots = read32(bytes, 8);
    total = read32(bytes, 12);
    if (count > slots || kHeaderSize + std::uint64_t{slots} * kEntrySize > bytes.size()) {
        return Failure{err::InvalidData};
    }
    std::vector<RecycleEntry> entries(count);
    offsets.resize(count);
    // Each path of a sound index has bytes of its own. Entries that share one long path would
    // otherwise multiply the file's size in memory.
    std::size_t pathChars = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + std::size_t{i} * kEntrySize;
        entries[i].nameCrc = read32(bytes, at);
        entries[i].size = read32(bytes, at + 4);
        offsets[i] = read32(bytes, at + 8);
        std::size_t offset = offsets[i];
        WString& path = entries[i].originalPath;
        for (; offset + 1 < bytes.size() && path.size() < kMaxPathChars; offset += 2) {
            const auto c = static_cast<char16_t>(std::to_integer<unsigned>(bytes[offset]) |
                                                 std::to_integer<unsigned>(bytes[offset + 1]) << 8);
            if (c == u'\0')
                break;
            path.push_back(c);
        }
        pathChars += path.size();
        if (pathChars > bytes.size() / 2)
            return Failure{err::InvalidData};
    }
    return entries;
}

}  // namespace

std::uint32_t recycleNameCrc(WStringView fileName) {
    const WString lower = text::toLower(fileName);
    std::vector<Bytef> bytes;
    bytes.reserve(lower.size() * 2);
    for (char16_t c : lower) {
        bytes.push_back(static_cast<Bytef>(c & 0xFF));
        bytes.push_back(static_cast<Bytef>(c >> 8));
    }
    return static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

Result<RecycleIndex> RecycleIndex::open(WStringView binFolder) {
    RecycleIndex index(fs::joinPath(binFolder, kRecycleIndexName));
    auto bytes = readWhole(index.m_path);
    if (!bytes && (bytes.error() == err::FileNotFound || bytes.error() == err::PathNotFound)) {
        ZTRY(index.rewrite(kSlotStep));
        return index;
    }
    // An index that cannot be read now (another program holds it, the disk fails) is not damaged:
    // it stays, and this use of the bin goes without it.
    if (!bytes)
        return Failure{bytes.error()};
    auto entries = parse(*bytes, index.m_slots, index.m_total, index.m_offsets);
    if (!entries) {
        (void)fs::setAttributes(index.m_path, 0);
        (void)fs::deleteFile(index.m_path);
        (void)fs::removeDirectory(binFolder);
        return Failure{err::InvalidData};
    }
    index.m_entries = std::move(entries).value();
    index.m_syncedAt = sys::tickCount();
    return index;
}

RecycleIndex::RecycleIndex(RecycleIndex&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_slots(other.m_slots),
      m_total(other.m_total),
      m_entries(std::move(other.m_entries)),
      m_offsets(std::move(other.m_offsets)),
      m_file(std::exchange(other.m_file, std::nullopt)),
      m_unsynced(std::exchange(other.m_unsynced, false)),
      m_syncedAt(other.m_syncedAt),
      m_leftovers(std::exchange(other.m_leftovers, false)) {}

RecycleIndex::~RecycleIndex() {
    (void)sync();
}

Result<void> RecycleIndex::rewrite(std::uint32_t slots) {
    std::vector<std::byte> bytes(kHeaderSize + std::size_t{slots} * kEntrySize);
    put32(bytes, 0, kMagic);
    put32(bytes, 4, static_cast<std::uint32_t>(m_entries.size()));
    put32(bytes, 8, slots);
    put32(bytes, 12, m_total);
    std::vector<std::uint32_t> offsets;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::size_t at = kHeaderSize + i * kEntrySize;
        offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
        put32(bytes, at, m_entries[i].nameCrc);
        put32(bytes, at + 4, m_entries[i].size);
        put32(bytes, at + 8, offsets.back());
        for (char16_t c : m_entries[i].originalPath) {
            bytes.push_back(static_cast<std::byte>(c & 0xFF));
            bytes.push_back(static_cast<std::byte>(c >> 8));
        }
        bytes.push_back(std::byte{0});
        bytes.push_back(std::byte{0});
    }
    // The new index is written beside the old one ("~Recycle.zrb2") and takes its place in one
    // step, so a failure leaves the old index as it was. It is synced before it does: a power
    // loss must not leave a renamed file whose bytes never reached the card.
    m_file.reset();
    const WString temporary = m_path + u"2";
    {
        fs::File file = ZTRY(fs::File::open(temporary, fs::access::Write, fs::share::None,
                                            fs::Disposition::CreateAlways, fs::attr::Hidden));
        const std::size_t written = ZTRY(file.write(bytes));
        if (written != bytes.size())
            return Failure{err::WriteFault};
        ZTRY(file.flush());
    }
    const bool replacing = fs::getAttributes(m_path).ok();
    if (auto replaced =
            replacing ? fs::replaceFile(temporary, m_path) : fs::moveFile(temporary, m_path);
        !replaced) {
        (void)fs::deleteFile(temporary);
        return replaced;
    }
    m_slots = slots;
    m_offsets = std::move(offsets);
    m_unsynced = false;
    m_leftovers = false;
    return {};
}

Result<fs::File*> RecycleIndex::file() {
    // Emptying the bin deletes the index even while an operation holds it open.
    if (!m_file) {
        m_file = ZTRY(fs::File::open(m_path, fs::access::Write, fs::share::Read | fs::share::Delete,
                                     fs::Disposition::OpenExisting));
    }
    return &*m_file;
}

Result<void> RecycleIndex::writeHeader(fs::File& file, std::size_t count, std::uint32_t total) {
    std::vector<std::byte> header(kHeaderSize);
    put32(header, 0, kMagic);
    put32(header, 4, static_cast<std::uint32_t>(count));
    put32(header, 8, m_slots);
    put32(header, 12, total);
    ZTRY(file.seek(0, fs::SeekFrom::Begin));
    ZTRY(file.write(header));
    return {};
}

Result<void> RecycleIndex::append(WStringView originalPath, std::uint32_t size) {
    if (m_entries.size() >= m_slots)
        ZTRY(rewrite(m_slots + kSlotStep));
    fs::File& file = *ZTRY(this->file());
    // The path goes at the end of the file, then its entry, then the header that counts it: a
    // process that dies between any two of them leaves the index as it was.
    m_unsynced = true;
    const std::uint64_t end = ZTRY(file.seek(0, fs::SeekFrom::End));
    std::vector<std::byte> path;
    for (char16_t c : originalPath) {
        path.push_back(static_cast<std::byte>(c & 0xFF));
        path.push_back(static_cast<std::byte>(c >> 8));
    }
    path.resize(path.size() + 2);
    ZTRY(file.write(path));
    RecycleEntry entry{recycleNameCrc(fs::pathName(originalPath)), size, WString(originalPath)};
    std::vector<std::byte> record(kEntrySize);
    put32(record, 0, entry.nameCrc);
    put32(record, 4, size);
    put32(record, 8, static_cast<std::uint32_t>(end));
    ZTRY(file.seek(kHeaderSize + static_cast<std::int64_t>(m_entries.size()) * kEntrySize,
                   fs::SeekFrom::Begin));
    ZTRY(file.write(record));
    ZTRY(writeHeader(file, m_entries.size() + 1, m_total + size));
    m_entries.push_back(std::move(entry));
    m_offsets.push_back(static_cast<std::uint32_t>(end));
    m_total += size;
    return syncNowAndThen();
}

std::optional<std::size_t> RecycleIndex::find(WStringView fileName) const {
    const std::uint32_t crc = recycleNameCrc(fileName);
    const WString suffix = u"\\" + WString(fileName);
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        if (m_entries[i].nameCrc == crc &&
            text::endsWithNoCase(m_entries[i].originalPath, suffix)) {
            return i;
        }
    }
    return std::nullopt;
}

Result<void> RecycleIndex::remove(std::size_t first, std::size_t last) {
    if (first > last || last >= m_entries.size())
        return Failure{err::InvalidParameter};
    fs::File& file = *ZTRY(this->file());
    m_unsynced = true;
    // The entries after the removed ones move up, written before the header that counts them: a
    // process that dies between the two (or within the first) leaves an entry twice, none missing.
    const std::size_t count = m_entries.size() - (last - first + 1);
    std::vector<std::byte> table((count - first) * kEntrySize);
    for (std::size_t i = last + 1; i < m_entries.size(); ++i) {
        const std::size_t at = (i - (last + 1)) * kEntrySize;
        put32(table, at, m_entries[i].nameCrc);
        put32(table, at + 4, m_entries[i].size);
        put32(table, at + 8, m_offsets[i]);
    }
    std::uint32_t total = m_total;
    for (std::size_t i = first; i <= last; ++i)
        total -= std::min(total, m_entries[i].size);
    if (!table.empty()) {
        ZTRY(file.seek(kHeaderSize + static_cast<std::int64_t>(first) * kEntrySize,
                       fs::SeekFrom::Begin));
        ZTRY(file.write(table));
    }
    ZTRY(writeHeader(file, count, total));
    m_leftovers = true;
    const auto from = static_cast<std::ptrdiff_t>(first);
    const auto to = static_cast<std::ptrdiff_t>(last + 1);
    m_entries.erase(m_entries.begin() + from, m_entries.begin() + to);
    m_offsets.erase(m_offsets.begin() + from, m_offsets.begin() + to);
    m_total = total;
    return syncNowAndThen();
}

Result<void> RecycleIndex::sync() {
    // Closing up the table in place left the removed entries' paths behind: the index is written
    // anew, as compact as it always was.
    if (m_leftovers)
        return rewrite(m_slots);
    return flushChanges();
}

Result<void> RecycleIndex::syncNowAndThen() {
    constexpr std::uint32_t kSyncEveryMs = 1000;
    if (sys::tickCount() - m_syncedAt < kSyncEveryMs)
        return {};
    return flushChanges();
}

Result<void> RecycleIndex::flushChanges() {
    // One sync for every change since the last: what keeps the entries over a power loss.
    if (m_unsynced && m_file)
        ZTRY(m_file->flush());
    m_unsynced = false;
    m_syncedAt = sys::tickCount();
    return {};
}

}  // namespace zavro::core
