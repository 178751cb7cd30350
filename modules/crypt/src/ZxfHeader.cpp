/*
 * Reads and writes the header at the start of an encrypted file. A tag selects one of three
 * layouts, which differ in where the original size lies and in whether an algorithm, a provider
 * name and an effective bit count are stored. headerSize checks the fixed part and bounds the
 * variable parts, parseHeader then decodes the fields, and writeHeader always emits the newest
 * layout. Numbers are little-endian 32-bit values, and text is UTF-16 little-endian.
 */
#include "crypt/ZxfHeader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/crypto/CryptoProvider.h"

namespace zavro::crypt {

namespace {

constexpr std::string_view kTagV3 = "ZavroZ64 3.00";
constexpr std::string_view kTagV2 = "ZavroZ64 2.00";
constexpr std::string_view kTagFamily = "ZavroZ64 ";
constexpr std::size_t kMaxProviderChars = 255;
constexpr std::size_t kMaxKeyBlob = 65536;

// The caller must ensure that four bytes exist at the given offset.
std::uint32_t read32(std::span<const std::byte> bytes, std::size_t at) noexcept {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::to_integer<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

void put32(std::vector<std::byte>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

WString readUtf16(std::span<const std::byte> bytes, std::size_t at, std::size_t chars) {
    WString text;
    for (std::size_t i = 0; i < chars; ++i) {
        const auto c = static_cast<char16_t>(std::to_integer<unsigned>(bytes[at + 2 * i]) |
                                             std::to_integer<unsigned>(bytes[at + 2 * i + 1]) << 8);
        text.push_back(c);
    }
    return text;
}

bool hasTag(std::span<const std::byte> bytes, std::string_view tag) noexcept {
    return bytes.size() >= tag.size() && std::memcmp(bytes.data(), tag.data(), tag.size()) == 0;
}

struct Layout {
    ZxfVersion version;
    std::size_t sizeField;  // offset of the original size
    std::size_t fixedEnd;   // end of the fixed part (after the size)
};

// The full tags are tested before the shared prefix, since both start with it; any other tag with
// that prefix is taken as the first version.
std::optional<Layout> layoutOf(std::span<const std::byte> bytes) noexcept {
    if (hasTag(bytes, kTagV3))
        return Layout{ZxfVersion::V3, 60, 64};
    if (hasTag(bytes, kTagV2))
        return Layout{ZxfVersion::V2, 56, 60};
    if (hasTag(bytes, kTagFamily))
        return Layout{ZxfVersion::V1, 48, 52};
    return std::nullopt;
}

}  // namespace

// Checks only a short prefix, so it also accepts tags that layoutOf rejects.
bool looksEncrypted(std::span<const std::byte> start) noexcept {
    return hasTag(start, "Zavro");
}

Result<std::size_t> headerSize(std::span<const std::byte> start) {
    const auto layout = layoutOf(start);
    if (!layout || start.size() < layout->fixedEnd)
        return Failure{err::BadFormat};
    const std::size_t blob = read32(start, 20);
    // Only the low 16 bits of the field count, and the first layout stores no provider name.
    const std::size_t providerChars =
        layout->version == ZxfVersion::V1 ? 0 : (read32(start, 52) & 0xFFFF);
    if (providerChars > kMaxProviderChars || blob > kMaxKeyBlob)
        return Failure{err::BadFormat};
    // For example, a V3 header with a 10-character provider and a 140-byte key blob needs 64 + 20
    // + 140 = 224 bytes.
    return layout->fixedEnd + 2 * providerChars + blob;
}

Result<ZxfHeader> parseHeader(std::span<const std::byte> bytes) {
    const std::size_t size = ZTRY(headerSize(bytes));
    if (bytes.size() < size)
        return Failure{err::BadFormat};
    // This cannot be empty, because headerSize above already found a layout.
    const Layout layout = *layoutOf(bytes);
    ZxfHeader header;
    header.version = layout.version;
    header.keySource = read32(bytes, 16);
    const std::size_t blobLength = read32(bytes, 20);
    header.extension = readUtf16(bytes, 24, kExtensionChars);
    // Cuts the padded field at its first NUL; min keeps the whole text when there is none.
    header.extension.resize(std::min(header.extension.find(u'\0'), header.extension.size()));
    header.originalSize = read32(bytes, layout.sizeField);
    std::size_t at = layout.fixedEnd;
    if (layout.version == ZxfVersion::V1) {
        // The first layout names no algorithm or provider, so fixed ones are assumed.
        header.algorithm = crypto::alg::Rc2;
        header.provider = WString(crypto::kBaseProvider);
    } else {
        header.algorithm = read32(bytes, 48);
        const std::size_t providerChars = read32(bytes, 52) & 0xFFFF;
        // The second layout has no effective-bits field, so that member is left as constructed.
        if (layout.version == ZxfVersion::V3)
            header.effectiveBits = read32(bytes, 56);
        header.provider = readUtf16(bytes, at, providerChars);
        at += 2 * providerChars;
    }
    header.keyBlob.assign(bytes.begin() + at, bytes.begin() + at + blobLength);
    return header;
}

std::vector<std::byte> writeHeader(const ZxfHeader& header) {
    // The tag is zero-padded to kTagSize bytes.
    std::vector<std::byte> out(kTagSize);
    std::memcpy(out.data(), kTagV3.data(), kTagV3.size());
    put32(out, header.keySource);
    put32(out, static_cast<std::uint32_t>(header.keyBlob.size()));
    for (std::size_t i = 0; i < kExtensionChars; ++i) {
        const char16_t c = i < header.extension.size() ? header.extension[i] : u'\0';
        out.push_back(static_cast<std::byte>(c & 0xFF));
        out.push_back(static_cast<std::byte>(c >> 8));
    }
    put32(out, header.algorithm);
    // The provider's length is stored in characters, not bytes.
    put32(out, static_cast<std::uint32_t>(header.provider.size()));
    put32(out, header.effectiveBits);
    put32(out, header.originalSize);
    for (char16_t c : header.provider) {
        out.push_back(static_cast<std::byte>(c & 0xFF));
        out.push_back(static_cast<std::byte>(c >> 8));
    }
    out.insert(out.end(), header.keyBlob.begin(), header.keyBlob.end());
    return out;
}

}  // namespace zavro::crypt
