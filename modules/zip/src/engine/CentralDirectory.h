#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveFile.h"
#include "ZipEntry.h"
#include "platform/base/Result.h"
#include "platform/text/CodePage.h"

// The central directory of an archive, found through the end record (and the ZIP64 end record
// where the locator points to one) and checked once when it is read. Offsets in the entries
// already include bytes in front of the archive (a self-extractor stub, a preamble).
namespace zavro::zip {

// Why an archive could not be read, as error numbers of Result.
namespace readerror {
inline constexpr ErrorCode NotAnArchive = err::BadFormat;
inline constexpr ErrorCode Structure = err::InvalidData;
inline constexpr ErrorCode Truncated = err::HandleEof;
}  // namespace readerror

// Given each entry as it is read, when the directory is not to keep them.
using EntryVisitor = std::function<void(const ZipEntry&)>;

class CentralDirectory {
public:
    // With `visit`, every entry goes to it as it is read and the directory keeps none: a listing
    // of a large archive needs no second copy of it.
    [[nodiscard]] static Result<CentralDirectory> read(const ArchiveFile& file,
                                                       text::CodePage page,
                                                       const EntryVisitor& visit = {});

    [[nodiscard]] const std::vector<ZipEntry>& entries() const noexcept { return m_entries; }
    [[nodiscard]] std::vector<ZipEntry>& entries() noexcept { return m_entries; }
    [[nodiscard]] const std::string& comment() const noexcept { return m_comment; }
    // Where the archive proper starts in the file (the length of any preamble).
    [[nodiscard]] std::uint64_t archiveStart() const noexcept { return m_archiveStart; }
    // Where the central directory starts in the file.
    [[nodiscard]] std::uint64_t centralOffset() const noexcept { return m_centralOffset; }
    // Whether the end record counts more entries than the directory holds: a damaged archive
    // whose missing entries cannot be listed.
    [[nodiscard]] bool entriesMissing() const noexcept { return m_readCount < m_claimedCount; }

private:
    std::vector<ZipEntry> m_entries;
    std::string m_comment;
    std::uint64_t m_archiveStart = 0;
    std::uint64_t m_centralOffset = 0;
    std::uint64_t m_claimedCount = 0;
    std::uint64_t m_readCount = 0;
};

// Parses one central-directory header at data (bounded by size); returns its length or 0 when
// it is malformed.
std::size_t parseCentralHeader(const unsigned char* data, std::size_t size, ZipEntry& entry);

}  // namespace zavro::zip
