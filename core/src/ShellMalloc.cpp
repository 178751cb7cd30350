/*
 * Sends the shell allocator's Alloc, Realloc and Free to the C heap and keeps one shared instance
 * of it. freeItem releases the folder an item holds before it frees the item's block.
 */
#include "core/ShellMalloc.h"

#include <cstdlib>

#include "core/CoreExports.h"
#include "core/ShellFolder.h"

void* ZShellMalloc::Alloc(std::uint32_t size) noexcept {
    return std::malloc(size);
}

void* ZShellMalloc::Realloc(void* block, std::uint32_t size) noexcept {
    return std::realloc(block, size);
}

void ZShellMalloc::Free(void* block) noexcept {
    std::free(block);
}

namespace zavro::core {

ZShellMalloc& shellMalloc() noexcept {
    static ZShellMalloc allocator;
    return allocator;
}

void freeItem(Pidl* item) noexcept {
    if (!item)
        return;
    if (item->folder)
        item->folder->Release();
    shellMalloc().Free(item);
}

}  // namespace zavro::core

int ZShellGetMalloc(ZShellMalloc** out) noexcept {
    if (out)
        *out = &zavro::core::shellMalloc();
    // Reports 1 whether or not out is null.
    return 1;
}
