#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The header of an encrypted ".zxf" file. Little-endian throughout:
//
//   version 3.00 (written):  tag[16] "ZavroZ64 3.00", key source, key blob length,
//                            extension[24] (UTF-16, 12 characters, zero-padded), algorithm,
//                            provider name length, RC2 effective key bits, original size,
//                            provider name (UTF-16), key blob, cipher text
//   version 2.00:            the same without the effective key bits
//   version 1.01 (and any other "ZavroZ64 " tag): tag, key source, blob length, extension,
//                            original size, key blob; RC2 under the Base provider
namespace zavro::crypt {

inline constexpr std::size_t kTagSize = 16;
inline constexpr std::size_t kExtensionChars = 12;
// The longest fixed part of a header: enough bytes to read before parsing.
inline constexpr std::size_t kMaxFixedHeader = 64;

enum class ZxfVersion { V1, V2, V3 };

struct ZxfHeader {
    ZxfVersion version = ZxfVersion::V3;
    std::uint32_t keySource = 1;  // 1: derived from the password; 0: a key blob is stored
    WString extension;            // of the original file, without the dot
    std::uint32_t algorithm = 0;
    WString provider;
    std::uint32_t effectiveBits = 0;  // RC2's effective key length; 0 when not stored
    std::uint32_t originalSize = 0;
    std::vector<std::byte> keyBlob;
};

// Whether the first bytes of a file mark it as encrypted ("Zavro").
[[nodiscard]] bool looksEncrypted(std::span<const std::byte> start) noexcept;

// How many bytes the header occupies, from its fixed part (the first kMaxFixedHeader bytes or
// the whole file when shorter); err::BadFormat when the bytes are no header of a known version.
[[nodiscard]] Result<std::size_t> headerSize(std::span<const std::byte> start);

// Parses a whole header (headerSize bytes). Provider names longer than 255 characters and key
// blobs longer than 64 KB are refused as damage.
[[nodiscard]] Result<ZxfHeader> parseHeader(std::span<const std::byte> bytes);

// A version-3.00 header. The extension is cut to 12 characters.
[[nodiscard]] std::vector<std::byte> writeHeader(const ZxfHeader& header);

}  // namespace zavro::crypt
