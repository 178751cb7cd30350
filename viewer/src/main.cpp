#include <cstdio>

#include "support/Deliverable.h"

ZAVRO_DELIVERABLE_LANGUAGE(u"Explorer", zavro::support::LanguageFile::named(u"Lang\\Explorer"))

// FIXME: the window of QuickView comes with its own part of the system.
int main() {
    std::fprintf(stderr, "QuickView: not available yet; use 'zavro --help'.\n");
    return 1;
}
