/*
 * Tests the crypto provider against fixed cipher texts and hashes, and checks its rules on
 * algorithm lists, block sizes, padding and RC2 effective key length. Every key comes from
 * derive(), which hashes the password's UTF-16 little-endian bytes with MD5 and turns that hash
 * into a key of the requested algorithm. Encryption and decryption work in place on a buffer whose
 * spare room takes the padding, and each reports the resulting length.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crypto/CryptoHash.h"
#include "platform/crypto/CryptoKey.h"
#include "platform/crypto/CryptoProvider.h"

namespace zavro::crypto {
namespace {

// The characters' bytes as they are, with no terminating zero.
std::vector<std::byte> bytes(std::string_view text) {
    const auto* begin = reinterpret_cast<const std::byte*>(text.data());
    return {begin, begin + text.size()};
}

// Low byte first: u"Ab" gives 41 00 62 00.
std::vector<std::byte> utf16Bytes(WStringView text) {
    std::vector<std::byte> out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::byte>(c & 0xFF));
        out.push_back(static_cast<std::byte>(c >> 8));
    }
    return out;
}

// Two lower-case digits per byte, high nibble first: a byte 0xAB gives "ab".
std::string hex(std::span<const std::byte> data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::byte b : data) {
        out += kDigits[std::to_integer<unsigned>(b) >> 4];
        out += kDigits[std::to_integer<unsigned>(b) & 0xF];
    }
    return out;
}

// The EXPECTs record a failure without returning early, and the algorithm goes into the message in
// hex.
Key derive(WStringView providerName, std::uint32_t algorithm, WStringView password) {
    auto provider = Provider::acquire(providerName);
    EXPECT_TRUE(provider.ok());
    auto hash = provider->createHash(alg::Md5);
    EXPECT_TRUE(hash.ok());
    hash->update(utf16Bytes(password));
    auto key = provider->deriveKey(algorithm, *hash);
    EXPECT_TRUE(key.ok()) << std::hex << algorithm;
    return std::move(key).value();
}

// Cipher texts of "Zavro test vector" under keys derived from the password "secret", computed
// independently of this code (RFC 2268 RC2 written out, and OpenSSL for the others).
TEST(CryptoProvider, KnownAnswersForEveryProviderAndAlgorithm) {
    struct Case {
        WStringView provider;
        std::uint32_t algorithm;
        std::uint32_t keyBits;
        std::uint32_t effectiveBits;
        const char* cipherText;
    };
    // Cipher texts of 48 hex digits are 24 bytes, three 8-byte blocks for the 17 bytes of text;
    // the 34 digits of RC4 are 17 bytes, with no padding. effectiveBits is 0 for every algorithm
    // except RC2.
    const Case cases[] = {
        {kBaseProvider, alg::Rc2, 40, 40, "3dd54be1fc076c5602d2a2edb11f28650cffaf430cd5c78b"},
        {kBaseProvider, alg::Rc4, 40, 0, "c6ef775117d721b9f6bce97f2b7000d05b"},
        {kBaseProvider, alg::Des, 64, 0, "77f5192beb9ed5f4a5b160399956e4da9ac355b785833da7"},
        {kEnhancedProvider, alg::Rc2, 128, 128, "434c5a5bbba00895a6db0f914b1ed269b3305b4319423c82"},
        {kEnhancedProvider, alg::Rc4, 128, 0, "535f62091f1babb4731fd3283fd07c38ee"},
        {kEnhancedProvider, alg::Des, 64, 0, "77f5192beb9ed5f4a5b160399956e4da9ac355b785833da7"},
        {kEnhancedProvider, alg::TripleDes112, 128, 0,
         "4f46d7c0e474e826149d7004ac51cb355dcb258a73890369"},
        {kEnhancedProvider, alg::TripleDes, 192, 0,
         "686095afbdae0a46daf2569fb11a2028da09e1b292667487"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.algorithm);
        Key key = derive(c.provider, c.algorithm, u"secret");
        EXPECT_EQ(key.keyBits(), c.keyBits);
        EXPECT_EQ(key.effectiveBits(), c.effectiveBits);
        std::vector<std::byte> buffer = bytes("Zavro test vector");
        const std::size_t plainLength = buffer.size();
        // Eight spare bytes make room for a full block of padding.
        buffer.resize(plainLength + 8);
        auto encrypted = key.encrypt(buffer, plainLength, true);
        ASSERT_TRUE(encrypted.ok());
        EXPECT_EQ(hex(std::span(buffer).first(*encrypted)), c.cipherText);

        // Decrypting in the same buffer strips the padding and gives back the plain length.
        auto decrypted = key.decrypt(buffer, *encrypted, true);
        ASSERT_TRUE(decrypted.ok());
        EXPECT_EQ(std::vector(buffer.begin(), buffer.begin() + *decrypted),
                  bytes("Zavro test vector"));
    }
}

TEST(CryptoProvider, ListsAlgorithmsInTheProvidersOrder) {
    auto base = Provider::acquire(kBaseProvider);
    // The name in lower case still finds the Enhanced provider.
    auto enhanced = Provider::acquire(u"microsoft enhanced cryptographic provider v1.0");
    ASSERT_TRUE(base.ok() && enhanced.ok());
    std::vector<std::string_view> names;
    for (const AlgorithmInfo& info : enhanced->algorithms())
        names.push_back(info.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"RC2", "RC4", "DES", "3DES TWO KEY", "3DES",
                                                    "SHA-1", "MD2", "MD4", "MD5", "SSL3 SHAMD5",
                                                    "MAC", "RSA_SIGN", "RSA_KEYX", "HMAC"}));
    // Indexes 2 and 3 show that Base lists SHA-1 right after DES, with no triple DES entry between
    // them.
    EXPECT_EQ(base->algorithms()[0].defaultBits, 40u);
    EXPECT_EQ(base->algorithms()[2].name, "DES");
    EXPECT_EQ(base->algorithms()[3].name, "SHA-1");
    EXPECT_EQ(Provider::acquire(u"Some Other Provider").error(), nte::KeysetNotDef);
    EXPECT_EQ(Provider::acquire(kBaseProvider, 24).error(), nte::ProvTypeNotDef);
    // Triple DES exists only in the Enhanced provider.
    auto hash = base->createHash(alg::Md5);
    ASSERT_TRUE(hash.ok());
    EXPECT_EQ(base->deriveKey(alg::TripleDes, *hash).error(), nte::BadAlgid);
    EXPECT_EQ(base->generateExportableKey(alg::Rc2).error(), nte::NoKey);
}

TEST(CryptoProvider, ChunkedEncryptionEqualsOneCall) {
    // 100003 is not a multiple of 8, so the block ciphers pad the end to 100008, while RC4 keeps
    // 100003 bytes.
    std::vector<std::byte> plain(100'003);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<std::byte>(i * 7 + 3);
    for (std::uint32_t algorithm : {alg::Rc2, alg::Rc4, alg::TripleDes}) {
        // A non-ASCII password checks the UTF-16 hashing beyond ASCII.
        Key whole = derive(kEnhancedProvider, algorithm, u"Пароль");
        std::vector<std::byte> once = plain;
        once.resize(plain.size() + 8);
        const std::size_t onceLength = *whole.encrypt(once, plain.size(), true);
        once.resize(onceLength);

        Key chunked = derive(kEnhancedProvider, algorithm, u"Пароль");
        std::vector<std::byte> pieces;
        // 32768 is a multiple of 8, so each non-final chunk is whole blocks; the input splits into
        // three chunks of 32768 and a final one of 1699 bytes.
        for (std::size_t at = 0; at < plain.size(); at += 32768) {
            const std::size_t n = std::min<std::size_t>(32768, plain.size() - at);
            std::vector<std::byte> chunk(plain.begin() + at, plain.begin() + at + n);
            // Only the final chunk uses the spare room: its 1699 bytes pad to 1704.
            chunk.resize(n + 8);
            const bool final = at + n == plain.size();
            const std::size_t out = *chunked.encrypt(chunk, n, final);
            pieces.insert(pieces.end(), chunk.begin(), chunk.begin() + out);
        }
        EXPECT_EQ(pieces, once) << std::hex << algorithm;
        // The same key object starts a fresh chain after the final call.
        std::vector<std::byte> again = plain;
        again.resize(plain.size() + 8);
        ASSERT_EQ(*chunked.encrypt(again, plain.size(), true), onceLength);
        again.resize(onceLength);
        EXPECT_EQ(again, once);
    }
}

TEST(CryptoProvider, BlockCipherRulesAndPaddingChecks) {
    Key key = derive(kBaseProvider, alg::Rc2, u"secret");
    std::vector<std::byte> buffer(16);
    // A final call on nothing gives one block of padding.
    auto padded = key.encrypt(buffer, 0, true);
    ASSERT_TRUE(padded.ok());
    EXPECT_EQ(*padded, 8u);
    EXPECT_EQ(hex(std::span(buffer).first(8)), "f03d2abb5aab837e");
    // Non-final calls must be whole blocks; no room for the padding is reported as such.
    EXPECT_EQ(key.encrypt(buffer, 5, false).error(), nte::BadData);
    std::vector<std::byte> tight(8);
    // Eight bytes on a final call need 16 with padding, more than the buffer's 8.
    EXPECT_EQ(key.encrypt(tight, 8, true).error(), err::MoreData);

    // A wrong password shows as bad padding on the final block.
    std::vector<std::byte> data = bytes("Zavro test vector");
    data.resize(32);
    // 17 bytes encrypt to 24, which fits in the 32-byte buffer.
    const std::size_t length = *key.encrypt(data, 17, true);
    // Only the case of one letter differs, which changes the MD5 and so the key.
    Key wrong = derive(kBaseProvider, alg::Rc2, u"Secret");
    EXPECT_EQ(wrong.decrypt(data, length, true).error(), nte::BadData);
    // Decrypting zero bytes, or a partial block of 7, is refused as bad data.
    EXPECT_EQ(key.decrypt(data, 0, true).error(), nte::BadData);
    EXPECT_EQ(key.decrypt(data, 7, false).error(), nte::BadData);
}

TEST(CryptoProvider, Rc2EffectiveLength) {
    Key base = derive(kBaseProvider, alg::Rc2, u"secret");
    EXPECT_TRUE(base.setEffectiveBits(40).ok());
    EXPECT_EQ(base.setEffectiveBits(128).error(), nte::BadData);

    // An Enhanced key set to 40 effective bits reads what older releases of the provider wrote.
    Key enhanced = derive(kEnhancedProvider, alg::Rc2, u"secret");
    ASSERT_TRUE(enhanced.setEffectiveBits(40).ok());
    EXPECT_EQ(enhanced.effectiveBits(), 40u);
    std::vector<std::byte> buffer = bytes("Zavro test vector");
    buffer.resize(24);
    // 17 bytes pad to 24, which fills the buffer exactly.
    ASSERT_EQ(*enhanced.encrypt(buffer, 17, true), 24u);
    EXPECT_EQ(hex(buffer), "413ed01c970b099da0caffc1e0c5b9b3b5f05d7703c8de66");
    // The effective length is checked on both sides: 40 passes while 0 and 1025 fail.
    EXPECT_EQ(enhanced.setEffectiveBits(0).error(), nte::BadData);
    EXPECT_EQ(enhanced.setEffectiveBits(1025).error(), nte::BadData);

    Key rc4 = derive(kEnhancedProvider, alg::Rc4, u"secret");
    // The effective length is accepted only for the RC2 key here; the RC4 key refuses it.
    EXPECT_FALSE(rc4.setEffectiveBits(40).ok());
}

TEST(CryptoProvider, PasswordsAreHashedAsUtf16) {
    auto provider = Provider::acquire(kEnhancedProvider);
    auto hash = provider->createHash(alg::Md5);
    // These are the same bytes that derive() hashes, so this pins the hash behind every derived
    // key.
    hash->update(utf16Bytes(u"secret"));
    EXPECT_EQ(hex(hash->value()), "09433e1853385270b51511571e35eeca");
}

TEST(CryptoProvider, Sha1Hashes) {
    auto provider = Provider::acquire(kBaseProvider);
    auto hash = provider->createHash(alg::Sha1);
    ASSERT_TRUE(hash.ok());
    hash->update(bytes("abc"));
    EXPECT_EQ(hex(hash->value()), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(provider->createHash(alg::Md4).error(), nte::BadAlgid);
}

}  // namespace
}  // namespace zavro::crypto
