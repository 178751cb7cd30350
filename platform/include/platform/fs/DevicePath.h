#pragma once

#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// Device paths: "\My Documents\a.txt". The device has no current folder and no drive letters;
// a path names one item from the root "\". Names match without regard to case.
namespace zavro::fs {

inline constexpr char16_t kPathSeparator = u'\\';

// The normal form of a device path: one leading "\", components joined by single "\", no
// trailing separator (the root is "\"), no "." components, ".." applied. "/" is taken as a
// separator and a missing leading "\" is supplied. A ".." above the root, or a NUL in a name,
// fails with err::InvalidName.
[[nodiscard]] Result<WString> normalizePath(WStringView path);

// The components of a normalised path; none for the root.
[[nodiscard]] std::vector<WString> pathComponents(WStringView normalized);

// How many components a normalised path has (pathComponents(normalized).size(), without the
// allocations).
[[nodiscard]] std::size_t componentCount(WStringView normalized) noexcept;

// The folder holding a normalised path ("\" for a top-level item and for the root itself).
[[nodiscard]] WString parentPath(WStringView normalized);

// The last component of a normalised path (empty for the root).
[[nodiscard]] WStringView pathName(WStringView normalized);

// Joins a normalised folder and a name.
[[nodiscard]] WString joinPath(WStringView folder, WStringView name);

// Whether a normalised path is the folder or lies inside it, comparing without regard to case.
[[nodiscard]] bool isPathWithin(WStringView path, WStringView folder) noexcept;

}  // namespace zavro::fs
