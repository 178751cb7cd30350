#include "platform/fs/File.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "HostFolder.h"
#include "HostItem.h"
#include "ShareRegistry.h"
#include "platform/fs/Attributes.h"
#include "platform/net/SmbClient.h"

namespace zavro::fs {

namespace {

int openFlags(std::uint32_t desiredAccess) {
    const bool read = desiredAccess & access::Read;
    const bool write = desiredAccess & access::Write;
    const int mode = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    return mode | O_CLOEXEC;
}

Result<std::size_t> writeAll(int fd, std::span<const std::byte> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return host::lastFailure();
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// A file of the host's temporary folder that has no name (and goes when closed).
Result<int> unnamedHostFile() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // File systems without unnamed files: a named one, unlinked at once.
    std::string name = (folder / "zavro-XXXXXX").string();
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return host::lastFailure();
    unlink(name.c_str());
    return fd;
}

}  // namespace

Result<File> File::open(WStringView path, std::uint32_t desiredAccess, std::uint32_t shareMode,
                        Disposition disposition, std::uint32_t attributes) {
    // A file to be read is nearly always named as the host spells it (a walk takes the names from
    // the listing): opened as spelled first, it is looked up without regard to case only when
    // that fails, and costs no lookup of its path before the open.
    if (disposition == Disposition::OpenExisting && !(desiredAccess & access::Write)) {
        auto opened = open(ZTRY(host::locateAsSpelled(path)), desiredAccess, shareMode, disposition,
                           attributes);
        if (opened)
            return opened;
    }
    return open(ZTRY(host::locate(path)), desiredAccess, shareMode, disposition, attributes);
}

Result<File> File::open(const HostLocation& location, std::uint32_t desiredAccess,
                        std::uint32_t shareMode, Disposition disposition,
                        std::uint32_t attributes) {
    if (!location.parentExists)
        return Failure{err::PathNotFound};
    if (!location.remote.empty())
        return openShareCopy(location, desiredAccess, disposition);
    const bool write = desiredAccess & access::Write;

    // A new file is made with O_EXCL, which finds whatever is in the way by itself; in ROM, where
    // nothing is made, what is there answers as it does for every disposition. A file opened only
    // to be read is looked at once it is open.
    const bool readExisting = disposition == Disposition::OpenExisting && !write;
    const bool look = (disposition != Disposition::CreateNew || location.rom) && !readExisting;
    struct stat info;
    const bool exists = look && stat(location.hostPath.c_str(), &info) == 0;
    if (!exists && look && errno != ENOENT)
        return host::lastFailure();
    // Folders, and what the device has no files of (pipes, sockets, devices: an open could wait
    // forever), are not opened as files.
    if (exists && !S_ISREG(info.st_mode))
        return Failure{err::AccessDenied};

    bool create = false;
    bool truncate = false;
    switch (disposition) {
        case Disposition::CreateNew:
            if (exists)
                return Failure{err::FileExists};
            create = true;
            break;
        case Disposition::CreateAlways:
            create = !exists;
            truncate = exists;
            break;
        case Disposition::OpenExisting:
            if (!exists && !readExisting)
                return host::missing(location);
            break;
        case Disposition::OpenAlways:
            create = !exists;
            break;
        case Disposition::TruncateExisting:
            if (!write)
                return Failure{err::InvalidParameter};
            if (!exists)
                return host::missing(location);
            truncate = true;
            break;
        default:
            return Failure{err::InvalidParameter};
    }
    // Checked here rather than left to the host, where root may write anything.
    if (location.rom && (write || create || truncate))
        return Failure{err::AccessDenied};
    if (exists && (write || truncate) && host::isReadOnly(location, info.st_mode)) {
        return Failure{err::AccessDenied};
    }

    File file;
    file.m_access = desiredAccess;
    file.m_existed = exists || readExisting;
    file.m_noXattr = location.noXattr;
    file.m_hostPath = location.hostPath;
    const mode_t mode = (attributes & attr::ReadOnly) ? 0444 : 0666;
    // Without blocking, should a pipe be where the file was looked for (or have taken its place
    // since); never as the process's terminal.
    int flags = openFlags(desiredAccess) | O_NONBLOCK | O_NOCTTY;
    if (create)
        flags |= O_CREAT | O_EXCL;
    file.m_fd = ::open(location.hostPath.c_str(), flags, mode);
    if (file.m_fd < 0) {
        if (readExisting && errno == ENOENT)
            return host::missing(location);
        if (errno != EEXIST)
            return host::lastFailure();
        // A folder in the way refuses access, as it does for every other disposition.
        return host::isFolder(location.hostPath) ? Failure{err::AccessDenied}
                                                 : Failure{err::FileExists};
    }
    struct stat& opened = file.m_opened;
    if (fstat(file.m_fd, &opened) != 0)
        return host::lastFailure();
    if (!S_ISREG(opened.st_mode))
        return Failure{err::AccessDenied};
    // Sharing is settled before anything changes, so a refused open leaves the file alone.
    auto ticket = host::acquireShare(opened.st_dev, opened.st_ino, desiredAccess, shareMode);
    if (!ticket) {
        if (create)
            unlink(location.hostPath.c_str());
        return Failure{ticket.error()};
    }
    file.m_shareTicket = *ticket;
    if (truncate && ftruncate(file.m_fd, 0) != 0)
        return host::lastFailure();
    // A new file has no stored attributes to remove.
    if (create && (attributes & attr::Stored)) {
        ZTRY(host::writeStoredAttributes(location.hostPath.native(), location.noXattr, attributes));
    }
    setLastError(exists && (disposition == Disposition::CreateAlways ||
                            disposition == Disposition::OpenAlways)
                     ? err::AlreadyExists
                     : err::Success);
    return file;
}

// A file of a network drive is opened to be read: its contents are fetched into an unnamed host
// file, which then answers reads, seeks and the status as any open file does (programs map and
// read files at any offset). Files are written into shares by the copy operations.
Result<File> File::openShareCopy(const HostLocation& location, std::uint32_t desiredAccess,
                                 Disposition disposition) {
    if ((desiredAccess & access::Write) || disposition != Disposition::OpenExisting)
        return Failure{err::AccessDenied};
    const net::smb::Entry entry = ZTRY(net::smb::describe(location.remote));
    if (entry.folder)
        return Failure{err::AccessDenied};
    File file;
    file.m_access = desiredAccess;
    file.m_existed = true;
    file.m_noXattr = true;
    file.m_fd = ZTRY(unnamedHostFile());
    ZTRY(net::smb::readFile(location.remote, [&](std::span<const std::byte> data) -> Result<void> {
        ZTRY(writeAll(file.m_fd, data));
        return {};
    }));
    const timespec lastWrite = sys::unixFromFileTime(entry.lastWriteTime);
    const timespec times[2] = {lastWrite, lastWrite};
    if (futimens(file.m_fd, times) != 0 || lseek(file.m_fd, 0, SEEK_SET) != 0 ||
        fstat(file.m_fd, &file.m_opened) != 0)
        return host::lastFailure();
    if (entry.attributes & attr::ReadOnly)
        file.m_opened.st_mode &= ~mode_t{0222};
    setLastError(err::Success);
    return file;
}

File::File(File&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_access(other.m_access),
      m_existed(other.m_existed),
      m_noXattr(other.m_noXattr),
      m_hostPath(std::move(other.m_hostPath)),
      m_shareTicket(std::exchange(other.m_shareTicket, 0)),
      m_opened(other.m_opened) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_access = other.m_access;
        m_existed = other.m_existed;
        m_noXattr = other.m_noXattr;
        m_hostPath = std::move(other.m_hostPath);
        m_shareTicket = std::exchange(other.m_shareTicket, 0);
        m_opened = other.m_opened;
    }
    return *this;
}

File::~File() {
    close();
}

void File::close() noexcept {
    if (m_shareTicket)
        host::releaseShare(std::exchange(m_shareTicket, 0));
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

Result<std::size_t> File::read(std::span<std::byte> buffer) {
    if (!(m_access & access::Read))
        return Failure{err::AccessDenied};
    ssize_t n;
    do {
        n = ::read(m_fd, buffer.data(), buffer.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return host::lastFailure();
    return static_cast<std::size_t>(n);
}

Result<std::size_t> File::write(std::span<const std::byte> data) {
    if (!(m_access & access::Write))
        return Failure{err::AccessDenied};
    return writeAll(m_fd, data);
}

Result<std::uint64_t> File::seek(std::int64_t offset, SeekFrom from) {
    const int whence = from == SeekFrom::Begin     ? SEEK_SET
                       : from == SeekFrom::Current ? SEEK_CUR
                                                   : SEEK_END;
    const off_t position = lseek(m_fd, offset, whence);
    if (position < 0)
        return errno == EINVAL ? Failure{err::NegativeSeek} : host::lastFailure();
    return static_cast<std::uint64_t>(position);
}

Result<std::uint64_t> File::size() const {
    struct stat info;
    if (fstat(m_fd, &info) != 0)
        return host::lastFailure();
    return static_cast<std::uint64_t>(info.st_size);
}

Result<void> File::setEndOfFile() {
    if (!(m_access & access::Write))
        return Failure{err::AccessDenied};
    const off_t position = lseek(m_fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(m_fd, position) != 0)
        return host::lastFailure();
    return {};
}

Result<FileTimes> File::times() const {
    struct stat info;
    if (fstat(m_fd, &info) != 0)
        return host::lastFailure();
    const sys::FileTime lastWrite = sys::fileTimeFromTimespec(info.st_mtim);
    // A share's file, read from a copy, tells one time for all.
    const sys::FileTime creation =
        m_hostPath.empty() ? lastWrite : host::creationTime(m_hostPath, m_noXattr);
    return FileTimes{creation, sys::fileTimeFromTimespec(info.st_atim), lastWrite};
}

Result<void> File::setTimes(std::optional<sys::FileTime> creation,
                            std::optional<sys::FileTime> lastAccess,
                            std::optional<sys::FileTime> lastWrite) {
    if (!(m_access & access::Write))
        return Failure{err::AccessDenied};
    if (creation)
        ZTRY(host::writeCreationTime(m_hostPath.native(), m_noXattr, *creation));
    timespec times[2];
    times[0] = lastAccess ? sys::unixFromFileTime(*lastAccess) : timespec{0, UTIME_OMIT};
    times[1] = lastWrite ? sys::unixFromFileTime(*lastWrite) : timespec{0, UTIME_OMIT};
    if (futimens(m_fd, times) != 0)
        return host::lastFailure();
    return {};
}

Result<void> File::flush() {
    if (fsync(m_fd) != 0)
        return host::lastFailure();
    return {};
}

}  // namespace zavro::fs
