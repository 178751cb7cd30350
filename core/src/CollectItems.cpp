/*
 * Lists the items of a shell folder through its enumerator, either collecting every item it yields
 * or only testing whether one exists. Both go through enumerate, which gives an empty pointer when
 * the folder has no folder object or the call yields no enumerator.
 */
#include "core/CollectItems.h"

#include "core/ObjectPtr.h"

namespace zavro::core {

namespace {

ObjectPtr<ZShellEnum> enumerate(Pidl& folder, std::uint32_t flags, void* filter, void* filterData) {
    ZShellEnum* enumerator = nullptr;
    if (folder.folder)
        folder.folder->EnumItems(&folder, flags, &enumerator, filter, filterData);
    return ObjectPtr<ZShellEnum>(enumerator);
}

}  // namespace

std::vector<ItemPtr> collectItems(Pidl& folder, std::uint32_t flags, void* filter,
                                  void* filterData) {
    std::vector<ItemPtr> items;
    const auto enumerator = enumerate(folder, flags, filter, filterData);
    if (!enumerator)
        return items;
    Pidl* item = nullptr;
    // Stops at the first call that does not answer 0 or yields no item; the pointer is reset each
    // time so a stale value is never added twice.
    while (enumerator->Next(1, &item, nullptr) == 0 && item) {
        items.emplace_back(item);
        item = nullptr;
    }
    return items;
}

bool hasAnyItem(Pidl& folder, std::uint32_t flags, void* filter) {
    const auto enumerator = enumerate(folder, flags, filter, nullptr);
    if (!enumerator)
        return false;
    Pidl* first = nullptr;
    // The item taken is held by an ItemPtr, so it is released on return.
    const ItemPtr owned(enumerator->Next(1, &first, nullptr) == 0 ? first : nullptr);
    return owned != nullptr;
}

}  // namespace zavro::core
