#pragma once

#include <cstdint>
#include <string_view>

// Which language a person gets when the registry does not say: the run's own choice, then the
// desktop's locale.
namespace zavro::support {

// The variable that picks the language for one run: a LangID ("1033", "0x0409") or "en"/"ru".
inline constexpr const char* kLanguageVariable = "ZAVRO_LANG";

// The language a value of $ZAVRO_LANG names ("en", "ru", a decimal or 0x-hexadecimal LangID),
// or 0 when it names none.
[[nodiscard]] std::uint16_t parseLanguageName(std::string_view name) noexcept;

// The language $ZAVRO_LANG names, or 0.
[[nodiscard]] std::uint16_t runLanguage() noexcept;

// The language of the desktop's locale: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty, as the C library reads them; one starting with "ru" is Russian, anything else
// (or nothing at all) English.
[[nodiscard]] std::uint16_t localeLanguage() noexcept;

}  // namespace zavro::support
