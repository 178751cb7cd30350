#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// Whole-item operations on device paths, with the platform's results.
namespace zavro::fs {

// How a new item's name is looked for in its folder: like any device path, without regard to
// case (an item whose name differs only in case is in the way), or exactly as given, in a
// folder whose every name the caller knows (one it has just made or listed): no search of the
// folder.
enum class NewName { AnyCase, InNewFolder };

// Told the bytes each piece of a copy added; false stops the copy.
using CopyProgress = std::function<bool(std::uint64_t bytes)>;

// Copies a file with its times and attributes. With failIfExists an existing target fails
// with err::FileExists; a read-only target fails with err::AccessDenied. A copy that fails or is
// stopped (err::Cancelled) leaves no target behind.
Result<void> copyFile(WStringView source, WStringView target, bool failIfExists,
                      const CopyProgress& progress = {}, NewName naming = NewName::AnyCase);

// Moves or renames a file or folder; an existing target fails with err::AlreadyExists. Across
// host file systems the item is copied (times and attributes kept) and then deleted. With
// NewName::InNewFolder only the target's exact name is looked for.
Result<void> moveFile(WStringView source, WStringView target, NewName naming = NewName::AnyCase);

// Puts a file in the place of another in one step where both lie on one host file system, so
// that the target is never missing: the target must exist and may be replaced (not read-only,
// not open without delete sharing). Across host file systems the file is copied next to the
// target first.
Result<void> replaceFile(WStringView replacement, WStringView target);

// Deletes a file; read-only files and \Windows refuse with err::AccessDenied, a file open
// without delete sharing with err::SharingViolation.
Result<void> deleteFile(WStringView path);

Result<void> createDirectory(WStringView path, NewName naming = NewName::AnyCase);

// Removes an empty folder (err::DirNotEmpty otherwise); mount points refuse.
Result<void> removeDirectory(WStringView path);

struct DiskSpace {
    std::uint64_t freeBytesAvailable = 0;  // to this user
    std::uint64_t totalBytes = 0;
    std::uint64_t totalFreeBytes = 0;
};

// The space of the host volume that holds a device path.
[[nodiscard]] Result<DiskSpace> diskSpace(WStringView path);

// The device's folder for temporary files, with its trailing separator: "\Temp\".
[[nodiscard]] WString tempPath();

}  // namespace zavro::fs
