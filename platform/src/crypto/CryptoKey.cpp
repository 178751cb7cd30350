/*
 * Encrypts and decrypts buffers in place with a key made by the provider. RC4 works as a stream
 * cipher; RC2, DES and triple DES work in CBC mode with 8-byte blocks. KeyState holds the key
 * bytes, one context for each cipher and the chaining vector. restart re-keys the chosen cipher
 * and zeroes the vector; it runs on construction, after each final call, after a rejected length
 * and after setEffectiveBits. A message is fed as any number of non-final calls followed by one
 * final call, which pads or unpads.
 */
#include "platform/crypto/CryptoKey.h"

#include <cstring>
#include <nettle/cbc.h>

#include "CryptoState.h"
#include "platform/crypto/CryptoProvider.h"

namespace zavro::crypto {

namespace {

// RC2, DES and triple DES all have 64-bit blocks, so one block size serves every block cipher
// here.
constexpr std::size_t kBlock = 8;

struct BlockCipher {
    const void* context;
    nettle_cipher_func* encrypt;
    nettle_cipher_func* decrypt;
};

// The default case covers both triple-DES ids, since only RC2 and DES have cases of their own.
BlockCipher blockCipherOf(const KeyState& state) noexcept {
    switch (state.algorithm) {
        case alg::Rc2:
            // Each cipher's functions are cast to nettle's common cipher-function type, so the CBC
            // calls below can use one code path for every block cipher.
            return {&state.rc2, reinterpret_cast<nettle_cipher_func*>(&arctwo_encrypt),
                    reinterpret_cast<nettle_cipher_func*>(&arctwo_decrypt)};
        case alg::Des:
            return {&state.des, reinterpret_cast<nettle_cipher_func*>(&des_encrypt),
                    reinterpret_cast<nettle_cipher_func*>(&des_decrypt)};
        default:
            return {&state.des3, reinterpret_cast<nettle_cipher_func*>(&des3_encrypt),
                    reinterpret_cast<nettle_cipher_func*>(&des3_decrypt)};
    }
}

std::uint8_t* bytesOf(std::span<std::byte> buffer) noexcept {
    return reinterpret_cast<std::uint8_t*>(buffer.data());
}

// RC4 enciphers and deciphers alike.
std::size_t streamCrypt(KeyState& state, std::span<std::byte> buffer, std::size_t length,
                        bool final) noexcept {
    // On a final call, restart re-keys RC4, so the next message starts the keystream again from
    // the key.
    arcfour_crypt(&state.rc4, length, bytesOf(buffer), bytesOf(buffer));
    if (final)
        state.restart();
    return length;
}

}  // namespace

void KeyState::restart() noexcept {
    iv.fill(0);
    switch (algorithm) {
        case alg::Rc2:
            arctwo_set_key_ekb(&rc2, keyLength, key.data(), effectiveBits);
            break;
        case alg::Rc4:
            arcfour_set_key(&rc4, keyLength, key.data());
            break;
        case alg::Des:
            des_set_key(&des, key.data());
            break;
        default:
            des3_set_key(&des3, key.data());
            break;
    }
}

Key::Key(std::unique_ptr<KeyState> state) noexcept : m_state(std::move(state)) {
    m_state->restart();
}
Key::Key(Key&&) noexcept = default;
Key& Key::operator=(Key&&) noexcept = default;
Key::~Key() = default;

std::uint32_t Key::algorithm() const noexcept {
    return m_state->algorithm;
}
std::uint32_t Key::keyBits() const noexcept {
    return m_state->keyBits;
}
std::uint32_t Key::effectiveBits() const noexcept {
    return m_state->effectiveBits;
}
bool Key::isBlockCipher() const noexcept {
    return m_state->algorithm != alg::Rc4;
}

Result<void> Key::setEffectiveBits(std::uint32_t bits) noexcept {
    auto& state = *m_state;
    if (state.algorithm != alg::Rc2)
        return Failure{nte::BadType};
    // Only RC2 has effective bits. A Base key accepts exactly 40, and an Enhanced key accepts 1 to
    // 1024.
    const bool accepted = state.enhanced ? bits >= 1 && bits <= 1024 : bits == 40;
    if (!accepted)
        return Failure{nte::BadData};
    state.effectiveBits = bits;
    state.restart();
    return {};
}

Result<std::size_t> Key::encrypt(std::span<std::byte> buffer, std::size_t length,
                                 bool final) noexcept {
    auto& state = *m_state;
    if (length > buffer.size())
        return Failure{err::InvalidParameter};
    if (!isBlockCipher())
        return streamCrypt(state, buffer, length, final);
    // Non-final pieces must be whole blocks. On a bad length the chain is reset, so any data
    // already sent is dropped and the message must start over.
    if (!final && length % kBlock != 0) {
        state.restart();
        return Failure{nte::BadData};
    }
    std::size_t total = length;
    if (final) {
        // Padding is always 1 to 8 bytes, each holding the count. A length of 13 gets three bytes
        // of 3 and becomes 16; a length of 16 gets a whole block of eight 8s and becomes 24.
        const std::size_t padding = kBlock - length % kBlock;
        // The buffer must have room for the padding. Here the state is not restarted, so the call
        // can be repeated with a larger buffer.
        if (length + padding > buffer.size())
            return Failure{err::MoreData};
        std::memset(buffer.data() + length, static_cast<int>(padding), padding);
        total += padding;
    }
    const BlockCipher cipher = blockCipherOf(state);
    cbc_encrypt(cipher.context, cipher.encrypt, kBlock, state.iv.data(), total, bytesOf(buffer),
                bytesOf(buffer));
    if (final)
        state.restart();
    return total;
}

Result<std::size_t> Key::decrypt(std::span<std::byte> buffer, std::size_t length,
                                 bool final) noexcept {
    auto& state = *m_state;
    if (length > buffer.size())
        return Failure{err::InvalidParameter};
    if (!isBlockCipher())
        return streamCrypt(state, buffer, length, final);
    // Ciphertext is always whole blocks, whether or not the call is final.
    if (length % kBlock != 0) {
        state.restart();
        return Failure{nte::BadData};
    }
    const BlockCipher cipher = blockCipherOf(state);
    cbc_decrypt(cipher.context, cipher.decrypt, kBlock, state.iv.data(), length, bytesOf(buffer),
                bytesOf(buffer));
    if (!final)
        return length;
    // The chain is reset before the padding is checked, so even bad padding leaves the key ready
    // for a new message.
    state.restart();
    const std::uint8_t* plain = bytesOf(buffer);
    // An empty final piece gives a padding of 0 and is rejected. For example, a 16-byte plaintext
    // whose last byte is 3 must end with three 3s, and the call then returns 13.
    const std::size_t padding = length == 0 ? 0 : plain[length - 1];
    if (padding < 1 || padding > kBlock || padding > length)
        return Failure{nte::BadData};
    for (std::size_t i = length - padding; i < length; ++i) {
        if (plain[i] != padding)
            return Failure{nte::BadData};
    }
    return length - padding;
}

}  // namespace zavro::crypto
