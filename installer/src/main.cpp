#include <cstdio>

#include "support/Deliverable.h"

ZAVRO_DELIVERABLE_LANGUAGE(u"Shell", zavro::support::LanguageFile::named(u"Lang\\WebInstaller"))

// FIXME: the window of WebInstaller comes with its own part of the system.
int main() {
    std::fprintf(stderr, "WebInstaller: not available yet; use 'zavro --help'.\n");
    return 1;
}
