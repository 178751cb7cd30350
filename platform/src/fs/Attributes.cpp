/*
 * Reads and writes the attribute bits of a device path. getAttributes asks the share for an item
 * on a network drive unless it is a mount point, and otherwise takes the bits from the host's
 * description. setAttributes shows the read-only bit as the owner's write permission, and stores
 * the full set through host::writeStoredAttributes between the two possible chmod calls.
 */
#include "platform/fs/Attributes.h"

#include <sys/stat.h>

#include "HostFolder.h"
#include "HostItem.h"
#include "RemoteItems.h"

namespace zavro::fs {

Result<std::uint32_t> getAttributes(WStringView path) {
    const HostLocation location = ZTRY(host::locate(path));
    // A mount point with a remote location falls through to the host description.
    if (!location.remote.empty() && !location.isMountPoint)
        return remote::attributes(location);
    const FindData data = ZTRY(host::describe(location));
    return data.attributes;
}

Result<void> setAttributes(WStringView path, std::uint32_t attributes) {
    const HostLocation location = ZTRY(host::locate(path));
    if (!location.remote.empty())
        return remote::setAttributes(location, attributes);
    struct stat info;
    if (stat(location.hostPath.c_str(), &info) != 0) {
        return errno == ENOENT ? host::missing(location) : host::lastFailure();
    }
    // Checked after the stat, so a missing item in ROM reports it is missing, not that access is
    // denied.
    if (location.rom)
        return Failure{err::AccessDenied};
    const bool readOnly = (attributes & attr::ReadOnly) != 0;
    // Only the owner's write bit changes. For example, 0664 made read-only becomes 0464, and the
    // group's write bit stays.
    const mode_t mode = readOnly ? (info.st_mode & ~S_IWUSR) : (info.st_mode | S_IWUSR);
    // The extended attribute needs write permission for anyone but root: write it while the
    // owner's write bit is set.
    if (!readOnly && chmod(location.hostPath.c_str(), mode & 07777) != 0) {
        return host::lastFailure();
    }
    ZTRY(host::writeStoredAttributes(location.hostPath.native(), location.noXattr, attributes));
    // If the store fails, a read-only request returns before this line and leaves the mode
    // unchanged.
    if (readOnly && chmod(location.hostPath.c_str(), mode & 07777) != 0) {
        return host::lastFailure();
    }
    return {};
}

}  // namespace zavro::fs
