#pragma once

#include <cstdint>
#include <span>

#include "platform/base/Result.h"
#include "platform/fs/File.h"

// An archive opened for reading at arbitrary offsets.
namespace zavro::zip {

class ArchiveFile {
public:
    [[nodiscard]] static Result<ArchiveFile> open(WStringView path);

    [[nodiscard]] std::uint64_t size() const noexcept { return m_size; }

    // Reads exactly buffer.size() bytes at offset; err::HandleEof when the file ends first.
    [[nodiscard]] Result<void> readAt(std::uint64_t offset, std::span<unsigned char> buffer) const;

private:
    ArchiveFile(fs::File file, std::uint64_t size) : m_file(std::move(file)), m_size(size) {}

    fs::File m_file;
    std::uint64_t m_size;
};

}  // namespace zavro::zip
