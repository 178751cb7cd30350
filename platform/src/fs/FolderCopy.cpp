#include "platform/fs/FolderCopy.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

#include "HostCopy.h"
#include "HostFolder.h"
#include "HostItem.h"
#include "ShareRegistry.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/File.h"
#include "platform/text/Utf.h"

namespace zavro::fs {

namespace {

// A handle's place in the sharing of this process's open files, given up with its owner.
class ShareHold {
public:
    explicit ShareHold(std::uint64_t ticket) noexcept : m_ticket(ticket) {}
    ShareHold(const ShareHold&) = delete;
    ShareHold& operator=(const ShareHold&) = delete;
    ~ShareHold() { host::releaseShare(m_ticket); }

private:
    std::uint64_t m_ticket;
};

// What a copy's metadata needs of the source's status: its times and permission bits.
struct stat timesAndMode(const struct statx& info) noexcept {
    struct stat status {};
    status.st_mode = info.stx_mode;
    status.st_atim = {static_cast<time_t>(info.stx_atime.tv_sec),
                      static_cast<long>(info.stx_atime.tv_nsec)};
    status.st_mtim = {static_cast<time_t>(info.stx_mtime.tv_sec),
                      static_cast<long>(info.stx_mtime.tv_nsec)};
    return status;
}

// An item's host path, spelled out as a string: a path object would take it apart again.
std::string hostPathIn(const HostLocation& folder, const std::string& name) {
    std::string path = folder.hostPath.native();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path += name;
}

int openFolder(const HostLocation& location) noexcept {
    return ::open(location.hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

std::optional<FolderCopy> FolderCopy::open(WStringView sourceFolder, WStringView targetFolder) {
    auto source = host::locate(sourceFolder);
    auto target = host::locate(targetFolder);
    if (!source || !target || !source->remote.empty() || !target->remote.empty() || target->rom)
        return std::nullopt;
    host::Descriptor sourceFd(openFolder(*source));
    host::Descriptor targetFd(openFolder(*target));
    if (sourceFd.get() < 0 || targetFd.get() < 0)
        return std::nullopt;
    return FolderCopy(std::move(*source), std::move(*target), sourceFd.release(),
                      targetFd.release());
}

FolderCopy::FolderCopy(HostLocation source, HostLocation target, int sourceFd,
                       int targetFd) noexcept
    : m_source(std::move(source)),
      m_target(std::move(target)),
      m_sourceFd(sourceFd),
      m_targetFd(targetFd) {}

FolderCopy::FolderCopy(FolderCopy&& other) noexcept
    : m_source(std::move(other.m_source)),
      m_target(std::move(other.m_target)),
      m_sourceFd(std::exchange(other.m_sourceFd, -1)),
      m_targetFd(std::exchange(other.m_targetFd, -1)) {}

FolderCopy::~FolderCopy() {
    if (m_sourceFd >= 0)
        close(m_sourceFd);
    if (m_targetFd >= 0)
        close(m_targetFd);
}

Result<void> FolderCopy::copyFile(WStringView name, const CopyProgress& progress) {
    const std::string hostName = text::toUtf8(name);
    // A file that is not as the listing found it (gone, or a folder now) and a name already taken
    // are left to the copy by path, which says what is wrong as it always does.
    const auto byPath = [&] {
        return fs::copyFile(joinPath(m_source.devicePath, name),
                            joinPath(m_target.devicePath, name), true, progress,
                            NewName::InNewFolder);
    };
    constexpr int kOpen = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    const host::Descriptor in(openat(m_sourceFd, hostName.c_str(), O_RDONLY | kOpen));
    if (in.get() < 0)
        return byPath();
    // One look at the open source: its size, times, mode and the host's creation time.
    struct statx source {};
    if (statx(in.get(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &source) != 0)
        return host::lastFailure();
    if (!S_ISREG(source.stx_mode))
        return Failure{err::AccessDenied};
    const ShareHold reading(
        ZTRY(host::acquireShare(makedev(source.stx_dev_major, source.stx_dev_minor), source.stx_ino,
                                access::Read, share::Read)));
    const host::Descriptor out(
        openat(m_targetFd, hostName.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpen, 0666));
    if (out.get() < 0)
        return byPath();
    // Held as File::open holds a new file: written, shared with nobody.
    const auto fill = [&]() -> Result<void> {
        struct stat made;
        if (fstat(out.get(), &made) != 0)
            return host::lastFailure();
        const ShareHold writing(
            ZTRY(host::acquireShare(made.st_dev, made.st_ino, access::Write, share::None)));
        ZTRY(host::copyData(in.get(), out.get(), progress, static_cast<off_t>(source.stx_size)));
        const host::CopyEnds ends{in.get(), out.get(), made.st_mode & 07777,
                                  host::hostCreationTime(source)};
        return host::copyMetadata(hostPathIn(m_source, hostName), m_source.noXattr,
                                  timesAndMode(source), hostPathIn(m_target, hostName),
                                  m_target.noXattr, true, ends);
    };
    Result<void> copied = fill();
    if (!copied)
        unlinkat(m_targetFd, hostName.c_str(), 0);
    return copied;
}

}  // namespace zavro::fs
