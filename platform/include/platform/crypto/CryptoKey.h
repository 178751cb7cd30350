#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/base/Result.h"

namespace zavro::crypto {

struct KeyState;

// A session key with its cipher state. Block ciphers (RC2, DES, 3DES) run in CBC mode with a zero
// initialisation vector and PKCS#5 padding added or checked by the call with the final flag; the
// chain carries across calls and starts again after a final call, a failed call, or a change of
// the RC2 effective length. RC4's keystream runs on across calls and starts again after a final
// call.
class Key {
public:
    Key(Key&&) noexcept;
    Key& operator=(Key&&) noexcept;
    ~Key();

    [[nodiscard]] std::uint32_t algorithm() const noexcept;
    // The key length the provider reports (KP_KEYLEN), in bits.
    [[nodiscard]] std::uint32_t keyBits() const noexcept;
    // RC2's effective key length in bits (KP_EFFECTIVE_KEYLEN); 0 for other algorithms.
    [[nodiscard]] std::uint32_t effectiveBits() const noexcept;
    // The Base provider accepts only 40; the Enhanced one 1 to 1024 (nte::BadData otherwise).
    [[nodiscard]] Result<void> setEffectiveBits(std::uint32_t bits) noexcept;
    [[nodiscard]] bool isBlockCipher() const noexcept;

    // Encrypts `length` bytes at the start of `buffer` in place; the final call pads, so the
    // buffer needs up to 8 bytes of room past the data (err::MoreData otherwise). A non-final
    // call on a length that is not a multiple of 8 fails with nte::BadData. Returns the
    // cipher-text length.
    [[nodiscard]] Result<std::size_t> encrypt(std::span<std::byte> buffer, std::size_t length,
                                              bool final) noexcept;
    // Decrypts in place; the final call checks and strips the padding (nte::BadData when it is
    // wrong, which is how a wrong password shows). Returns the plain-text length.
    [[nodiscard]] Result<std::size_t> decrypt(std::span<std::byte> buffer, std::size_t length,
                                              bool final) noexcept;

private:
    friend class Provider;
    explicit Key(std::unique_ptr<KeyState> state) noexcept;
    std::unique_ptr<KeyState> m_state;
};

}  // namespace zavro::crypto
