#pragma once

#include <span>

#include "platform/base/WString.h"

namespace zavro {

// Overwrites memory that held a secret (a password) before it is let go, with writes the
// compiler may not drop as it may drop a plain fill before a free.
void secureWipe(std::span<char16_t> text) noexcept;
// The whole capacity of the string, then leaves it empty.
void secureWipe(WString& text) noexcept;

}  // namespace zavro
