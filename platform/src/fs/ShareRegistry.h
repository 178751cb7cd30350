#pragma once

#include <cstdint>
#include <sys/types.h>

#include "platform/base/Result.h"

// The sharing modes of the open files of this process, by host file identity. A new handle
// must allow what the open ones do and ask only what they allow; deleting or moving a file
// needs every open handle to allow deletion.
namespace zavro::fs::host {

// Registers an open handle and returns its ticket, or fails with err::SharingViolation.
[[nodiscard]] Result<std::uint64_t> acquireShare(dev_t device, ino_t inode, std::uint32_t access,
                                                 std::uint32_t share);
void releaseShare(std::uint64_t ticket) noexcept;

// Whether every open handle of the file allows it to be deleted or moved.
[[nodiscard]] bool sharesAllowDelete(dev_t device, ino_t inode);

}  // namespace zavro::fs::host
