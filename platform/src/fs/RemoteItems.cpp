#include "RemoteItems.h"

#include <unistd.h>
#include <vector>

#include "HostItem.h"
#include "platform/fs/Attributes.h"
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
    return out.finish(source.lastWriteTime);
}

}  // namespace

Result<std::uint32_t> attributes(const HostLocation& location) {
    const net::smb::Entry entry = ZTRY(net::smb::describe(location.remote));
    return entry.folder ? attr::Directory : attr::Archive;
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
    Result<void> copied = net::smb::readFile(from.remote, [&](std::span<const std::byte> data) -> Result<void> {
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
    return out.finish(sys::fileTimeFromTimespec(in.openedStatus().st_mtim));
}

Result<void> move(const HostLocation& from, const HostLocation& to) {
    ZTRY(checkItem(from));
    ZTRY(checkItem(to));
    if (from.remote.empty() || to.remote.empty())
        return Failure{err::NotSameDevice};
    return net::smb::rename(from.remote, to.remote);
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
