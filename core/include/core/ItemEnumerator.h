#pragma once

#include <cstdint>

#include "core/ShellFolder.h"
#include "core/ShellMalloc.h"

namespace zavro::core {

// An enumerator that makes its items one at a time: Next and Skip as every folder answers them,
// on top of the one step a module's enumerator writes.
class ItemEnumerator : public ZShellEnum {
public:
    int Next(std::uint32_t, Pidl** item, std::uint32_t* fetched) noexcept final {
        if (fetched)
            *fetched = 0;
        if (!item)
            return -1;
        try {
            *item = nextItem();
        } catch (...) {
            *item = nullptr;
        }
        if (!*item)
            return -1;
        if (fetched)
            *fetched = 1;
        return 0;
    }

    int Skip(std::uint32_t count) noexcept final {
        for (std::uint32_t i = 0; i < count; ++i) {
            Pidl* item = nullptr;
            if (Next(1, &item, nullptr) != 0)
                return -1;
            shellMalloc().Free(item);
        }
        return 0;
    }

protected:
    ~ItemEnumerator() = default;
    // The next item, from the shared allocator; null at the end.
    virtual Pidl* nextItem() = 0;
};

}  // namespace zavro::core
