#include "platform/sys/FreeMemory.h"

#include "platform/sys/SystemStatus.h"

namespace zavro::sys {

// The desktop runs its own programs; closing them is not ours to do.
bool requestFreeMemory(std::uint64_t bytes) noexcept {
    try {
        return memoryStatus().availablePhysical >= bytes;
    } catch (...) {
        return false;
    }
}

}  // namespace zavro::sys
