#include "platform/fs/FileOperations.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "HostCopy.h"
#include "HostFolder.h"
#include "HostItem.h"
#include "RemoteItems.h"
#include "ShareRegistry.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/File.h"
#include "platform/text/Utf.h"

namespace zavro::fs {

namespace {

// Looks an existing item up without following a final symbolic link.
Result<struct stat> statItem(const HostLocation& location) {
    struct stat info;
    if (lstat(location.hostPath.c_str(), &info) != 0) {
        return errno == ENOENT ? host::missing(location) : host::lastFailure();
    }
    return info;
}

bool isRoot(const HostLocation& location) {
    return location.devicePath == u"\\";
}

Result<void> moveAcrossFileSystems(const HostLocation& from, const HostLocation& to) {
    ZTRY(host::copyTree(from.hostPath, from.noXattr, to.hostPath, to.noXattr));
    std::error_code error;
    std::filesystem::remove_all(from.hostPath, error);
    if (error) {
        // The source stays complete only if nothing of it went: undo the copy then.
        if (host::exists(from.hostPath)) {
            std::error_code ignored;
            std::filesystem::remove_all(to.hostPath, ignored);
        }
        return Failure{errorFromErrno(error.value())};
    }
    return {};
}

}  // namespace

Result<void> copyFile(WStringView source, WStringView target, bool failIfExists,
                      const CopyProgress& progress, NewName naming) {
    // Both ends are nearly always spelled as the host spells them (a walk takes its names from
    // the listing): each is opened as spelled first, and looked up on the host only should that
    // fail. Folders are refused by the open; the times and mode are those of what a link leads to.
    HostLocation from = ZTRY(host::locateAsSpelled(source));
    if (!from.remote.empty())
        return remote::copyFromShare(from, target, failIfExists, progress, naming);
    auto opened = File::open(from, access::Read, share::Read, Disposition::OpenExisting);
    if (!opened) {
        from = ZTRY(host::locate(source));
        opened = File::open(from, access::Read, share::Read, Disposition::OpenExisting);
    }
    File in = ZTRY(std::move(opened));
    const HostLocation spelled = ZTRY(host::locateAsSpelled(target));
    if (!spelled.remote.empty())
        return remote::copyToShare(in, spelled, failIfExists, progress);
    const struct stat& sourceInfo = in.openedStatus();
    // In a folder just made the name is new as spelled; elsewhere the host may spell it otherwise.
    const bool inNewFolder = naming == NewName::InNewFolder;
    const HostLocation to = inNewFolder ? spelled : ZTRY(host::locate(target));
    // Replacing a file by itself would truncate it first; a new file cannot be the source.
    if (!failIfExists) {
        struct stat targetInfo;
        if (stat(to.hostPath.c_str(), &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
            targetInfo.st_ino == sourceInfo.st_ino) {
            return Failure{err::SharingViolation};
        }
    }
    const auto create = [&](const HostLocation& location) {
        return File::open(location, access::Write, share::None,
                          failIfExists ? Disposition::CreateNew : Disposition::CreateAlways);
    };
    auto created = create(to);
    if (!created && inNewFolder)
        created = create(ZTRY(host::locateNew(target, naming)));
    File out = ZTRY(std::move(created));
    Result<void> copied =
        host::copyData(in.descriptor(), out.descriptor(), progress, sourceInfo.st_size);
    if (copied) {
        const host::CopyEnds ends{in.descriptor(), out.descriptor(),
                                  out.openedStatus().st_mode & 07777};
        copied = host::copyMetadata(from.hostPath.native(), from.noXattr, sourceInfo,
                                    out.hostPath().native(), out.noXattr(), !out.existed(), ends);
    }
    if (!copied)
        unlink(out.hostPath().c_str());
    return copied;
}

Result<void> moveFile(WStringView source, WStringView target, NewName naming) {
    const HostLocation from = ZTRY(host::locate(source));
    // A target missing as spelled has its folder read for the name in other case: once.
    HostLocation to = ZTRY(host::locateNew(target, naming));
    if (!from.remote.empty() || !to.remote.empty())
        return remote::move(from, to);
    const struct stat info = ZTRY(statItem(from));
    if (from.rom || from.isMountPoint || isRoot(from))
        return Failure{err::AccessDenied};
    if (!to.parentExists)
        return Failure{err::PathNotFound};
    if (to.rom || isRoot(to))
        return Failure{err::AccessDenied};
    if (to.isMountPoint)
        return Failure{err::AlreadyExists};

    unsigned flags = RENAME_NOREPLACE;
    struct stat targetInfo;
    if (lstat(to.hostPath.c_str(), &targetInfo) == 0) {
        if (targetInfo.st_dev != info.st_dev || targetInfo.st_ino != info.st_ino) {
            return Failure{err::AlreadyExists};
        }
        // The target found the source itself without regard to case: a change of case only.
        to.hostPath = to.hostPath.parent_path() / text::toUtf8(pathName(to.devicePath));
        flags = 0;
    } else if (isPathWithin(to.devicePath, from.devicePath)) {
        return Failure{err::AccessDenied};
    }
    if (!S_ISDIR(info.st_mode) && !host::sharesAllowDelete(info.st_dev, info.st_ino)) {
        return Failure{err::SharingViolation};
    }
    if (renameat2(AT_FDCWD, from.hostPath.c_str(), AT_FDCWD, to.hostPath.c_str(), flags) == 0) {
        return {};
    }
    if (errno == EXDEV)
        return moveAcrossFileSystems(from, to);
    // A target named exactly was not looked up: a source still there means its folder is missing.
    if (errno == ENOENT && host::exists(from.hostPath))
        return Failure{err::PathNotFound};
    return host::lastFailure();
}

Result<void> replaceFile(WStringView replacement, WStringView target) {
    const HostLocation from = ZTRY(host::locate(replacement));
    const struct stat info = ZTRY(statItem(from));
    const HostLocation to = ZTRY(host::locate(target));
    const struct stat targetInfo = ZTRY(statItem(to));
    if (S_ISDIR(info.st_mode) || S_ISDIR(targetInfo.st_mode))
        return Failure{err::AccessDenied};
    if (from.rom || to.rom || host::isReadOnly(to, targetInfo.st_mode)) {
        return Failure{err::AccessDenied};
    }
    if (!host::sharesAllowDelete(info.st_dev, info.st_ino) ||
        !host::sharesAllowDelete(targetInfo.st_dev, targetInfo.st_ino)) {
        return Failure{err::SharingViolation};
    }
    if (rename(from.hostPath.c_str(), to.hostPath.c_str()) == 0)
        return {};
    if (errno != EXDEV)
        return host::lastFailure();
    std::filesystem::path staging = to.hostPath;
    staging += ".zreplace";
    ZTRY(host::copyTree(from.hostPath, from.noXattr, staging, to.noXattr));
    if (rename(staging.c_str(), to.hostPath.c_str()) != 0) {
        const Failure failure = host::lastFailure();
        unlink(staging.c_str());
        return failure;
    }
    unlink(from.hostPath.c_str());
    return {};
}

Result<void> deleteFile(WStringView path) {
    const HostLocation location = ZTRY(host::locate(path));
    if (!location.remote.empty())
        return remote::deleteFile(location);
    const struct stat info = ZTRY(statItem(location));
    if (S_ISDIR(info.st_mode) || location.rom)
        return Failure{err::AccessDenied};
    if (!S_ISLNK(info.st_mode) && host::isReadOnly(location, info.st_mode)) {
        return Failure{err::AccessDenied};
    }
    if (!host::sharesAllowDelete(info.st_dev, info.st_ino))
        return Failure{err::SharingViolation};
    if (unlink(location.hostPath.c_str()) != 0)
        return host::lastFailure();
    return {};
}

Result<void> createDirectory(WStringView path, NewName naming) {
    const HostLocation location = ZTRY(host::locateNew(path, naming));
    if (!location.remote.empty())
        return remote::createDirectory(location);
    if (!location.parentExists)
        return Failure{err::PathNotFound};
    if (host::exists(location.hostPath) || location.isMountPoint || isRoot(location)) {
        return Failure{err::AlreadyExists};
    }
    if (location.rom)
        return Failure{err::AccessDenied};
    if (mkdir(location.hostPath.c_str(), 0777) != 0)
        return host::lastFailure();
    return {};
}

Result<void> removeDirectory(WStringView path) {
    const HostLocation location = ZTRY(host::locate(path));
    if (!location.remote.empty())
        return remote::removeDirectory(location);
    const struct stat info = ZTRY(statItem(location));
    if (!S_ISDIR(info.st_mode))
        return Failure{err::Directory};
    if (location.rom || location.isMountPoint || isRoot(location)) {
        return Failure{err::AccessDenied};
    }
    if (rmdir(location.hostPath.c_str()) != 0) {
        return errno == EEXIST ? Failure{err::DirNotEmpty} : host::lastFailure();
    }
    return {};
}

Result<DiskSpace> diskSpace(WStringView path) {
    const HostLocation location = ZTRY(host::locate(path));
    // Items about to be created live on the volume of the nearest folder that exists.
    std::filesystem::path existing = location.hostPath;
    while (!host::exists(existing) && existing.has_relative_path()) {
        existing = existing.parent_path();
    }
    struct statvfs info;
    if (statvfs(existing.c_str(), &info) != 0)
        return host::lastFailure();
    DiskSpace space;
    space.freeBytesAvailable = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    space.totalBytes = static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize;
    space.totalFreeBytes = static_cast<std::uint64_t>(info.f_bfree) * info.f_frsize;
    return space;
}

WString tempPath() {
    return u"\\Temp\\";
}

}  // namespace zavro::fs
