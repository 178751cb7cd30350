/*
 * Builds a replacement ZIP archive in a temporary file and puts it in the archive's place only
 * when commit() succeeds. Callers write new entries through write() and patch(), copy kept ones
 * from the old archive with copyEntry() or copyFrom(), and each recorded entry lands in m_entries;
 * commit() then writes the central directory from those records, followed by the end records.
 * Writes pass through a buffer while m_offset counts every byte handed over, so offset() is the
 * logical end even before a flush. Operations that touch the file directly flush first. The
 * destructor deletes the temporary file unless commit() or a move has cleared its path.
 */
#include "ArchiveWriter.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

#include "EngineState.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/StorageCards.h"
#include "zip/ZipEngine.h"

namespace zavro::zip {

namespace {

using namespace records;

// write() flushes once the buffer reaches 1 MiB, so about that much plus one caller's bytes is
// held in memory.
constexpr std::size_t kFlushSize = 1 << 20;
// Chunk size of the by-hand copy in copyFrom(); the in-kernel path asks for 32 times this, 8 MiB,
// per call.
constexpr std::size_t kCopyChunk = 256 * 1024;
// Values at or above this go to a ZIP64 field, and the 32-bit slot then holds this value as a
// marker.
constexpr std::uint32_t kMax32 = 0xFFFFFFFF;
constexpr std::uint16_t kMax16 = 0xFFFF;
constexpr std::uint16_t kVersionZip64 = 45;

// Also false when the free space cannot be read, so an unknown volume counts as full.
bool hasRoom(WStringView folder, std::uint64_t required) {
    const auto space = fs::diskSpace(folder);
    return space && space->freeBytesAvailable >= required;
}

// Picks the folder in this order: the archive's own storage card if it has room; else, when the
// root store lacks room, the first storage card found with room, or err::DiskFull if none has any;
// else the archive's folder. When the root has room, the archive's folder is used even if it sits
// on a card that lacks room.
Result<WString> temporaryFolder(const WString& archive, std::uint64_t required) {
    if (const auto card = fs::storageCardOf(archive); card && hasRoom(*card, required))
        return *card;
    if (!hasRoom(u"\\", required)) {
        fs::FindData card;
        auto finder = fs::StorageCardFinder::findFirst(card);
        // Walks the cards until one has room; findNext returning false ends the walk.
        while (finder) {
            const WString folder = fs::joinPath(u"\\", card.name);
            if (hasRoom(folder, required))
                return folder;
            if (!finder->findNext(card))
                break;
        }
        return Failure{err::DiskFull};
    }
    return fs::parentPath(archive);
}

// Steps from one id/length header to the next; a length running past the block pushes `at` beyond
// the end and ends the scan at the loop test.
bool hasZip64Field(std::string_view extra) {
    std::size_t at = 0;
    while (at + 4 <= extra.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(extra.data() + at);
        if (get16(p) == kExtraZip64)
            return true;
        at += 4 + get16(p + 2);
    }
    return false;
}

// Removes a ZIP64 field from an extra block; it is written anew when the entry needs one.
std::string withoutZip64(std::string_view extra) {
    std::string kept;
    std::size_t at = 0;
    while (at + 4 <= extra.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(extra.data() + at);
        const std::size_t length = get16(p + 2);
        // A field whose stated length runs past the block is dropped, together with everything
        // after it.
        if (at + 4 + length > extra.size())
            break;
        if (get16(p) != kExtraZip64)
            kept.append(extra.substr(at, 4 + length));
        at += 4 + length;
    }
    return kept;
}

// Size, packed size and local offset each either fit in 32 bits or are stored as 0xFFFFFFFF with
// their 64-bit value appended to a new ZIP64 field, in that order. Example: a stored 5 GiB entry
// at offset 100 gets both sizes saturated and a 16-byte ZIP64 payload, while its offset stays
// inline.
std::string centralHeader(const ZipEntry& entry) {
    std::string zip64;
    const auto saturate = [&](std::uint64_t value) -> std::uint32_t {
        // A value of exactly 0xFFFFFFFF also goes to ZIP64, because applyZip64 on the reading side
        // treats that value as the marker.
        if (value < kMax32)
            return static_cast<std::uint32_t>(value);
        put64(zip64, value);
        return kMax32;
    };
    const std::uint32_t size = saturate(entry.size);
    const std::uint32_t packed = saturate(entry.packedSize);
    const std::uint32_t offset = saturate(entry.localOffset);
    // Any old ZIP64 field is dropped first, so the header never carries two, or a stale one when
    // the values now fit.
    std::string extra = withoutZip64(entry.extra);
    if (!zip64.empty()) {
        std::string field;
        put16(field, kExtraZip64);
        put16(field, static_cast<std::uint16_t>(zip64.size()));
        // The new ZIP64 field goes in front of the entry's other extra fields.
        extra = field + zip64 + extra;
    }
    std::string out;
    put32(out, kCentralHeader);
    put16(out, entry.versionMadeBy);
    // ZIP64 values need version 45; an entry that already needs a higher version keeps its own.
    put16(out, zip64.empty() ? entry.versionNeeded
                             : std::max<std::uint16_t>(entry.versionNeeded, kVersionZip64));
    put16(out, entry.flags);
    put16(out, entry.method);
    put16(out, entry.dosTime);
    put16(out, entry.dosDate);
    put32(out, entry.crc);
    put32(out, packed);
    put32(out, size);
    put16(out, static_cast<std::uint16_t>(entry.rawName.size()));
    put16(out, static_cast<std::uint16_t>(extra.size()));
    put16(out, static_cast<std::uint16_t>(entry.comment.size()));
    put16(out, 0);  // disk number
    put16(out, entry.internalAttributes);
    put32(out, entry.externalAttributes);
    put32(out, offset);
    out += entry.rawName;
    out += extra;
    out += entry.comment;
    return out;
}

}  // namespace

// True when the answer is 0, which is also the answer raise() gives when no receiver is bound.
bool reportZipProgress(char16_t* name, std::uint64_t value) {
    return engine::raise(event::ZipProgress, name, static_cast<std::intptr_t>(value)) == 0;
}

// Takes the first of 27 names that does not exist yet. CreateNew fails on an existing file, so
// err::FileExists moves on to the next letter, any other error ends the search, and
// err::CannotMake means all 27 names are taken.
Result<ArchiveWriter> ArchiveWriter::create(const WString& archive, std::uint64_t requiredBytes) {
    const WString folder = ZTRY(temporaryFolder(archive, requiredBytes));
    // "zi000001", then "zia00001" ... "ziz00001".
    const std::string firsts = "0abcdefghijklmnopqrstuvwxyz";
    for (const char first : firsts) {
        WString name = u"zi";
        name += static_cast<char16_t>(first);
        name += u"00001";
        WString temporary = fs::joinPath(folder, name);
        auto file = fs::File::open(temporary, fs::access::Read | fs::access::Write, fs::share::None,
                                   fs::Disposition::CreateNew);
        if (file)
            return ArchiveWriter(std::move(*file), std::move(temporary), archive);
        if (file.error() != err::FileExists)
            return Failure{file.error()};
    }
    return Failure{err::CannotMake};
}

ArchiveWriter::ArchiveWriter(ArchiveWriter&& other) noexcept
    : m_file(std::move(other.m_file)),
      m_temporary(std::move(other.m_temporary)),
      m_archive(std::move(other.m_archive)),
      m_buffer(std::move(other.m_buffer)),
      m_offset(other.m_offset),
      m_entries(std::move(other.m_entries)) {
    // An emptied path keeps the moved-from writer's destructor from deleting the file this writer
    // now owns.
    other.m_temporary.clear();
}

ArchiveWriter::~ArchiveWriter() {
    // The file is closed before its path is deleted.
    m_file.reset();
    // Empty after commit() or a move, so neither a committed archive nor another writer's file is
    // deleted here.
    if (!m_temporary.empty())
        static_cast<void>(fs::deleteFile(m_temporary));
}

// On a failed write the buffer is kept and not cleared, so offset() still counts those bytes.
Result<void> ArchiveWriter::flush() {
    if (m_buffer.empty())
        return {};
    ZTRY(m_file->write(std::as_bytes(std::span(m_buffer.data(), m_buffer.size()))));
    m_buffer.clear();
    return {};
}

Result<void> ArchiveWriter::write(std::string_view bytes) {
    m_buffer.append(bytes);
    // m_offset counts buffered bytes too, so it is the archive offset the next byte will have,
    // which callers store as an entry's localOffset.
    m_offset += bytes.size();
    if (m_buffer.size() >= kFlushSize)
        return flush();
    return {};
}

// Flushes first, because a patch into still-buffered bytes would be overwritten when the buffer is
// written later. pwrite leaves the file position at the end, so later writes still append; a short
// write counts as a failure.
Result<void> ArchiveWriter::patch(std::uint64_t offset, std::string_view bytes) {
    ZTRY(flush());
    const ssize_t n =
        pwrite(m_file->descriptor(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n != static_cast<ssize_t>(bytes.size()))
        return Failure{errorFromErrno(errno)};
    return {};
}

// Seeking before setting the end also leaves the file position at offset, so the next write
// continues there and m_offset matches it.
Result<void> ArchiveWriter::truncate(std::uint64_t offset) {
    ZTRY(flush());
    ZTRY(m_file->seek(static_cast<std::int64_t>(offset), fs::SeekFrom::Begin));
    ZTRY(m_file->setEndOfFile());
    m_offset = offset;
    return {};
}

// Bytes bypass the buffer, so it is flushed first to keep the file in order. m_offset grows by
// each copied piece, and every piece is reported as progress; a refusal ends the copy with
// err::Cancelled.
Result<void> ArchiveWriter::copyFrom(const ArchiveFile& source, std::uint64_t offset,
                                     std::uint64_t length) {
    ZTRY(flush());
    // Kept bytes go from file to file inside the kernel where it can; by hand otherwise.
    bool inKernel = true;
    std::vector<unsigned char> chunk;
    while (length > 0) {
        // At most 8 MiB per in-kernel call; the by-hand path cuts this to 256 KiB.
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, kCopyChunk * 32));
        std::size_t done = 0;
        if (inKernel) {
            off_t from = static_cast<off_t>(offset);
            // A null output offset makes the call write at the temporary file's position and
            // advance it; the flush left that position at the end. The source offset is passed
            // through a local copy, so the loop advances offset itself.
            const ssize_t copied =
                copy_file_range(source.descriptor(), &from, m_file->descriptor(), nullptr, n, 0);
            if (copied > 0) {
                done = static_cast<std::size_t>(copied);
            } else if (copied == 0) {
                return Failure{err::ReadFault};  // the archive ended early
            } else if (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                       errno == EOPNOTSUPP) {
                // The kernel cannot copy between these files, so the same range is retried by hand
                // and nothing is counted for this pass.
                inKernel = false;
                continue;
            } else {
                return Failure{errorFromErrno(errno)};
            }
        } else {
            chunk.resize(std::min(n, kCopyChunk));
            if (!source.readAt(offset, chunk))
                return Failure{err::ReadFault};
            ZTRY(m_file->write(std::as_bytes(std::span(chunk))));
            done = chunk.size();
        }
        m_offset += done;
        if (!reportZipProgress(kCopiedEntries, done))
            return Failure{err::Cancelled};
        offset += done;
        length -= done;
    }
    return {};
}

// Copies the local header, data and any data descriptor as they stand, taking the name and extra
// lengths from the old local header rather than from the central record. Example: a header at 1000
// with a 10-byte name, a 20-byte extra and 500 packed bytes puts the data at 1000 + header size +
// 30 and makes it 500 bytes long; a descriptor without signature or ZIP64 field adds 12 more.
Result<void> ArchiveWriter::copyEntry(const ArchiveFile& source, const ZipEntry& entry,
                                      const std::optional<ZipEntry>& renamed) {
    unsigned char local[kLocalHeaderSize];
    // A short read or a wrong signature means entry.localOffset does not point at a local header.
    if (!source.readAt(entry.localOffset, local) || get32(local) != kLocalHeader) {
        return Failure{err::ReadFault};
    }
    // Bytes 26 and 28 of a local header hold its name and extra lengths.
    const std::uint16_t nameLength = get16(local + 26);
    const std::uint16_t extraLength = get16(local + 28);
    const std::uint64_t dataStart = entry.localOffset + kLocalHeaderSize + nameLength + extraLength;
    std::uint64_t dataEnd = dataStart + entry.packedSize;
    if (entry.flags & kFlagDataDescriptor) {
        // The descriptor may carry its signature; its sizes take 8 bytes each when the local
        // header has a ZIP64 field (APPNOTE.TXT 4.3.9.2), whatever the sizes are.
        unsigned char signature[4] = {};
        const bool signed_ =
            source.readAt(dataEnd, signature).ok() && get32(signature) == kDataDescriptor;
        std::string localExtra(extraLength, '\0');
        // The local extra field lies right before the data, so it is read from there.
        if (!source.readAt(dataStart - extraLength,
                           {reinterpret_cast<unsigned char*>(localExtra.data()), extraLength})) {
            return Failure{err::ReadFault};
        }
        const bool wide = hasZip64Field(localExtra);
        dataEnd += (signed_ ? 4 : 0) + 4 + (wide ? 16 : 8);
    }
    // The whole span to copy must lie inside the old file.
    if (dataEnd > source.size())
        return Failure{err::ReadFault};

    ZipEntry written = renamed ? *renamed : entry;
    // The copy lands at the current end, so the recorded local offset is the new one, whatever it
    // was in the old archive.
    written.localOffset = m_offset;
    // With a new name, the local header is rewritten with the new flags and name length, followed
    // by the new name. The rest of the old header, sizes and CRC included, is kept, and copying
    // resumes after the old name, so the old extra, data and descriptor follow unchanged.
    if (renamed) {
        std::string header(reinterpret_cast<const char*>(local), kLocalHeaderSize);
        // Flags sit at bytes 6-7 and the name length at 26-27, low byte first.
        header[6] = static_cast<char>(written.flags & 0xFF);
        header[7] = static_cast<char>(written.flags >> 8);
        header[26] = static_cast<char>(written.rawName.size() & 0xFF);
        header[27] = static_cast<char>(written.rawName.size() >> 8);
        ZTRY(write(header));
        ZTRY(write(written.rawName));
        ZTRY(copyFrom(source, entry.localOffset + kLocalHeaderSize + nameLength,
                      dataEnd - (entry.localOffset + kLocalHeaderSize + nameLength)));
    } else {
        ZTRY(copyFrom(source, entry.localOffset, dataEnd - entry.localOffset));
    }
    m_entries.push_back(std::move(written));
    return {};
}

// Must come after every entry is written and recorded, since the central directory starts at the
// current end. On success the temporary file replaces the archive, or is moved into place when no
// archive exists yet.
Result<void> ArchiveWriter::commit(std::string_view comment) {
    const std::uint64_t centralStart = m_offset;
    for (const ZipEntry& entry : m_entries)
        ZTRY(write(centralHeader(entry)));
    const std::uint64_t centralSize = m_offset - centralStart;
    const std::uint64_t count = m_entries.size();
    // A count, start or size too large for the classic end record needs a ZIP64 end record and
    // locator in front of it, for example with 70000 entries or a directory starting at 5 GiB.
    if (count >= kMax16 || centralStart >= kMax32 || centralSize >= kMax32) {
        const std::uint64_t zip64End = m_offset;
        std::string record;
        put32(record, kZip64EndOfCentral);
        // The stored record size leaves out the signature and this size field, 12 bytes in all.
        put64(record, kZip64EndOfCentralSize - 12);
        put16(record, kVersionZip64);
        put16(record, kVersionZip64);
        put32(record, 0);
        put32(record, 0);
        put64(record, count);
        put64(record, count);
        put64(record, centralSize);
        put64(record, centralStart);
        // The locator holds disk 0, the ZIP64 record's offset, and a total of one disk.
        put32(record, kZip64Locator);
        put32(record, 0);
        put64(record, zip64End);
        put32(record, 1);
        ZTRY(write(record));
    }
    std::string end;
    put32(end, kEndOfCentral);
    put16(end, 0);
    put16(end, 0);
    // Values too large are stored saturated here; the real ones are in the ZIP64 record written
    // above.
    put16(end, static_cast<std::uint16_t>(std::min<std::uint64_t>(count, kMax16)));
    put16(end, static_cast<std::uint16_t>(std::min<std::uint64_t>(count, kMax16)));
    put32(end, static_cast<std::uint32_t>(std::min<std::uint64_t>(centralSize, kMax32)));
    put32(end, static_cast<std::uint32_t>(std::min<std::uint64_t>(centralStart, kMax32)));
    put16(end, static_cast<std::uint16_t>(comment.size()));
    end += comment;
    ZTRY(write(end));
    // Both the writer's buffer and the file's own buffers are flushed, and the file is closed,
    // before it is renamed over the archive.
    ZTRY(flush());
    ZTRY(m_file->flush());
    m_file.reset();
    if (fs::getAttributes(m_archive)) {
        ZTRY(fs::replaceFile(m_temporary, m_archive));
    } else {
        ZTRY(fs::moveFile(m_temporary, m_archive));
    }
    // Cleared so the destructor leaves the committed archive alone. If the rename fails, the path
    // stays set and the destructor deletes the temporary file.
    m_temporary.clear();
    return {};
}

}  // namespace zavro::zip
