/*
 * Reads and writes the encryption settings under one key of the local machine's registry. load
 * truncates overlong strings and fills in defaults for missing values without writing them. The
 * default provider is the enhanced one if it can be acquired, else the first acquirable full RSA
 * provider. The default algorithm is that provider's first block cipher that mayBeIncompatible
 * does not flag. save writes all five values in a fixed order.
 */
#include "crypt/CipherSettings.h"

#include "crypt/CipherAlgorithms.h"
#include "platform/crypto/CryptoProvider.h"
#include "platform/registry/Settings.h"

namespace zavro::crypt {

namespace {

constexpr WStringView kSettingsKey = u"Software\\ZAVRO\\Shell\\Encryption";
constexpr std::size_t kMaxProviderName = 255;
constexpr std::size_t kMaxKeyPath = 260;

WString defaultProvider() {
    WString chosen;
    for (const crypto::ProviderInfo& info : crypto::providers()) {
        // Providers that cannot be acquired here are skipped, so a provider that is listed but
        // unusable is never chosen.
        if (info.type != crypto::kProvRsaFull || !crypto::Provider::acquire(info.name))
            continue;
        if (info.name == crypto::kEnhancedProvider)
            return WString(info.name);
        if (chosen.empty())
            chosen = info.name;
    }
    return chosen;
}

void fillDefaultAlgorithm(CipherSettings& settings) {
    const auto provider = crypto::Provider::acquire(settings.provider);
    if (!provider)
        return;
    // When the provider cannot be acquired no default algorithm is set: algorithm stays empty, and
    // id and bits keep what the registry gave, or zero.
    for (const crypto::AlgorithmInfo& info : blockCiphers(*provider)) {
        if (mayBeIncompatible(provider->isEnhanced(), info.id))
            continue;
        settings.algorithm = algorithmName(info);
        settings.algorithmId = info.id;
        settings.bits = info.defaultBits;
        return;
    }
}

WString cut(WString text, std::size_t limit) {
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

}  // namespace

CipherSettings CipherSettings::load() {
    CipherSettings settings;
    if (auto key = registry::openKey(registry::RootKey::LocalMachine, kSettingsKey)) {
        settings.provider =
            cut(registry::readString(*key, u"Provider").value_or(u""), kMaxProviderName);
        settings.algorithm = cut(registry::readString(*key, u"Algorithm").value_or(u""), 63);
        settings.algorithmId = registry::readDword(*key, u"AlgorithmID").value_or(0);
        settings.bits = registry::readDword(*key, u"Bits").value_or(0);
        settings.keyPath = cut(registry::readString(*key, u"KeyPath").value_or(u""), kMaxKeyPath);
    }
    // An empty provider name starts the default search, whose result is itself empty when no
    // provider qualifies.
    if (settings.provider.empty())
        settings.provider = defaultProvider();
    if (settings.algorithm.empty())
        fillDefaultAlgorithm(settings);
    return settings;
}

Result<void> CipherSettings::save() const {
    // ZTRY returns a failure at once, so a write that fails midway leaves the earlier values
    // written.
    const registry::CreatedKey created =
        ZTRY(registry::createKey(registry::RootKey::LocalMachine, kSettingsKey));
    const registry::Key& key = created.key;
    ZTRY(registry::writeString(key, u"Provider", provider));
    ZTRY(registry::writeString(key, u"Algorithm", algorithm));
    ZTRY(registry::writeDword(key, u"AlgorithmID", algorithmId));
    ZTRY(registry::writeDword(key, u"Bits", bits));
    ZTRY(registry::writeString(key, u"KeyPath", keyPath));
    return {};
}

}  // namespace zavro::crypt
