#pragma once

#include "platform/fs/FileOperations.h"
#include "platform/fs/MountTable.h"

// Items on network drives (locations with a remote path), answered by the redirector.
namespace zavro::fs::remote {

[[nodiscard]] Result<std::uint32_t> attributes(const HostLocation& location);

// A file of a share copied to a device path, as copyFile does for host files; a copy that fails
// leaves no target.
Result<void> copyFromShare(const HostLocation& from, WStringView target, bool failIfExists,
                           const CopyProgress& progress, NewName naming);

}  // namespace zavro::fs::remote
