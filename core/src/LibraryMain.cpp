#include "support/LanguageModule.h"

// FIXME: load the library's language file at start and free it at unload once the language
// lookup exists.
