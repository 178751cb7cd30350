/*
 * Opens an archive for reading, taking its size once at open, and reads exact byte ranges at
 * absolute offsets with pread, so a read neither uses nor moves a shared file position.
 */
#include "ArchiveFile.h"

#include <cerrno>
#include <unistd.h>

namespace zavro::zip {

// Delete sharing lets a rewrite put the new archive in place while this one reads the old.
Result<ArchiveFile> ArchiveFile::open(WStringView path) {
    fs::File file = ZTRY(fs::File::open(path, fs::access::Read, fs::share::Read | fs::share::Delete,
                                        fs::Disposition::OpenExisting));
    const std::uint64_t size = ZTRY(file.size());
    return ArchiveFile(std::move(file), size);
}

Result<void> ArchiveFile::readAt(std::uint64_t offset, std::span<unsigned char> buffer) const {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = pread(m_file.descriptor(), buffer.data() + done, buffer.size() - done,
                                static_cast<off_t>(offset + done));
        // A read interrupted by a signal is retried, and short reads loop until the buffer is
        // full; a zero return means the file ended first.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failure{errorFromErrno(errno)};
        if (n == 0)
            return Failure{err::HandleEof};
        done += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace zavro::zip
