#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/ShellFolder.h"

// Objects that folders make (enumerators, item objects, image lists, property pages) end with
// their own Release, never with delete: an owning pointer that calls it.
namespace zavro::core {

struct ReleaseDeleter {
    template <class Object>
    void operator()(Object* object) const noexcept {
        object->Release();
    }
};

template <class Object>
using ObjectPtr = std::unique_ptr<Object, ReleaseDeleter>;

// The object `number` (a shell::object number) that `folder` makes for `items`, owned; null when
// the folder makes none.
template <class Object>
[[nodiscard]] ObjectPtr<Object> createItemObject(ZShellFolder& folder, ZWindowHandle owner,
                                                 std::span<Pidl* const> items, std::uint8_t number,
                                                 std::uintptr_t* parameter = nullptr) noexcept {
    void* object = nullptr;
    if (folder.CreateItemObject(owner, static_cast<std::uint32_t>(items.size()), items.data(),
                                shell::object::id(number), parameter, &object) != 0) {
        return nullptr;
    }
    return ObjectPtr<Object>(static_cast<Object*>(object));
}

}  // namespace zavro::core
