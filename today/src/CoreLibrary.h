#pragma once

#include <string_view>

#include "platform/sys/Library.h"

namespace zavro::today {

// The core ("NamespaceCore.dll"), loaded on first need and then kept for the life of the
// process: once used it holds state of its own (its root namespace, its window classes) that
// must not go with an unload. Null while it cannot be loaded (it is looked for again next time).
[[nodiscard]] const sys::Library* coreLibrary();

// One of the core's exports, or null.
template <class Function>
[[nodiscard]] Function* coreFunction(std::string_view name) {
    const sys::Library* core = coreLibrary();
    return core ? core->findFunction<Function>(name) : nullptr;
}

}  // namespace zavro::today
