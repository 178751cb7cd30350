#pragma once

#include "platform/fs/File.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/MountTable.h"

// Items on network drives (locations with a remote path), answered by the redirector.
namespace zavro::fs::remote {

[[nodiscard]] Result<std::uint32_t> attributes(const HostLocation& location);
Result<void> setAttributes(const HostLocation& location, std::uint32_t attributes);

// A file of a share copied to a device path, which may be on a share too, as copyFile does for
// host files; a copy that fails leaves no target.
Result<void> copyFromShare(const HostLocation& from, WStringView target, bool failIfExists,
                           const CopyProgress& progress, NewName naming);

// An open host file copied into a share, with its last write time where the server keeps it; a
// copy that fails or is stopped leaves no target.
Result<void> copyToShare(File& in, const HostLocation& to, bool failIfExists,
                         const CopyProgress& progress);

// moveFile where either end is on a network drive: a rename within one share; to or from
// another place, the item is copied and then deleted.
Result<void> move(const HostLocation& from, const HostLocation& to);

Result<void> deleteFile(const HostLocation& location);
Result<void> createDirectory(const HostLocation& location);
Result<void> removeDirectory(const HostLocation& location);

}  // namespace zavro::fs::remote
