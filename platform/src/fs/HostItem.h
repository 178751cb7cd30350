#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "platform/base/Result.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/MountTable.h"

// What the device shows of one host item: attributes, times and size, and the extended
// attributes that keep what the host has no place for.
namespace zavro::fs::host {

// The resolved location of a device path in the current mount table.
[[nodiscard]] Result<HostLocation> locate(WStringView devicePath);

// The location of a device path taken as the host most likely spells it, asking the host nothing:
// for an item about to be opened, looked up with `locate` or `locateNew` only should that fail.
[[nodiscard]] Result<HostLocation> locateAsSpelled(WStringView devicePath);

// The location of an item to be made: found like any device path, or, named exactly in its
// folder, without searching the folder for the name in another case.
[[nodiscard]] Result<HostLocation> locateNew(WStringView devicePath, NewName naming);

// The error for a location that does not exist: file or path not found.
[[nodiscard]] Failure missing(const HostLocation& location) noexcept;

// Describes the item at a resolved location (following symbolic links); the name is the last
// component of the device path.
[[nodiscard]] Result<FindData> describe(const HostLocation& location);

// The same for an item of an open folder, found by its host name there (no path walk per item)
// and given its device name; with `mayHoldStored` false the item's stored attributes are not
// looked for, and nothing is made of its path.
[[nodiscard]] Result<FindData> describeIn(const HostLocation& folder, int folderDescriptor,
                                          const std::string& name, WString deviceName,
                                          bool mayHoldStored);

// Whether items of a folder may carry stored attributes: the folder was marked when the first
// of them got one. Listing an unmarked folder skips every item's lookups.
[[nodiscard]] bool folderMayHoldStored(const std::filesystem::path& folder, bool noXattr) noexcept;

// Hidden, system and archive bits kept in "user.zavro.attrib". Writing succeeds without
// keeping anything where the host file system or the mount takes no extended attributes.
[[nodiscard]] std::uint32_t readStoredAttributes(const std::filesystem::path& path, bool noXattr);
// Writers take the item's open descriptor where the caller has one.
Result<void> writeStoredAttributes(const std::string& path, bool noXattr, std::uint32_t bits,
                                   int fd = -1);

// The stored attributes and the creation time together, asking the host as little as it can.
struct StoredValues {
    std::uint32_t attributes = 0;
    sys::FileTime creation;
};
// `hostCreation`, where the caller has the item's status, spares asking the host for it again.
[[nodiscard]] StoredValues readStoredValues(const std::string& path, bool noXattr, int fd = -1,
                                            std::optional<sys::FileTime> hostCreation = {});

// The creation time the host keeps in a status: the birth time where the file system has one,
// else the last change of the contents.
[[nodiscard]] sys::FileTime hostCreationTime(const struct statx& info) noexcept;

// The creation time: the one stored in "user.zavro.ctime" (the host cannot set a birth time),
// else the host's birth time, else the last change of the contents.
[[nodiscard]] sys::FileTime creationTime(const std::filesystem::path& path, bool noXattr);
Result<void> writeCreationTime(const std::string& path, bool noXattr, sys::FileTime time,
                               int fd = -1);

// Whether the read-only attribute applies: the owner's write bit is clear or the mount is "rom".
[[nodiscard]] bool isReadOnly(const HostLocation& location, unsigned mode) noexcept;

}  // namespace zavro::fs::host
