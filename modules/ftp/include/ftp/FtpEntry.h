#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/WString.h"
#include "platform/sys/Time.h"

// One item of a remote folder listing, in the shape of the platform's find data.
namespace zavro::ftp {

namespace attr {
inline constexpr std::uint32_t Hidden = 0x2;
inline constexpr std::uint32_t Directory = 0x10;
// Unix permissions: read, write, execute and special of the owner; the group's are these
// shifted left by 4, the others' by 8.
inline constexpr std::uint32_t OwnerRead = 0x10000;
inline constexpr std::uint32_t OwnerWrite = 0x20000;
inline constexpr std::uint32_t OwnerExecute = 0x40000;
inline constexpr std::uint32_t OwnerSpecial = 0x80000;
inline constexpr int GroupShift = 4;
inline constexpr int OthersShift = 8;
}  // namespace attr

struct FtpEntry {
    std::uint32_t attributes = 0;
    // The listed time as listed (no time-zone conversion), in all three fields.
    sys::FileTime creationTime;
    sys::FileTime lastAccessTime;
    sys::FileTime lastWriteTime;
    std::uint64_t size = 0;
    WString name;

    [[nodiscard]] bool isDirectory() const noexcept { return (attributes & attr::Directory) != 0; }
};

using FtpEntryList = std::vector<FtpEntry>;

// The entry of that exact name (case-sensitive), the last one listed when there are several.
[[nodiscard]] const FtpEntry* findEntry(const FtpEntryList& list, WStringView name) noexcept;

// Whether a listed name may become a local path: not empty, not "." or "..", and without "/"
// or "\", so that a transfer stays inside its target folder.
[[nodiscard]] bool isSafeEntryName(WStringView name) noexcept;

}  // namespace zavro::ftp
