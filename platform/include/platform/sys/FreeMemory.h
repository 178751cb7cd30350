#pragma once

#include <cstdint>

// Asking the shell for memory before work that needs it.
namespace zavro::sys {

// Asks the shell to close programs running in the background until `bytes` of physical memory
// are available; answers whether that much is available afterwards. On this system no program
// is ever ended for it: the answer is what the memory status says.
[[nodiscard]] bool requestFreeMemory(std::uint64_t bytes) noexcept;

}  // namespace zavro::sys
