#include <cstdio>

#include "support/LanguageModule.h"

namespace zavro::support {

LanguageNames deliverableLanguage() {
    return {u"Shell", LanguageFile::named(u"Lang\\WebInstaller")};
}

}  // namespace zavro::support

// FIXME: the window of WebInstaller comes with the window system.
int main() {
    std::fprintf(stderr,
                 "WebInstaller: the window system is not available yet; use 'zavro --help'.\n");
    return 1;
}
