/*
 * Defines the signatures, fixed record sizes, extra-field ids, flag bits and method codes of the
 * ZIP records, plus helpers that move little-endian integers between raw bytes and a std::string.
 * The readers build wider values from narrower ones: get64 joins two get32 reads, low word first.
 * The writers mirror this, with put64 calling put32 twice and put32 calling put16 twice. None of
 * the readers checks bounds, so the caller must make sure 2, 4 or 8 bytes are readable at p.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

// Record layouts of the PKWARE application note (APPNOTE.TXT), all little-endian.
namespace zavro::zip::records {

inline constexpr std::uint32_t kLocalHeader = 0x04034B50;
inline constexpr std::uint32_t kDataDescriptor = 0x08074B50;
inline constexpr std::uint32_t kCentralHeader = 0x02014B50;
inline constexpr std::uint32_t kEndOfCentral = 0x06054B50;
inline constexpr std::uint32_t kZip64EndOfCentral = 0x06064B50;
inline constexpr std::uint32_t kZip64Locator = 0x07064B50;

inline constexpr std::size_t kLocalHeaderSize = 30;
inline constexpr std::size_t kCentralHeaderSize = 46;
inline constexpr std::size_t kEndOfCentralSize = 22;
inline constexpr std::size_t kZip64EndOfCentralSize = 56;
inline constexpr std::size_t kZip64LocatorSize = 20;

inline constexpr std::uint16_t kExtraZip64 = 0x0001;
inline constexpr std::uint16_t kExtraTimestamp = 0x5455;
inline constexpr std::uint16_t kExtraUnixOld = 0x5855;

inline constexpr std::uint16_t kFlagEncrypted = 0x0001;
inline constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
inline constexpr std::uint16_t kFlagUtf8 = 0x0800;

inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodImploded = 6;
inline constexpr std::uint16_t kMethodDeflated = 8;

// Reads little-endian numbers from a byte range; the caller checks the bounds.
inline std::uint16_t get16(const unsigned char* p) noexcept {
    // Both bytes are promoted to int before the shift, so the result fits; for example, bytes
    // 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t get32(const unsigned char* p) noexcept {
    // Each byte is widened to uint32 before shifting, so a top byte of 0x80 or more shifted by 24
    // cannot overflow a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t get64(const unsigned char* p) noexcept {
    // The low word comes from p and the high word from p + 4.
    return get32(p) | (static_cast<std::uint64_t>(get32(p + 4)) << 32);
}

inline void put16(std::string& out, std::uint16_t v) {
    // The low byte goes first; for example, 0x1234 appends 0x34 and then 0x12.
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
inline void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
// The low 32 bits are written first, matching get64's order.
inline void put64(std::string& out, std::uint64_t v) {
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

}  // namespace zavro::zip::records
