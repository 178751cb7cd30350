#pragma once

#include <vector>

#include "platform/base/WString.h"
#include "platform/crypto/CryptoProvider.h"

// Which providers and algorithms files may be encrypted with: block ciphers of providers of the
// RSA_FULL type that this machine can acquire.
namespace zavro::crypt {

// Algorithm names are stored with at most this many characters.
inline constexpr std::size_t kMaxAlgorithmName = 62;

// The provider's data-encryption algorithms that are not stream ciphers, in its own order.
[[nodiscard]] std::vector<crypto::AlgorithmInfo> blockCiphers(const crypto::Provider& provider);

// The RSA_FULL providers that can be acquired and offer at least one block cipher.
[[nodiscard]] std::vector<WString> usableProviders();

// The name stored for an algorithm (cut to kMaxAlgorithmName).
[[nodiscard]] WString algorithmName(const crypto::AlgorithmInfo& algorithm);

// RC5 under the Enhanced provider: files a desktop computer may not be able to open.
[[nodiscard]] bool mayBeIncompatible(bool enhancedProvider, std::uint32_t algorithmId) noexcept;

}  // namespace zavro::crypt
