#pragma once

#include <optional>

#include "core/Pidl.h"
#include "platform/base/WString.h"
#include "platform/fs/FileFinder.h"

// Building and renaming file-system items.
namespace zavro::core {

struct FileItemSpec {
    WStringView name;
    const fs::FindData* found = nullptr;  // without it the item is looked at on disk
    Pidl* parent = nullptr;
    bool fullPath = false;
    bool fixedRoot = false;  // the network folder's root item
};

// A new item from the shared allocator, or null when it cannot be allocated.
[[nodiscard]] FilePidl* makeFileItem(const FileItemSpec& spec) noexcept;

// The ".." item of a folder.
[[nodiscard]] FilePidl* makeParentItem(Pidl* folder, bool fullPath) noexcept;

// Recomputes nameOffset and extOffset from the stored name.
void updateNameOffsets(FilePidl& item) noexcept;

// Resets what is worked out lazily about an item (icon, type name, overlay).
void resetResolvedFields(FilePidl& item) noexcept;

[[nodiscard]] inline FilePidl& asFile(Pidl& item) noexcept {
    return static_cast<FilePidl&>(item);
}
[[nodiscard]] inline const FilePidl& asFile(const Pidl& item) noexcept {
    return static_cast<const FilePidl&>(item);
}

}  // namespace zavro::core
