#include "support/LanguageModule.h"

namespace zavro::support {

namespace {
std::uint16_t g_language = kDefaultLanguage;
}

std::uint16_t currentLanguage() noexcept { return g_language; }

}  // namespace zavro::support
