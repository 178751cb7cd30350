#include "support/LanguageModule.h"

// FIXME: the module's exports and its language file come with the module's folder.
