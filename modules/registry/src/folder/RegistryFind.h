#pragma once

#include <optional>

#include "RegistrySearch.h"
#include "core/FileOperations.h"
#include "core/Pidl.h"
#include "platform/ui/Types.h"

// Find and find next from the window: the find dialog, the "searching" window with its Cancel,
// the question at the end of the registry, and showing the hit in the owner's window.
namespace zavro::registryfolders {

// Where a search from an item starts: just after it (a key's search goes on inside it); from
// the beginning of the registry for the root, an item of another namespace or none.
[[nodiscard]] SearchSpot searchStartOf(const Pidl* item);

// Asks what to find, starting from the last search's answers; false when cancelled.
bool askWhatToFind(ui::WindowHandle owner, SearchOptions& options) noexcept;

// Searches after `start` and, when the host agrees at the end of the registry, from the
// beginning up to it. A hit is shown in the owner's window; when there is none the host says so.
// False when nothing was found or the search was cancelled.
bool findAndShow(core::CommandHost& host, const SearchSpot& start, const SearchOptions& options);

}  // namespace zavro::registryfolders
