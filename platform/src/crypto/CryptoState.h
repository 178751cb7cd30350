#pragma once

#include <array>
#include <cstdint>
#include <nettle/arcfour.h>
#include <nettle/arctwo.h>
#include <nettle/des.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <variant>

#include "platform/crypto/CryptoHash.h"
#include "platform/crypto/CryptoKey.h"

// What hash and key objects hold; shared by the provider, which makes them, and the objects.
namespace zavro::crypto {

struct HashState {
    std::uint32_t algorithm;
    std::variant<md5_ctx, sha1_ctx> context;
    bool finished = false;
    std::array<std::uint8_t, SHA1_DIGEST_SIZE> digest{};
    std::size_t digestSize = 0;
};

struct KeyState {
    std::uint32_t algorithm = 0;
    bool enhanced = false;
    std::uint32_t keyBits = 0;
    std::uint32_t effectiveBits = 0;  // RC2 only
    std::array<std::uint8_t, 24> key{};
    std::size_t keyLength = 0;

    arctwo_ctx rc2{};
    arcfour_ctx rc4{};
    des_ctx des{};
    des3_ctx des3{};
    std::array<std::uint8_t, 8> iv{};

    // Sets the cipher up from the key bytes and starts a new chain or keystream.
    void restart() noexcept;
};

}  // namespace zavro::crypto
