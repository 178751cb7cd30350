/*
 * Lists the providers and algorithms that files may be encrypted with by filtering the platform's
 * provider and algorithm lists. usableProviders keeps RSA_FULL providers that can be acquired and
 * for which blockCiphers finds at least one cipher. algorithmName and mayBeIncompatible prepare a
 * chosen algorithm for storing and for a warning.
 */
#include "crypt/CipherAlgorithms.h"

#include "platform/text/Utf.h"

namespace zavro::crypt {

std::vector<crypto::AlgorithmInfo> blockCiphers(const crypto::Provider& provider) {
    std::vector<crypto::AlgorithmInfo> found;
    for (const crypto::AlgorithmInfo& info : provider.algorithms()) {
        if (crypto::alg::isDataEncryption(info.id) && !crypto::alg::isStream(info.id))
            found.push_back(info);
    }
    return found;
}

std::vector<WString> usableProviders() {
    std::vector<WString> names;
    for (const crypto::ProviderInfo& info : crypto::providers()) {
        if (info.type != crypto::kProvRsaFull)
            continue;
        const auto provider = crypto::Provider::acquire(info.name);
        // A provider is acquired only to list its algorithms; one that fails to acquire is left
        // out rather than reported.
        if (provider && !blockCiphers(*provider).empty())
            names.emplace_back(info.name);
    }
    return names;
}

WString algorithmName(const crypto::AlgorithmInfo& algorithm) {
    // The cut counts UTF-8 bytes of the provider's name before conversion.
    return text::fromUtf8(algorithm.name.substr(0, kMaxAlgorithmName));
}

bool mayBeIncompatible(bool enhancedProvider, std::uint32_t algorithmId) noexcept {
    return enhancedProvider && algorithmId == crypto::alg::Rc5;
}

}  // namespace zavro::crypt
