/*
 * Declares, through the deliverable macro, the language file NamespaceCore under the name Shell.
 */
#include "support/Deliverable.h"

ZAVRO_DELIVERABLE_LANGUAGE(u"Shell", zavro::support::LanguageFile::named(u"NamespaceCore"))
