#pragma once

#include <cstdint>
#include <functional>

#include "find/FindCriteria.h"
#include "platform/fs/FileFinder.h"

// Walking a folder tree of the device's file system for the items that pass a search's tests.
namespace zavro::find {

struct SearchCallbacks {
    // A hit: its full device path and find data; false stops the search.
    std::function<bool(const WString& path, const fs::FindData& data)> hit;
    // Each folder as the walk enters it (for a status line); may be empty.
    std::function<void(const WString& folder)> entering;
    // Asked between items (and between blocks of a file's contents); true stops the search.
    std::function<bool()> stopped;
    // Whether hits come with their whole find data; without, only the name and the folder bit
    // are filled where no test needed more, and the host is asked nothing per hit.
    bool describeHits = true;
};

// Searches `folder` and everything below it in listing order, each folder walked where it is met.
// Symbolic links are reported when they pass but never walked through, so a link to a
// parent cannot make the walk loop; only regular files have their contents searched. Returns
// the number of hits.
std::uint64_t searchFolder(WStringView folder, const FindCriteria& criteria,
                           const SearchCallbacks& callbacks);

}  // namespace zavro::find
