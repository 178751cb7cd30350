#pragma once

#include <cstdint>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// File attributes as the platform numbers them. On the host: read-only is the owner's write bit
// (and everything under a "rom" mount); hidden is a leading dot or the stored bit; hidden,
// system and archive are stored in the extended attribute "user.zavro.attrib" where the host
// file system takes one (elsewhere they are not kept); ROM marks files of a "rom" mount and
// temporary marks storage-card roots.
namespace zavro::fs {

namespace attr {
inline constexpr std::uint32_t ReadOnly = 0x1;
inline constexpr std::uint32_t Hidden = 0x2;
inline constexpr std::uint32_t System = 0x4;
inline constexpr std::uint32_t Directory = 0x10;
inline constexpr std::uint32_t Archive = 0x20;
inline constexpr std::uint32_t InRom = 0x40;
inline constexpr std::uint32_t Normal = 0x80;
inline constexpr std::uint32_t Temporary = 0x100;
// A symbolic link on the host: what it shows is described, but walks do not go through it.
inline constexpr std::uint32_t ReparsePoint = 0x400;
// The bits kept in the extended attribute.
inline constexpr std::uint32_t Stored = Hidden | System | Archive;
}  // namespace attr

[[nodiscard]] Result<std::uint32_t> getAttributes(WStringView path);

// Sets read-only, hidden, system and archive; the other bits describe the item and are ignored.
// Items of a "rom" mount refuse with err::AccessDenied.
Result<void> setAttributes(WStringView path, std::uint32_t attributes);

}  // namespace zavro::fs
