#pragma once

#include <cstdint>

#include "platform/text/CodePage.h"
#include "zip/ZipEngine.h"

// The engine's process-wide state: the bound event receiver and the name code page.
namespace zavro::zip::engine {

// Sends an event to the bound receiver; without one, every answer is 0.
std::intptr_t raise(int kind, char16_t* text, std::intptr_t value);
inline std::intptr_t raise(int kind, const char16_t* text, std::intptr_t value) {
    return raise(kind, const_cast<char16_t*>(text), value);
}

[[nodiscard]] text::CodePage nameCodePage() noexcept;

}  // namespace zavro::zip::engine
