/*
 * Offers two fixed providers, Base and Enhanced, each with its own algorithm table, and creates
 * hash and key objects. acquire picks a provider by case-insensitive name and checks the type.
 * createHash starts an MD5 or SHA-1 context. deriveKey finishes a hash and turns its bytes into
 * the key bytes of a KeyState, whose cipher is set up when the Key is built. Enhanced yields
 * 128-bit RC2 and RC4 keys and adds both triple-DES variants; Base gives 40-bit RC2 and RC4 keys.
 */
#include "platform/crypto/CryptoProvider.h"

#include <algorithm>
#include <cstring>

#include "CryptoState.h"
#include "platform/text/Case.h"

namespace zavro::crypto {

namespace {

constexpr AlgorithmInfo kBaseAlgorithms[] = {
    {alg::Rc2, 40, 40, 56, "RC2"},
    {alg::Rc4, 40, 40, 56, "RC4"},
    {alg::Des, 56, 56, 56, "DES"},
    {alg::Sha1, 160, 160, 160, "SHA-1"},
    {alg::Md2, 128, 128, 128, "MD2"},
    {alg::Md4, 128, 128, 128, "MD4"},
    {alg::Md5, 128, 128, 128, "MD5"},
    {alg::Ssl3Shamd5, 288, 288, 288, "SSL3 SHAMD5"},
    {alg::Mac, 0, 0, 0, "MAC"},
    {alg::RsaSign, 512, 384, 16384, "RSA_SIGN"},
    {alg::RsaKeyx, 512, 384, 1024, "RSA_KEYX"},
    {alg::Hmac, 0, 0, 0, "HMAC"},
};

// deriveKey accepts only ids found in the table of the acquired provider, so the triple-DES ids
// work with Enhanced alone.
constexpr AlgorithmInfo kEnhancedAlgorithms[] = {
    {alg::Rc2, 128, 40, 128, "RC2"},
    {alg::Rc4, 128, 40, 128, "RC4"},
    {alg::Des, 56, 56, 56, "DES"},
    {alg::TripleDes112, 112, 112, 112, "3DES TWO KEY"},
    {alg::TripleDes, 168, 168, 168, "3DES"},
    {alg::Sha1, 160, 160, 160, "SHA-1"},
    {alg::Md2, 128, 128, 128, "MD2"},
    {alg::Md4, 128, 128, 128, "MD4"},
    {alg::Md5, 128, 128, 128, "MD5"},
    {alg::Ssl3Shamd5, 288, 288, 288, "SSL3 SHAMD5"},
    {alg::Mac, 0, 0, 0, "MAC"},
    {alg::RsaSign, 1024, 384, 16384, "RSA_SIGN"},
    {alg::RsaKeyx, 1024, 384, 16384, "RSA_KEYX"},
    {alg::Hmac, 0, 0, 0, "HMAC"},
};

constexpr ProviderInfo kProviders[] = {
    {kBaseProvider, kProvRsaFull},
    {kEnhancedProvider, kProvRsaFull},
};

// The hash of one buffer with the algorithm of a hash object.
std::vector<std::uint8_t> digestOf(std::uint32_t algorithm, const std::uint8_t* data,
                                   std::size_t size) {
    // Any algorithm other than MD5 is hashed with SHA-1.
    if (algorithm == alg::Md5) {
        md5_ctx context;
        md5_init(&context);
        md5_update(&context, size, data);
        std::vector<std::uint8_t> out(MD5_DIGEST_SIZE);
        md5_digest(&context, out.size(), out.data());
        return out;
    }
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, size, data);
    std::vector<std::uint8_t> out(SHA1_DIGEST_SIZE);
    sha1_digest(&context, out.size(), out.data());
    return out;
}

// Key material longer than the hash: the hash XORed into 64 bytes of 0x36 and of 0x5C, each
// hashed again, one after the other.
std::vector<std::uint8_t> extendedKeyMaterial(std::uint32_t algorithm,
                                              const std::vector<std::byte>& hash) {
    // Only as many hash bytes as exist, up to 64, are mixed in. The rest of each pad keeps its
    // constant.
    std::uint8_t inner[64], outer[64];
    std::memset(inner, 0x36, sizeof inner);
    std::memset(outer, 0x5C, sizeof outer);
    for (std::size_t i = 0; i < hash.size() && i < 64; ++i) {
        inner[i] ^= std::to_integer<std::uint8_t>(hash[i]);
        outer[i] ^= std::to_integer<std::uint8_t>(hash[i]);
    }
    // MD5 gives 16 + 16 = 32 bytes and SHA-1 gives 20 + 20 = 40 bytes. Either way, the result is
    // longer than the 24 bytes triple DES takes.
    std::vector<std::uint8_t> material = digestOf(algorithm, inner, sizeof inner);
    const std::vector<std::uint8_t> second = digestOf(algorithm, outer, sizeof outer);
    material.insert(material.end(), second.begin(), second.end());
    return material;
}

}  // namespace

std::span<const ProviderInfo> providers() noexcept {
    return kProviders;
}

// A known name with the wrong type gives ProvTypeNotDef, and an unknown name gives KeysetNotDef.
// The name is compared without regard to case.
Result<Provider> Provider::acquire(WStringView name, std::uint32_t type) {
    for (const ProviderInfo& provider : kProviders) {
        if (text::equalsNoCase(provider.name, name)) {
            if (type != provider.type)
                return Failure{nte::ProvTypeNotDef};
            return Provider(provider.name == kEnhancedProvider);
        }
    }
    return Failure{nte::KeysetNotDef};
}

WStringView Provider::name() const noexcept {
    return m_enhanced ? kEnhancedProvider : kBaseProvider;
}

std::span<const AlgorithmInfo> Provider::algorithms() const noexcept {
    if (m_enhanced)
        return kEnhancedAlgorithms;
    return kBaseAlgorithms;
}

Result<Hash> Provider::createHash(std::uint32_t algorithm) const {
    auto state = std::make_unique<HashState>();
    state->algorithm = algorithm;
    // Only MD5 and SHA-1 can be hashed. The other hash ids listed in the tables still get BadAlgid
    // here.
    if (algorithm == alg::Md5) {
        md5_ctx context;
        md5_init(&context);
        state->context = context;
    } else if (algorithm == alg::Sha1) {
        sha1_ctx context;
        sha1_init(&context);
        state->context = context;
    } else {
        return Failure{nte::BadAlgid};
    }
    return Hash(std::move(state));
}

Result<Key> Provider::deriveKey(std::uint32_t algorithm, const Hash& hash) const {
    const auto offered = algorithms();
    // This check rejects ids the provider does not list, e.g. triple DES asked of Base.
    if (std::none_of(offered.begin(), offered.end(),
                     [&](const AlgorithmInfo& info) { return info.id == algorithm; })) {
        return Failure{nte::BadAlgid};
    }
    // Taking the value finishes the hash, so later updates to that hash object are ignored.
    const std::vector<std::byte> value = hash.value();
    auto state = std::make_unique<KeyState>();
    state->algorithm = algorithm;
    state->enhanced = m_enhanced;
    // Copies the first count hash bytes. Every count used below is at most 16, which fits a
    // 16-byte MD5 or a 20-byte SHA-1 digest.
    const auto take = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            state->key[i] = std::to_integer<std::uint8_t>(value[i]);
        }
    };
    switch (algorithm) {
        case alg::Rc2:
        case alg::Rc4:
            // The Base provider makes 40-bit keys: five bytes of the hash and eleven bytes of
            // zero salt; the Enhanced provider takes 16 bytes of the hash.
            take(m_enhanced ? 16 : 5);
            // With Base, the key length stays 16 while only 5 bytes are copied, so the other 11
            // remain zero from the key's value-initialisation.
            state->keyLength = 16;
            state->keyBits = m_enhanced ? 128 : 40;
            if (algorithm == alg::Rc2)
                state->effectiveBits = state->keyBits;
            break;
        case alg::Des:
            take(8);
            state->keyLength = 8;
            state->keyBits = 64;
            break;
        case alg::TripleDes112:
            take(16);
            // Repeats the first 8 bytes as the third DES key, giving a 24-byte key laid out as K1
            // K2 K1.
            std::copy_n(state->key.begin(), 8, state->key.begin() + 16);
            state->keyLength = 24;
            state->keyBits = 128;
            break;
        case alg::TripleDes: {
            const std::vector<std::uint8_t> material = extendedKeyMaterial(hash.algorithm(), value);
            std::copy_n(material.begin(), 24, state->key.begin());
            state->keyLength = 24;
            state->keyBits = 192;
            break;
        }
        // Ids that pass the table check but are not ciphers, such as SHA-1 or RSA_SIGN, end here.
        default:
            return Failure{nte::BadAlgid};
    }
    return Key(std::move(state));
}

// Always fails with NoKey, whatever the algorithm.
Result<Key> Provider::generateExportableKey(std::uint32_t) const {
    return Failure{nte::NoKey};
}

}  // namespace zavro::crypto
