#pragma once

#include "ZipArchive.h"
#include "platform/ui/Types.h"

// Documents opened from archives go back into them when the module ends, if the user wants.
namespace zavro::zip {

// Asks on `owner` whether the documents opened from the archive and changed since should be
// put back into it, and does so. When that fails, the changed documents are moved out of the
// document folder (which goes with the module) into a folder of their own, and the user is
// told where.
void offerChangedDocuments(ZipArchive& archive, ui::WindowHandle owner);

}  // namespace zavro::zip
