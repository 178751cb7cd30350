#include "RemoteItems.h"

#include <unistd.h>
#include <vector>

#include "HostItem.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/net/SmbClient.h"
#include "platform/text/Case.h"

namespace zavro::fs::remote {

namespace {

constexpr std::size_t kCopyPiece = 64 * 1024;

// A network drive's own folder stands for the share: it is neither made, removed nor moved.
Result<void> checkItem(const HostLocation& location) {
    if (location.isMountPoint)
        return Failure{err::AccessDenied};
    return {};
}

// A copy on a share takes the original's attributes; a plain file keeps the server's own.
Result<void> keepAttributes(const HostLocation& copy, std::uint32_t attributes) {
    if ((attributes & ~attr::Archive) == 0)
        return {};
    return net::smb::setAttributes(copy.remote, attributes);
}

// Tells a piece's bytes, as the host copy tells them; false from the caller stops the copy.
Result<void> tell(const CopyProgress& progress, std::uint64_t bytes) {
    if (progress && !progress(bytes))
        return Failure{err::Cancelled};
    return {};
}

Result<void> copyBetweenShares(const net::smb::Entry& source, const HostLocation& from,
                               const HostLocation& to, bool failIfExists,
                               const CopyProgress& progress) {
    ZTRY(checkItem(to));
    // Emptying the target first would empty the source.
    if (text::equalsNoCase(from.remote, to.remote))
        return Failure{failIfExists ? err::FileExists : err::SharingViolation};
    net::smb::NewFile out = ZTRY(net::smb::NewFile::create(to.remote, failIfExists));
    ZTRY(net::smb::readFile(from.remote, [&](std::span<const std::byte> data) -> Result<void> {
        ZTRY(out.write(data));
        return tell(progress, data.size());
    }));
    ZTRY(out.finish(source.lastWriteTime));
    return keepAttributes(to, source.attributes);
}

// A file or a folder with all it holds, copied by device paths: each item goes through the
// operations of its own side.
Result<void> copyTree(WStringView source, WStringView target, std::uint32_t attributes) {
    if (!(attributes & attr::Directory))
        return copyFile(source, target, true);
    ZTRY(fs::createDirectory(target));
    for (const FindData& item : ZTRY(FileFinder::list(source)))
        ZTRY(copyTree(joinPath(source, item.name), joinPath(target, item.name), item.attributes));
    return {};
}

// Removes a copied tree; `removedAny` tells whether anything of it went.
Result<void> removeTree(WStringView path, std::uint32_t attributes, bool& removedAny) {
    if (attributes & attr::Directory) {
        for (const FindData& item : ZTRY(FileFinder::list(path)))
            ZTRY(removeTree(joinPath(path, item.name), item.attributes, removedAny));
        ZTRY(fs::removeDirectory(path));
    } else {
        // A move takes read-only files as a rename would.
        if (attributes & attr::ReadOnly)
            ZTRY(fs::setAttributes(path, attributes & ~attr::ReadOnly));
        ZTRY(fs::deleteFile(path));
    }
    removedAny = true;
    return {};
}

// A move between a share and the device, or between two shares: copied, then deleted.
Result<void> moveAcross(const HostLocation& from, const HostLocation& to) {
    if (from.rom || to.rom || from.devicePath == u"\\")
        return Failure{err::AccessDenied};
    const std::uint32_t attributes = ZTRY(getAttributes(from.devicePath));
    if (getAttributes(to.devicePath))
        return Failure{err::AlreadyExists};
    if (Result<void> copied = copyTree(from.devicePath, to.devicePath, attributes); !copied) {
        bool ignored = false;
        (void)removeTree(to.devicePath, attributes, ignored);
        return copied;
    }
    bool removedAny = false;
    if (Result<void> removed = removeTree(from.devicePath, attributes, removedAny); !removed) {
        // Nothing of the source went: the move did not happen, and its copy goes. Once part of it
        // went, the copy is all there is of that part and stays.
        if (!removedAny) {
            bool ignored = false;
            (void)removeTree(to.devicePath, attributes, ignored);
        }
        return removed;
    }
    return {};
}

}  // namespace

Result<std::uint32_t> attributes(const HostLocation& location) {
    return ZTRY(net::smb::describe(location.remote)).attributes;
}

Result<void> setAttributes(const HostLocation& location, std::uint32_t attributes) {
    ZTRY(checkItem(location));
    return net::smb::setAttributes(location.remote, attributes);
}

Result<void> copyFromShare(const HostLocation& from, WStringView target, bool failIfExists,
                           const CopyProgress& progress, NewName naming) {
    const net::smb::Entry source = ZTRY(net::smb::describe(from.remote));
    if (source.folder)
        return Failure{err::AccessDenied};
    const HostLocation to = ZTRY(host::locateNew(target, naming));
    if (!to.remote.empty())
        return copyBetweenShares(source, from, to, failIfExists, progress);
    File out = ZTRY(File::open(to, access::Write, share::None,
                               failIfExists ? Disposition::CreateNew : Disposition::CreateAlways));
    Result<void> copied =
        net::smb::readFile(from.remote, [&](std::span<const std::byte> data) -> Result<void> {
            const std::uint64_t piece = data.size();
            while (!data.empty()) {
                const std::size_t written = ZTRY(out.write(data));
                if (written == 0)
                    return Failure{err::WriteFault};
                data = data.subspan(written);
            }
            return tell(progress, piece);
        });
    if (copied)
        copied = out.setTimes(source.lastWriteTime, source.lastWriteTime, source.lastWriteTime);
    if (copied && source.attributes != attr::Archive)
        copied = fs::setAttributes(to.devicePath, source.attributes);
    if (!copied)
        unlink(out.hostPath().c_str());
    return copied;
}

Result<void> copyToShare(File& in, const HostLocation& to, bool failIfExists,
                         const CopyProgress& progress) {
    ZTRY(checkItem(to));
    net::smb::NewFile out = ZTRY(net::smb::NewFile::create(to.remote, failIfExists));
    std::vector<std::byte> buffer(kCopyPiece);
    for (;;) {
        const std::size_t got = ZTRY(in.read(buffer));
        if (got == 0)
            break;
        ZTRY(out.write(std::span(buffer.data(), got)));
        ZTRY(tell(progress, got));
    }
    ZTRY(out.finish(sys::fileTimeFromTimespec(in.openedStatus().st_mtim)));
    const struct stat& status = in.openedStatus();
    std::uint32_t attributes = host::readStoredAttributes(in.hostPath(), in.noXattr());
    if (!(status.st_mode & S_IWUSR))
        attributes |= attr::ReadOnly;
    return keepAttributes(to, attributes);
}

Result<void> move(const HostLocation& from, const HostLocation& to) {
    ZTRY(checkItem(from));
    ZTRY(checkItem(to));
    if (from.remote.empty() || to.remote.empty())
        return moveAcross(from, to);
    const Result<void> renamed = net::smb::rename(from.remote, to.remote);
    if (!renamed && renamed.error() == err::NotSameDevice)
        return moveAcross(from, to);
    return renamed;
}

Result<void> deleteFile(const HostLocation& location) {
    ZTRY(checkItem(location));
    const net::smb::Entry entry = ZTRY(net::smb::describe(location.remote));
    if (entry.folder)
        return Failure{err::AccessDenied};
    return net::smb::removeFile(location.remote);
}

Result<void> createDirectory(const HostLocation& location) {
    if (location.isMountPoint)
        return Failure{err::AlreadyExists};
    return net::smb::makeFolder(location.remote);
}

Result<void> removeDirectory(const HostLocation& location) {
    ZTRY(checkItem(location));
    const net::smb::Entry entry = ZTRY(net::smb::describe(location.remote));
    if (!entry.folder)
        return Failure{err::Directory};
    return net::smb::removeFolder(location.remote);
}

}  // namespace zavro::fs::remote
