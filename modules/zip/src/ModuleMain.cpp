#include "support/LanguageModule.h"

namespace zavro::support {

LanguageNames deliverableLanguage() {
    return {u"Explorer", LanguageFile::named(u"Lang\\Explorer")};
}

}  // namespace zavro::support

namespace {

// The library's language file goes with it when it is unloaded.
[[gnu::destructor]] void detach() {
    zavro::support::freeLanguageModule();
}

}  // namespace
