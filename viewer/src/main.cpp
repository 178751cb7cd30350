#include <cstdio>

#include "support/LanguageModule.h"

namespace zavro::support {

LanguageNames deliverableLanguage() {
    return {u"Explorer", LanguageFile::named(u"Lang\\Explorer")};
}

}  // namespace zavro::support

// FIXME: the window of QuickView comes with the window system.
int main() {
    std::fprintf(stderr,
                 "QuickView: the window system is not available yet; use 'zavro --help'.\n");
    return 1;
}
