#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveFile.h"
#include "ZipEntry.h"
#include "platform/base/Result.h"
#include "platform/fs/File.h"

namespace zavro::zip {

// Writes a new archive into a temporary file ("ziXXXXXX") and puts it in the old one's place
// only after complete success: until then the old archive is the backup. A writer that is
// destroyed without commit() removes its temporary file.
//
// Failures: err::Cancelled when a progress report asked to stop, err::ReadFault when the old
// archive could not be read, anything else from writing the temporary file.
class ArchiveWriter {
public:
    // Places the temporary file for an archive of about requiredBytes: on the archive's storage
    // card when it has room, on the first storage card with room when the main store has too
    // little, else beside the archive. err::DiskFull when no place has room.
    [[nodiscard]] static Result<ArchiveWriter> create(const WString& archive,
                                                      std::uint64_t requiredBytes);

    ArchiveWriter(ArchiveWriter&& other) noexcept;
    ArchiveWriter& operator=(ArchiveWriter&&) = delete;
    ~ArchiveWriter();

    [[nodiscard]] std::uint64_t offset() const noexcept { return m_offset; }
    [[nodiscard]] const WString& temporaryPath() const noexcept { return m_temporary; }

    Result<void> write(std::string_view bytes);
    // Overwrites bytes already written (the sizes and CRC of a local header).
    Result<void> patch(std::uint64_t offset, std::string_view bytes);

    // Drops everything written from offset on.
    Result<void> truncate(std::uint64_t offset);

    // Copies bytes of the old archive unchanged, reporting them as kept bytes.
    Result<void> copyFrom(const ArchiveFile& source, std::uint64_t offset, std::uint64_t length);

    // Copies a kept entry, optionally under a new stored name, and records it for the
    // central directory.
    Result<void> copyEntry(const ArchiveFile& source, const ZipEntry& entry,
                           const std::optional<ZipEntry>& renamed = std::nullopt);

    // Records an entry written by the caller (its local header at entry.localOffset).
    void addEntry(ZipEntry entry) { m_entries.push_back(std::move(entry)); }

    // Writes the central directory and the end records, then replaces the archive.
    Result<void> commit(std::string_view comment);

private:
    ArchiveWriter(fs::File file, WString temporary, WString archive)
        : m_file(std::move(file)),
          m_temporary(std::move(temporary)),
          m_archive(std::move(archive)) {}

    Result<void> flush();

    std::optional<fs::File> m_file;
    WString m_temporary;
    WString m_archive;
    std::string m_buffer;
    std::uint64_t m_offset = 0;
    std::vector<ZipEntry> m_entries;
};

// Reports progress of the writing side; false when the receiver asked to stop.
[[nodiscard]] bool reportZipProgress(char16_t* name, std::uint64_t value);

}  // namespace zavro::zip
