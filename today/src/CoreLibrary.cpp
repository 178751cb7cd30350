#include "CoreLibrary.h"

#include <memory>
#include <optional>

namespace zavro::today {

const sys::Library* coreLibrary() {
    // Never unloaded, not even at exit: windows of the core may still be torn down then.
    static std::optional<sys::Library>& core =
        *std::make_unique<std::optional<sys::Library>>().release();
    if (!core) {
        if (auto loaded = sys::Library::load(u"NamespaceCore.dll"))
            core = std::move(*loaded);
    }
    return core ? &*core : nullptr;
}

}  // namespace zavro::today
