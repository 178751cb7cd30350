#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The two RSA_FULL cryptographic providers that files and stored passwords of the system are made
// with, the "Base" and the "Enhanced" provider, behaving as those providers do: their algorithm
// lists, hashes, session keys derived from a hash, block mode and padding. Files made here must
// open on a handheld and the other way round, so every detail is part of the format.
namespace zavro::crypto {

inline constexpr WStringView kBaseProvider = u"Microsoft Base Cryptographic Provider v1.0";
inline constexpr WStringView kEnhancedProvider = u"Microsoft Enhanced Cryptographic Provider v1.0";
inline constexpr std::uint32_t kProvRsaFull = 1;

// Algorithm identifiers.
namespace alg {
inline constexpr std::uint32_t Rc2 = 0x6602;
inline constexpr std::uint32_t Rc4 = 0x6801;
inline constexpr std::uint32_t Des = 0x6601;
inline constexpr std::uint32_t TripleDes112 = 0x6609;
inline constexpr std::uint32_t TripleDes = 0x6603;
inline constexpr std::uint32_t Rc5 = 0x660D;
inline constexpr std::uint32_t Sha1 = 0x8004;
inline constexpr std::uint32_t Md2 = 0x8001;
inline constexpr std::uint32_t Md4 = 0x8002;
inline constexpr std::uint32_t Md5 = 0x8003;
inline constexpr std::uint32_t Ssl3Shamd5 = 0x8008;
inline constexpr std::uint32_t Mac = 0x8005;
inline constexpr std::uint32_t RsaSign = 0x2400;
inline constexpr std::uint32_t RsaKeyx = 0xA400;
inline constexpr std::uint32_t Hmac = 0x8009;

// Data-encryption algorithms have class bits 0x6000; stream ciphers have type bits 0x0800.
[[nodiscard]] constexpr bool isDataEncryption(std::uint32_t id) noexcept {
    return (id & 0xE000) == 0x6000;
}
[[nodiscard]] constexpr bool isStream(std::uint32_t id) noexcept {
    return (id & 0x1E00) == 0x0800;
}
}  // namespace alg

// The providers' own error numbers.
namespace nte {
inline constexpr ErrorCode BadKey = 0x80090003;
inline constexpr ErrorCode BadLen = 0x80090004;
inline constexpr ErrorCode BadData = 0x80090005;
inline constexpr ErrorCode BadAlgid = 0x80090008;
inline constexpr ErrorCode BadFlags = 0x80090009;
inline constexpr ErrorCode BadType = 0x8009000A;
inline constexpr ErrorCode NoKey = 0x8009000D;
inline constexpr ErrorCode BadKeyset = 0x80090016;
inline constexpr ErrorCode ProvTypeNotDef = 0x80090017;
inline constexpr ErrorCode KeysetNotDef = 0x80090019;
}  // namespace nte

struct AlgorithmInfo {
    std::uint32_t id;
    std::uint32_t defaultBits;
    std::uint32_t minBits;
    std::uint32_t maxBits;
    std::string_view name;
};

struct ProviderInfo {
    WStringView name;
    std::uint32_t type;
};

// The installed providers in enumeration order.
[[nodiscard]] std::span<const ProviderInfo> providers() noexcept;

class Hash;
class Key;

// A verify-only context of one provider.
class Provider {
public:
    // Fails with nte::KeysetNotDef for an unknown provider, nte::ProvTypeNotDef for another type.
    static Result<Provider> acquire(WStringView name, std::uint32_t type = kProvRsaFull);

    [[nodiscard]] bool isEnhanced() const noexcept { return m_enhanced; }
    [[nodiscard]] WStringView name() const noexcept;
    // The provider's algorithms, in its own order.
    [[nodiscard]] std::span<const AlgorithmInfo> algorithms() const noexcept;

    // MD5 or SHA-1 (nte::BadAlgid for others).
    [[nodiscard]] Result<Hash> createHash(std::uint32_t algorithm) const;
    // A session key of the algorithm derived from the hash's value, as the provider derives it
    // with no flags: its default key length and salt.
    [[nodiscard]] Result<Key> deriveKey(std::uint32_t algorithm, const Hash& hash) const;
    // A random key exported into a file needs the provider's key-exchange key, which a
    // verify-only context does not have: always nte::NoKey.
    [[nodiscard]] Result<Key> generateExportableKey(std::uint32_t algorithm) const;

private:
    explicit Provider(bool enhanced) noexcept : m_enhanced(enhanced) {}
    bool m_enhanced;
};

}  // namespace zavro::crypto
