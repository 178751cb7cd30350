#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/base/Result.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/MountTable.h"

// What the device shows of one host item: attributes, times and size, and the extended
// attributes that keep what the host has no place for.
namespace zavro::fs::host {

// The resolved location of a device path in the current mount table.
[[nodiscard]] Result<HostLocation> locate(WStringView devicePath);

// The error for a location that does not exist: file or path not found.
[[nodiscard]] Failure missing(const HostLocation& location) noexcept;

// Describes the item at a resolved location (following symbolic links); the name is the last
// component of the device path.
[[nodiscard]] Result<FindData> describe(const HostLocation& location);

// Hidden, system and archive bits kept in "user.zavro.attrib". Writing succeeds without
// keeping anything where the host file system or the mount takes no extended attributes.
[[nodiscard]] std::uint32_t readStoredAttributes(const std::filesystem::path& path, bool noXattr);
Result<void> writeStoredAttributes(const std::filesystem::path& path, bool noXattr,
                                   std::uint32_t bits);

// The creation time: the one stored in "user.zavro.ctime" (the host cannot set a birth time),
// else the host's birth time, else the last change of the contents.
[[nodiscard]] sys::FileTime creationTime(const std::filesystem::path& path, bool noXattr);
Result<void> writeCreationTime(const std::filesystem::path& path, bool noXattr, sys::FileTime time);

// Whether the read-only attribute applies: the owner's write bit is clear or the mount is "rom".
[[nodiscard]] bool isReadOnly(const HostLocation& location, unsigned mode) noexcept;

}  // namespace zavro::fs::host
