#pragma once

#include <optional>
#include <span>

#include "platform/base/WString.h"

// The module's folders in the device's temporary folder: "$ZZipTmp$", where opened and viewed
// entries are extracted, and the "ZZip%X" folders of one transfer each.
namespace zavro::zip {

// "$ZZipTmp$" in the temporary folder (made, with "\Temp" where the device has no temporary
// folder); without a trailing "\".
[[nodiscard]] WString documentFolder();
// The document folder stays when the module ends: it holds edits that could not go back.
void keepDocumentFolder() noexcept;
// Removes the document folder with what it holds, unless it is to be kept.
void removeDocumentFolder();

// A fresh "ZZip%X" folder in the temporary folder, made; none when it cannot be made.
[[nodiscard]] std::optional<WString> makeTransferFolder();

// Removes a folder of our own and everything in it.
void removeTree(const WString& folder);

// Moves files given relative to `from` to the same places below `to`, making their folders.
// False when one of them could not be moved (the others are moved all the same).
bool moveFilesInto(const WString& from, std::span<const WString> names, const WString& to);

}  // namespace zavro::zip
