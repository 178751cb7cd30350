/*
 * Finds an archive's end record by scanning the file's tail backwards, follows a ZIP64 locator to
 * the ZIP64 end record where one exists, and parses the central directory it describes. read()
 * works out the length of any preamble by comparing where the directory really sits with where the
 * end record says it is. It adds that length to every local offset and rejects entries whose local
 * header would start at or after the directory. Entries either stay in the directory or go one by
 * one to a visitor.
 */
#include "CentralDirectory.h"

#include <algorithm>

#include "EntryName.h"

namespace zavro::zip {

namespace {

using namespace records;

constexpr std::uint32_t kMax32 = 0xFFFFFFFF;
constexpr std::uint16_t kMax16 = 0xFFFF;

struct EndRecord {
    std::uint64_t position = 0;  // of the end record (or of the ZIP64 end record)
    std::uint64_t entryCount = 0;
    std::uint64_t centralSize = 0;
    std::uint64_t centralOffset = 0;  // as stored: relative to the archive's start
    std::string comment;
};

// Replaces fields saturated at 0xFFFFFFFF by their values in the ZIP64 extra field.
void applyZip64(ZipEntry& entry) {
    const auto* p = reinterpret_cast<const unsigned char*>(entry.extra.data());
    std::size_t left = entry.extra.size();
    while (left >= 4) {
        const std::uint16_t id = get16(p);
        const std::uint16_t length = get16(p + 2);
        if (length > left - 4)
            return;
        if (id == kExtraZip64) {
            const unsigned char* field = p + 4;
            std::size_t fieldLeft = length;
            const auto take = [&](std::uint64_t& value) {
                if (fieldLeft < 8)
                    return;
                value = get64(field);
                field += 8;
                fieldLeft -= 8;
            };
            if (entry.size == kMax32)
                take(entry.size);
            if (entry.packedSize == kMax32)
                take(entry.packedSize);
            if (entry.localOffset == kMax32)
                take(entry.localOffset);
            return;
        }
        p += 4 + length;
        left -= 4 + length;
    }
}

Result<EndRecord> findEndRecord(const ArchiveFile& file) {
    const std::uint64_t size = file.size();
    if (size < kEndOfCentralSize)
        return Failure{readerror::NotAnArchive};
    // The end record is the last thing in the file but for its comment (at most 65535 bytes).
    const std::uint64_t tailSize = std::min<std::uint64_t>(size, kEndOfCentralSize + kMax16);
    std::vector<unsigned char> tail(tailSize);
    ZTRY(file.readAt(size - tailSize, tail));
    // Starts at the last position where a whole end record fits and moves backwards, so the last
    // signature whose comment fits in the file wins.
    for (std::size_t i = tailSize - kEndOfCentralSize + 1; i-- > 0;) {
        if (get32(&tail[i]) != kEndOfCentral)
            continue;
        const std::uint16_t commentLength = get16(&tail[i + 20]);
        // A candidate whose stated comment would run past the end of the file is skipped.
        if (i + kEndOfCentralSize + commentLength > tailSize)
            continue;
        EndRecord end;
        end.position = size - tailSize + i;
        end.entryCount = get16(&tail[i + 10]);
        end.centralSize = get32(&tail[i + 12]);
        end.centralOffset = get32(&tail[i + 16]);
        end.comment.assign(reinterpret_cast<const char*>(&tail[i + kEndOfCentralSize]),
                           commentLength);
        // Too close to the start to have a locator in front of it, so this is a plain archive.
        if (end.position < kZip64LocatorSize)
            return end;
        unsigned char locator[kZip64LocatorSize];
        ZTRY(file.readAt(end.position - kZip64LocatorSize, locator));
        if (get32(locator) != kZip64Locator)
            return end;
        // The locator's offset is relative to the archive's start; in front of the locator is
        // where the record is when nothing precedes the archive, and it is tried as well.
        const std::uint64_t candidates[] = {
            get64(locator + 8), end.position - kZip64LocatorSize - kZip64EndOfCentralSize};
        // The first candidate carrying the ZIP64 signature wins; if neither does, the archive
        // counts as damaged.
        for (const std::uint64_t at : candidates) {
            unsigned char record[kZip64EndOfCentralSize];
            if (at + kZip64EndOfCentralSize > size || !file.readAt(at, record).ok())
                continue;
            if (get32(record) != kZip64EndOfCentral)
                continue;
            end.position = at;
            // Entry count, directory size and directory offset sit at bytes 32, 40 and 48 of the
            // ZIP64 record.
            end.entryCount = get64(record + 32);
            end.centralSize = get64(record + 40);
            end.centralOffset = get64(record + 48);
            return end;
        }
        return Failure{readerror::Structure};
    }
    return Failure{readerror::NotAnArchive};
}

}  // namespace

// Returns 0 for a short buffer, a wrong signature or lengths that run past size; otherwise the
// full length including name, extra and comment.
std::size_t parseCentralHeader(const unsigned char* p, std::size_t size, ZipEntry& entry) {
    if (size < kCentralHeaderSize || get32(p) != kCentralHeader)
        return 0;
    const std::size_t nameLength = get16(p + 28);
    const std::size_t extraLength = get16(p + 30);
    const std::size_t commentLength = get16(p + 32);
    const std::size_t total = kCentralHeaderSize + nameLength + extraLength + commentLength;
    if (total > size)
        return 0;
    entry.versionMadeBy = get16(p + 4);
    entry.versionNeeded = get16(p + 6);
    entry.flags = get16(p + 8);
    entry.method = get16(p + 10);
    entry.dosTime = get16(p + 12);
    entry.dosDate = get16(p + 14);
    entry.crc = get32(p + 16);
    entry.packedSize = get32(p + 20);
    entry.size = get32(p + 24);
    entry.internalAttributes = get16(p + 36);
    entry.externalAttributes = get32(p + 38);
    entry.localOffset = get32(p + 42);
    const char* text = reinterpret_cast<const char*>(p + kCentralHeaderSize);
    entry.rawName.assign(text, nameLength);
    entry.extra.assign(text + nameLength, extraLength);
    entry.comment.assign(text + nameLength + extraLength, commentLength);
    // Runs after the extra block is stored, so saturated sizes and offset get their 64-bit values.
    applyZip64(entry);
    return total;
}

Result<CentralDirectory> CentralDirectory::read(const ArchiveFile& file, text::CodePage page,
                                                const EntryVisitor& visit) {
    const EndRecord end = ZTRY(findEndRecord(file));
    CentralDirectory directory;
    directory.m_comment = end.comment;
    directory.m_claimedCount = end.entryCount;
    // The directory must fit in front of the end record.
    if (end.centralSize > end.position)
        return Failure{readerror::Structure};
    // Bytes in front of the archive shift every offset by the same amount: the directory
    // really starts right before the end record.
    const std::uint64_t actualStart = end.position - end.centralSize;
    if (end.centralOffset > actualStart)
        return Failure{readerror::Structure};
    // Example: with a 100-byte stub in front, a 300-byte directory stored at offset 5000 and the
    // end record at 5400, the directory really starts at 5100, so archiveStart is 100 and every
    // local offset moves up by 100.
    directory.m_archiveStart = actualStart - end.centralOffset;
    directory.m_centralOffset = actualStart;

    std::vector<unsigned char> central(end.centralSize);
    ZTRY(file.readAt(actualStart, central));
    std::size_t offset = 0;
    // The count is only a hint: a damaged count must not size an allocation.
    if (!visit) {
        directory.m_entries.reserve(
            std::min<std::uint64_t>(end.entryCount, central.size() / kCentralHeaderSize));
    }
    // Any header that does not parse fails the whole read. Entries are counted so that
    // entriesMissing() can compare the count with the end record's.
    while (offset < central.size()) {
        ZipEntry entry;
        const std::size_t length =
            parseCentralHeader(central.data() + offset, central.size() - offset, entry);
        if (length == 0)
            return Failure{readerror::Structure};
        offset += length;
        entry.localOffset += directory.m_archiveStart;
        // A local header can only lie before the directory.
        if (entry.localOffset >= actualStart)
            return Failure{readerror::Structure};
        // The kFlagUtf8 bit selects UTF-8; without it, the caller's code page decodes the name.
        entry.name = decodeEntryName(entry.rawName, entry.flags & kFlagUtf8, page);
        ++directory.m_readCount;
        if (visit)
            visit(entry);
        else
            directory.m_entries.push_back(std::move(entry));
    }
    return directory;
}

}  // namespace zavro::zip
