#pragma once

#include <cstdint>
#include <memory>

#include "core/Pidl.h"

// The one allocator every item block comes from, whichever library makes it, so that any library
// can free any item.
class ZShellMalloc {
public:
    virtual void* Alloc(std::uint32_t size) noexcept;
    virtual void* Realloc(void* block, std::uint32_t size) noexcept;
    virtual void Free(void* block) noexcept;
};

namespace zavro::core {

[[nodiscard]] ZShellMalloc& shellMalloc() noexcept;

// Frees an item the way its owner must: the folder's Release once, then the block.
void freeItem(Pidl* item) noexcept;

struct ItemDeleter {
    void operator()(Pidl* item) const noexcept { freeItem(item); }
};

// An owned item.
using ItemPtr = std::unique_ptr<Pidl, ItemDeleter>;

}  // namespace zavro::core
