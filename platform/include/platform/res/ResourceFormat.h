#pragma once

#include <cstdint>

// The binary resource blob that `rc` writes and the loader reads: linked into every deliverable,
// and the format of language files (.mui). Little-endian:
//
//   header   "ZRES", u16 version (1), u16 reserved, u32 entry count
//   entries  u16 type, u16 reserved, u32 id, u32 offset, u32 size   (sorted by type, then id)
//   data     the entries' bytes; offsets count from the start of the blob
//
// Strings are UTF-16LE without a terminator. Images are the files' own bytes (PNG, BMP).
// Dialog and menu templates are the window system's binary templates.
namespace zavro::res {

inline constexpr char kMagic[4] = {'Z', 'R', 'E', 'S'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::uint32_t kHeaderSize = 12;
inline constexpr std::uint32_t kEntrySize = 16;

enum class ResourceType : std::uint16_t {
    String = 1,
    Dialog = 2,
    Menu = 3,
    Png = 4,
    Bitmap = 5,
    Icon = 6,
    Data = 7,
};

}  // namespace zavro::res
