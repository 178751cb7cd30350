/*
 * Tests writing and parsing of the .zxf header. Version 3.00 must round-trip through writeHeader
 * and parseHeader. Headers in the 2.00 and 1.01 layouts, built by hand, must parse with the right
 * defaults. Damaged headers must be refused. Helper functions write the little-endian fields byte
 * by byte.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "crypt/ZxfHeader.h"
#include "platform/crypto/CryptoProvider.h"

namespace zavro::crypt {
namespace {

// Writes the value little-endian: 0x00010003 becomes 03 00 01 00.
void put32(std::vector<std::byte>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

// Expects an empty vector; it zero-fills a 16-byte tag field and copies the tag, which must fit in
// 16 bytes, into its start.
void putTag(std::vector<std::byte>& out, const char* tag) {
    out.resize(16);
    std::memcpy(out.data(), tag, std::strlen(tag));
}

// Writes exactly 12 UTF-16 units, little-endian; shorter extensions are zero-padded and longer
// ones are cut off.
void putExtension(std::vector<std::byte>& out, std::u16string_view extension) {
    for (std::size_t i = 0; i < 12; ++i) {
        const char16_t c = i < extension.size() ? extension[i] : 0;
        out.push_back(static_cast<std::byte>(c & 0xFF));
        out.push_back(static_cast<std::byte>(c >> 8));
    }
}

TEST(ZxfHeader, Version3RoundTrips) {
    ZxfHeader header;
    // Exactly 12 characters, filling the field with no terminator.
    header.extension = u"twelve_chars";
    header.algorithm = crypto::alg::TripleDes;
    header.provider = WString(crypto::kEnhancedProvider);
    header.effectiveBits = 0;
    header.originalSize = 123456;
    const std::vector<std::byte> bytes = writeHeader(header);
    ASSERT_EQ(bytes.size(), 64 + 2 * header.provider.size());
    EXPECT_EQ(std::memcmp(bytes.data(), "ZavroZ64 3.00\0\0\0", 16), 0);
    // Given only the first kMaxFixedHeader bytes, headerSize already gives the full length
    // including the provider name.
    EXPECT_EQ(*headerSize(std::span(bytes).first(kMaxFixedHeader)), bytes.size());
    const auto parsed = parseHeader(bytes);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed->version, ZxfVersion::V3);
    EXPECT_EQ(parsed->extension, u"twelve_chars");
    EXPECT_EQ(parsed->algorithm, crypto::alg::TripleDes);
    EXPECT_EQ(parsed->provider, crypto::kEnhancedProvider);
    EXPECT_EQ(parsed->originalSize, 123456u);
    // The written header carries no key blob.
    EXPECT_TRUE(parsed->keyBlob.empty());
}

TEST(ZxfHeader, ReadsOlderVersions) {
    // 2.00: no effective length; the size follows the provider name's length.
    std::vector<std::byte> v2;
    putTag(v2, "ZavroZ64 2.00");
    put32(v2, 1);
    put32(v2, 0);
    putExtension(v2, u"txt");
    put32(v2, crypto::alg::Rc4);
    // Only the low 16 bits (3) give the provider-name length, matching the three characters of
    // "Abc" that follow.
    put32(v2, 0x00010003);  // only the low 16 bits count
    put32(v2, 77);
    for (char16_t c : std::u16string_view(u"Abc")) {
        v2.push_back(static_cast<std::byte>(c));
        v2.push_back(std::byte{0});
    }
    const auto parsed2 = parseHeader(v2);
    ASSERT_TRUE(parsed2.ok());
    EXPECT_EQ(parsed2->version, ZxfVersion::V2);
    EXPECT_EQ(parsed2->provider, u"Abc");
    EXPECT_EQ(parsed2->originalSize, 77u);
    // 2.00 has no effective-length field, so the parser reports 0.
    EXPECT_EQ(parsed2->effectiveBits, 0u);

    // 1.01: 48 bytes, the size, then RC2 under the Base provider.
    std::vector<std::byte> v1;
    // A 1.01 header is 48 bytes plus the size, 52 in all. The parser supplies RC2 under the base
    // provider because the file names neither.
    putTag(v1, "ZavroZ64 1.01");
    put32(v1, 1);
    put32(v1, 0);
    putExtension(v1, u"");
    put32(v1, 5);
    const auto parsed1 = parseHeader(v1);
    ASSERT_TRUE(parsed1.ok());
    EXPECT_EQ(parsed1->version, ZxfVersion::V1);
    EXPECT_EQ(parsed1->algorithm, crypto::alg::Rc2);
    EXPECT_EQ(parsed1->provider, crypto::kBaseProvider);
    EXPECT_EQ(parsed1->extension, u"");
    EXPECT_EQ(parsed1->originalSize, 5u);
}

TEST(ZxfHeader, RefusesDamage) {
    ZxfHeader header;
    header.provider = u"P";
    // With the one-character provider "P" the header is 66 bytes.
    const std::vector<std::byte> good = writeHeader(header);
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
    };
    std::vector<std::byte> unknownTag = good;
    std::memcpy(unknownTag.data(), "ZavroXYZ", 8);
    std::vector<std::byte> longProvider = good;
    // Bytes 52 and 53 hold the provider-name length little-endian: 0x00 then 0x01 gives 256.
    longProvider[52] = std::byte{0x00};
    longProvider[53] = std::byte{0x01};  // 256 characters
    std::vector<std::byte> hugeBlob = good;
    // Byte 22 is the third byte of the little-endian field at offset 20, so that field becomes
    // 0x100000, which must be refused as a key blob length.
    hugeBlob[22] = std::byte{0x10};
    const Case cases[] = {
        {"empty", {}},
        {"truncated fixed part", std::vector(good.begin(), good.begin() + 40)},
        {"truncated provider", std::vector(good.begin(), good.end() - 1)},
        {"unknown tag", unknownTag},
        {"provider name too long", longProvider},
        {"key blob too long", hugeBlob},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(parseHeader(c.bytes).ok()) << c.name;
    // looksEncrypted still accepts the unknown tag, so such a file is reported as bad rather than
    // as not encrypted.
    EXPECT_TRUE(looksEncrypted(unknownTag));
}

}  // namespace
}  // namespace zavro::crypt
