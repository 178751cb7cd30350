#include "RemoteItems.h"

#include <unistd.h>

#include "HostItem.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/File.h"
#include "platform/net/SmbClient.h"

namespace zavro::fs::remote {

Result<std::uint32_t> attributes(const HostLocation& location) {
    const net::smb::Entry entry = ZTRY(net::smb::describe(location.remote));
    return entry.folder ? attr::Directory : attr::Archive;
}

Result<void> copyFromShare(const HostLocation& from, WStringView target, bool failIfExists,
                           const CopyProgress& progress, NewName naming) {
    const net::smb::Entry source = ZTRY(net::smb::describe(from.remote));
    if (source.folder)
        return Failure{err::AccessDenied};
    File out = ZTRY(File::open(ZTRY(host::locateNew(target, naming)), access::Write, share::None,
                               failIfExists ? Disposition::CreateNew : Disposition::CreateAlways));
    Result<void> copied = net::smb::readFile(from.remote, [&](std::span<const std::byte> data) -> Result<void> {
        // Told each piece's bytes, as the host copy tells them.
        const std::uint64_t piece = data.size();
        while (!data.empty()) {
            const std::size_t written = ZTRY(out.write(data));
            if (written == 0)
                return Failure{err::WriteFault};
            data = data.subspan(written);
        }
        if (progress && !progress(piece))
            return Failure{err::Cancelled};
        return {};
    });
    if (copied)
        copied = out.setTimes(source.lastWriteTime, source.lastWriteTime, source.lastWriteTime);
    if (!copied)
        unlink(out.hostPath().c_str());
    return copied;
}

}  // namespace zavro::fs::remote
