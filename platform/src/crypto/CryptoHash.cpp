/*
 * Wraps an MD5 or SHA-1 context held in a HashState made by the provider. update feeds bytes into
 * whichever context the variant holds. value finishes that context once, stores the digest in the
 * state and marks it finished. After that, update does nothing and every later value call returns
 * the same bytes.
 */
#include "platform/crypto/CryptoHash.h"

#include "CryptoState.h"

namespace zavro::crypto {

Hash::Hash(std::unique_ptr<HashState> state) noexcept : m_state(std::move(state)) {}
Hash::Hash(Hash&&) noexcept = default;
Hash& Hash::operator=(Hash&&) noexcept = default;
Hash::~Hash() = default;

std::uint32_t Hash::algorithm() const noexcept {
    return m_state->algorithm;
}

void Hash::update(std::span<const std::byte> data) noexcept {
    // Once value has run, the context is spent, so further data is dropped rather than added to a
    // finished hash.
    if (m_state->finished)
        return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    std::visit(
        [&](auto& context) {
            if constexpr (std::is_same_v<std::decay_t<decltype(context)>, md5_ctx>) {
                md5_update(&context, data.size(), bytes);
            } else {
                sha1_update(&context, data.size(), bytes);
            }
        },
        m_state->context);
}

std::vector<std::byte> Hash::value() const {
    auto& state = *m_state;
    // value is const but finishes the hash through the owned state, so the first call is the one
    // that decides the digest.
    if (!state.finished) {
        std::visit(
            [&](auto& context) {
                if constexpr (std::is_same_v<std::decay_t<decltype(context)>, md5_ctx>) {
                    state.digestSize = MD5_DIGEST_SIZE;
                    md5_digest(&context, MD5_DIGEST_SIZE, state.digest.data());
                } else {
                    state.digestSize = SHA1_DIGEST_SIZE;
                    sha1_digest(&context, SHA1_DIGEST_SIZE, state.digest.data());
                }
            },
            state.context);
        state.finished = true;
    }
    const auto* begin = reinterpret_cast<const std::byte*>(state.digest.data());
    // The digest array is sized for SHA-1, and digestSize trims it to 16 bytes for MD5 or 20 for
    // SHA-1.
    return {begin, begin + state.digestSize};
}

}  // namespace zavro::crypto
