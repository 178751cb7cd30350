/*
 * Copies host items with their metadata. copyTree picks the way by the item's own type from lstat:
 * a folder is made and filled by copying each listed name recursively, a file's bytes go through
 * copyData, and a link is recreated. Metadata goes on only after the contents, and a failed folder
 * or file copy removes what it made. copyData tries the kernel's copy_file_range on large or
 * unsized files and falls back to reading and writing by hand.
 */
#include "HostCopy.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "HostFolder.h"
#include "HostItem.h"

namespace zavro::fs::host {

namespace {

Result<void> fillFolder(const std::filesystem::path& from, bool fromNoXattr,
                        const struct stat& info, const std::filesystem::path& to, bool toNoXattr) {
    const std::vector<std::string> names = ZTRY(listFolder(from));
    for (const std::string& name : names) {
        ZTRY(copyTree(from / name, fromNoXattr, to / name, toNoXattr));
    }
    // Times and mode go on after the children, whose creation would otherwise change the folder's
    // write time again.
    return copyMetadata(from.native(), fromNoXattr, info, to.native(), toNoXattr, true);
}

Result<void> copyFolderTree(const std::filesystem::path& from, bool fromNoXattr,
                            const struct stat& info, const std::filesystem::path& to,
                            bool toNoXattr) {
    // Writable while it fills; copyMetadata restores the source's permission bits.
    if (mkdir(to.c_str(), (info.st_mode & 07777) | S_IRWXU) != 0)
        return lastFailure();
    Result<void> filled = fillFolder(from, fromNoXattr, info, to, toNoXattr);
    if (!filled) {
        std::error_code ignored;
        // Removes the partly filled tree; its own errors are dropped so the copy's failure is the
        // one returned.
        std::filesystem::remove_all(to, ignored);
    }
    return filled;
}

Result<void> copyFileTree(const std::filesystem::path& from, bool fromNoXattr,
                          const struct stat& info, const std::filesystem::path& to,
                          bool toNoXattr) {
    const Descriptor in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return lastFailure();
    // O_EXCL fails on an existing target instead of overwriting it; 0600 stands until copyMetadata
    // sets the source's bits.
    const Descriptor out(open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return lastFailure();
    Result<void> copied = copyData(in.get(), out.get());
    if (copied)
        copied = copyMetadata(from.native(), fromNoXattr, info, to.native(), toNoXattr, true);
    // Reached only after out was created, so the unlink removes this call's own file.
    if (!copied)
        unlink(to.c_str());
    return copied;
}

}  // namespace

Result<void> copyData(int from, int to, const CopyProgress& progress,
                      std::optional<off_t> fromSize) {
    // The kernel's copy pays for itself on large files; a small one costs less by hand (measured:
    // a tree of 10,000 small files copies about twice as fast).
    constexpr off_t kSmallFile = 64 * 1024;
    if (!fromSize) {
        struct stat info;
        // A failed fstat leaves the size unknown, which chooses the kernel copy.
        if (fstat(from, &info) == 0)
            fromSize = info.st_size;
    }
    // A 10,000-byte file goes by hand; 64 KiB or more, or an unknown size, tries copy_file_range
    // first.
    bool useCopyRange = !fromSize || *fromSize >= kSmallFile;
    std::array<char, 256 * 1024> buffer;
    // Pieces small enough for a progress bar to move, large enough to cost nothing.
    const std::size_t piece = progress ? 8u << 20 : 1u << 30;
    std::uint64_t copiedByHand = 0;
    const auto tell = [&](ssize_t bytes) {
        return !progress || progress(static_cast<std::uint64_t>(bytes));
    };
    for (;;) {
        if (useCopyRange) {
            // Null offsets use and advance both descriptors' file positions, so a fall back to
            // read continues where the kernel copy stopped.
            const ssize_t n = copy_file_range(from, nullptr, to, nullptr, piece, 0);
            if (n > 0) {
                if (!tell(n))
                    return Failure{err::Cancelled};
                continue;
            }
            if (n == 0)
                return {};
            if (errno == EINTR)
                continue;
            // Older kernels and some file systems cannot copy between them; copy by hand.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
                return lastFailure();
            }
            useCopyRange = false;
        }
        const ssize_t n = read(from, buffer.data(), buffer.size());
        if (n == 0)
            return {};
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lastFailure();
        copiedByHand += static_cast<std::uint64_t>(n);
        // write may take fewer bytes than asked, so this loops until all n are out.
        for (ssize_t done = 0; done < n;) {
            const ssize_t written =
                write(to, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return lastFailure();
            done += written;
        }
        // Progress hears of each buffer, at most 256 KiB at a time.
        if (!tell(n))
            return Failure{err::Cancelled};
        // A short read that brought the file to its size was the end: no read to hear it again.
        if (static_cast<std::size_t>(n) < buffer.size() && fromSize &&
            copiedByHand >= static_cast<std::uint64_t>(*fromSize)) {
            return {};
        }
    }
}

Result<void> copyMetadata(const std::string& from, bool fromNoXattr, const struct stat& fromInfo,
                          const std::string& to, bool toNoXattr, bool targetIsNew, CopyEnds open) {
    const StoredValues stored = readStoredValues(from, fromNoXattr, open.from, open.fromCreation);
    // A new target carries no stored attributes, so they are written only when the source has
    // some; an existing target is always written, which clears any it had.
    if (stored.attributes || !targetIsNew)
        ZTRY(writeStoredAttributes(to, toNoXattr, stored.attributes, open.to));
    ZTRY(writeCreationTime(to, toNoXattr, stored.creation, open.to));
    const timespec times[2] = {fromInfo.st_atim, fromInfo.st_mtim};
    const mode_t mode = fromInfo.st_mode & 07777;
    // With an open target, the mode is changed only when toMode is known and already differs; an
    // unknown toMode always sets it.
    if (open.to >= 0) {
        if (futimens(open.to, times) != 0)
            return lastFailure();
        if (open.toMode != mode && fchmod(open.to, mode) != 0)
            return lastFailure();
        return {};
    }
    if (utimensat(AT_FDCWD, to.c_str(), times, 0) != 0 || chmod(to.c_str(), mode) != 0)
        return lastFailure();
    return {};
}

Result<void> copyTree(const std::filesystem::path& from, bool fromNoXattr,
                      const std::filesystem::path& to, bool toNoXattr) {
    struct stat info;
    // lstat, so a symbolic link is copied as a link, not as what it points to.
    if (lstat(from.c_str(), &info) != 0)
        return lastFailure();
    if (S_ISDIR(info.st_mode))
        return copyFolderTree(from, fromNoXattr, info, to, toNoXattr);
    if (S_ISREG(info.st_mode))
        return copyFileTree(from, fromNoXattr, info, to, toNoXattr);
    if (!S_ISLNK(info.st_mode))
        return Failure{err::AccessDenied};
    std::error_code error;
    std::filesystem::copy_symlink(from, to, error);
    if (error)
        return Failure{errorFromErrno(error.value())};
    return {};
}

}  // namespace zavro::fs::host
