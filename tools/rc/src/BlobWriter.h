#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ResourceScript.h"

namespace zavro::rc {

// The resource blob of the given resources (sorted by type and id).
[[nodiscard]] std::vector<std::byte> writeBlob(std::span<const Resource> resources);

// C++ source that links a blob into a deliverable as its own resources.
[[nodiscard]] std::string writeEmbeddingSource(std::span<const std::byte> blob);

}  // namespace zavro::rc
