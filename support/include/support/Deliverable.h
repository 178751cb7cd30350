#pragma once

#include "support/LanguageModule.h"

// Names a deliverable's language file (its product key and file, as the language lookup takes
// them) and, for a library, lets the language file go when the library is unloaded. Used once,
// in the deliverable's entry file.
#define ZAVRO_DELIVERABLE_LANGUAGE(productKey, languageFile)                           \
    zavro::support::LanguageNames zavro::support::deliverableLanguage() {              \
        return {productKey, languageFile};                                             \
    }                                                                                  \
    [[gnu::destructor]] static void zavroFreeLanguageModule() {                        \
        zavro::support::freeLanguageModule();                                          \
    }
