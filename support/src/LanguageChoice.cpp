/*
 * Reads a run's language from $ZAVRO_LANG and guesses one from the locale variables, both as
 * LangIDs that the language module compares against 1033 and 1049.
 */
#include "support/LanguageChoice.h"

#include <charconv>
#include <cstdlib>

#include "support/LanguageModule.h"

namespace zavro::support {

std::uint16_t parseLanguageName(std::string_view name) noexcept {
    if (name == "en")
        return kEnglish;
    if (name == "ru")
        return kOwnLanguage;
    // The names are matched exactly, so "EN" or "en_US" fall through to number parsing and give 0.
    int base = 10;
    if (name.starts_with("0x") || name.starts_with("0X")) {
        name.remove_prefix(2);
        base = 16;
    }
    // Examples: "0x0409" gives 1033, "1049" gives 1049, and "0x" alone leaves an empty name and
    // gives 0.
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value, base);
    // A LangID is 16 bits; anything else (or trailing text) names no language.
    if (name.empty() || error != std::errc() || end != name.data() + name.size() ||
        value > 0xFFFF)
        return 0;
    return static_cast<std::uint16_t>(value);
}

std::uint16_t runLanguage() noexcept {
    const char* value = std::getenv(kLanguageVariable);
    return value ? parseLanguageName(value) : 0;
}

std::uint16_t localeLanguage() noexcept {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return std::string_view(value).starts_with("ru") ? kOwnLanguage : kEnglish;
    }
    return kEnglish;
}

}  // namespace zavro::support
