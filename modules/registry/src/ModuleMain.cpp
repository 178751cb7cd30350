/*
 * Declares the module's language file, Lang\RegistryFolders, as a deliverable language for
 * "Explorer".
 */
#include "support/Deliverable.h"

ZAVRO_DELIVERABLE_LANGUAGE(u"Explorer", zavro::support::LanguageFile::named(u"Lang\\RegistryFolders"))
