// zavro zxf: encrypting and decrypting files with a password.

#include "ZxfCommand.h"

#include <cstdio>

#include "Arguments.h"
#include "CliTexts.h"
#include "Command.h"
#include "TerminalProgress.h"
#include "crypt/CipherEngine.h"
#include "crypt/CipherNames.h"
#include "platform/crypto/CryptoProvider.h"
#include "platform/fs/HostPaths.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::cli {

namespace {

// The password, provider and algorithm options are read below with value(), while delete-source is
// only tested with has(), so it works as a flag.
constexpr Arguments::Option kOptions[] = {
    {"password", true}, {"provider", true}, {"algorithm", true}, {"delete-source", false}};

int usage(const std::string& problem) {
    return usageError("zxf", problem);
}

// The engine's result as the last line on stderr, with its text when it has one.
int finish(int code) {
    // The numeric result line is printed for every outcome, success included. Only Success maps to
    // exit status 0, and every other engine result maps to 1, which sets these failures apart from
    // the usage errors.
    const WString text = crypt::resultText(code);
    if (!text.empty())
        std::fprintf(stderr, "zavro zxf: %s\n", text::toUtf8(text).c_str());
    std::fprintf(stderr, "result %d\n", code);
    return code == crypt::result::Success ? 0 : 1;
}

// The settings for new files: the stored ones, with the provider and algorithm the command
// names (by name, without regard to case).
std::optional<crypt::CipherSettings> settingsFrom(const Arguments& arguments, std::string& error) {
    // Acquiring the provider is checked even when neither option is given, so a stored provider
    // that cannot be acquired makes the command fail.
    crypt::CipherSettings settings = crypt::CipherSettings::load();
    const auto providerName = arguments.value("provider");
    const auto algorithmName = arguments.value("algorithm");
    if (providerName)
        settings.provider = text::fromUtf8(*providerName);
    const auto provider = crypto::Provider::acquire(settings.provider);
    if (!provider) {
        error = cliFormat(ids::UnknownProvider, text::toUtf8(settings.provider));
        return std::nullopt;
    }
    // With no provider or algorithm option, the stored algorithm is returned as it is and is not
    // checked against the provider's list.
    if (!algorithmName && !providerName)
        return settings;
    // If only --provider is given, the stored algorithm name is looked up in the new provider. For
    // example, a stored "AES" needs that provider to list a data-encryption algorithm whose name
    // matches "aes" in any case.
    const WString wanted = algorithmName ? text::fromUtf8(*algorithmName) : settings.algorithm;
    for (const crypto::AlgorithmInfo& info : provider->algorithms()) {
        if (crypto::alg::isDataEncryption(info.id) &&
            text::equalsNoCase(text::fromUtf8(info.name), wanted)) {
            // The provider's own spelling replaces the typed name, and the key size resets to that
            // algorithm's default.
            settings.algorithm = text::fromUtf8(info.name);
            settings.algorithmId = info.id;
            settings.bits = info.defaultBits;
            return settings;
        }
    }
    error = cliFormat(ids::NoSuchCipher, text::toUtf8(wanted));
    return std::nullopt;
}

}  // namespace

int runZxfCommand(std::span<const std::string_view> args) {
    std::string error;
    const auto arguments = Arguments::parse(args, kOptions, error);
    if (!arguments)
        return usage(error);
    const auto& positional = arguments->positional();
    // There must be exactly two positional arguments: a verb of encrypt or decrypt, and one file.
    if (positional.size() != 2 || (positional[0] != "encrypt" && positional[0] != "decrypt")) {
        return usage("");
    }
    const auto password = arguments->value("password");
    if (!password)
        return usage(cliText(ids::PasswordRequired));
    const bool encrypt = positional[0] == "encrypt";
    // A decryption refuses --provider and --algorithm and takes its cipher from the file itself.
    if (!encrypt && (arguments->has("provider") || arguments->has("algorithm"))) {
        return usage(cliText(ids::FileNamesItsCipher));
    }
    const auto settings = settingsFrom(*arguments, error);
    if (!settings)
        return usage(error);
    // A source that cannot be resolved is reported as a CannotOpen result with exit status 1, not
    // as a usage error.
    const auto source = fs::devicePathOrSessionMount(positional[1]);
    if (!source)
        return finish(crypt::result::CannotOpen);

    const WString passwordText = text::fromUtf8(*password);
    TerminalProgress progress;
    const crypt::CipherRequest request{passwordText, arguments->has("delete-source"), &progress};
    const crypt::CipherEngine engine(*settings);
    // The target's name is known before a decryption only from the header.
    const auto target = encrypt ? std::optional(crypt::encryptedName(*source))
                                : crypt::CipherEngine::decryptionPath(*source);
    const int code =
        encrypt ? engine.encryptFile(*source, request) : engine.decryptFile(*source, request);
    // The target's host path goes to stdout only on success, and only when a target is known. A
    // decryption whose header gave no path prints nothing.
    if (code == crypt::result::Success && target) {
        std::printf("%s\n", fs::hostPathOf(*target).c_str());
    }
    return finish(code);
}

}  // namespace zavro::cli
