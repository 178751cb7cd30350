/*
 * Scrambles a password for storage and restores it. Both directions build the same RC4 key from an
 * MD5 hash of a fixed pass phrase through makeCipher, then encrypt or decrypt a UTF-16 buffer of
 * at most kBufferSize bytes.
 */
#include "ftp/PasswordCipher.h"

#include <algorithm>
#include <string_view>

#include "platform/crypto/CryptoHash.h"
#include "platform/crypto/CryptoKey.h"
#include "platform/crypto/CryptoProvider.h"

namespace zavro::ftp {

namespace {

constexpr std::size_t kBufferSize = 160;
constexpr std::string_view kPassPhrase = "QKAA6J5HEP23KBXB9E7CCLS1SV9MXCP7KQ9MBSZ0DRJ7XWU1DO1MRMF";

// The Base provider's 40-bit key is what stored values were made with; the Enhanced provider
// would derive a different key, so it only stands in when the Base one is missing.
Result<crypto::Key> makeCipher() {
    auto provider = crypto::Provider::acquire(crypto::kBaseProvider);
    if (!provider)
        provider = crypto::Provider::acquire(crypto::kEnhancedProvider);
    if (!provider)
        return Failure{provider.error()};
    crypto::Hash hash = ZTRY(provider->createHash(crypto::alg::Md5));
    hash.update(std::as_bytes(std::span(kPassPhrase)));
    return provider->deriveKey(crypto::alg::Rc4, hash);
}

}  // namespace

Result<std::vector<std::byte>> encipherPassword(WStringView password) {
    crypto::Key key = ZTRY(makeCipher());
    const std::size_t length = std::min(password.size(), kMaxStoredPasswordLength);
    // The buffer is zero-filled, so the character after the copied ones is a terminating zero that
    // the encrypted length (length + 1) * 2 includes; each char16_t is stored low byte first.
    std::vector<std::byte> buffer(kBufferSize);
    for (std::size_t i = 0; i < length; ++i) {
        buffer[2 * i] = static_cast<std::byte>(password[i] & 0xFF);
        buffer[2 * i + 1] = static_cast<std::byte>(password[i] >> 8);
    }
    const std::size_t stored = ZTRY(key.encrypt(buffer, (length + 1) * 2, true));
    buffer.resize(stored);
    return buffer;
}

Result<WString> decipherPassword(std::span<const std::byte> stored) {
    crypto::Key key = ZTRY(makeCipher());
    // Input beyond kBufferSize bytes is ignored.
    std::vector<std::byte> buffer(stored.begin(),
                                  stored.begin() + std::min(stored.size(), kBufferSize));
    const std::size_t length = ZTRY(key.decrypt(buffer, buffer.size(), true));
    WString password;
    // Bytes pair back into characters low byte first; reading stops at the first zero character,
    // and an odd trailing byte is dropped.
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        const auto c = static_cast<char16_t>(std::to_integer<unsigned>(buffer[i]) |
                                             std::to_integer<unsigned>(buffer[i + 1]) << 8);
        if (c == u'\0')
            break;
        password.push_back(c);
    }
    return password;
}

}  // namespace zavro::ftp
