#pragma once

#include <cstdint>
#include <span>

#include "platform/base/WString.h"
#include "platform/text/Format.h"

// Every deliverable keeps its own copy of this library, templates included: a module's
// instances must not be replaced by those of the program that loaded it.
#pragma GCC visibility push(hidden)
namespace zavro::support {

// The text of a string id from the language file or the deliverable; empty when missing.
[[nodiscard]] WString loadText(std::uint32_t id);

// The platform's shape: at most buffer.size() - 1 characters, always terminated; returns the
// number of characters copied.
std::size_t loadText(std::uint32_t id, std::span<char16_t> buffer) noexcept;

// The text of a string id used as a printf-style format.
template <class... Args>
[[nodiscard]] WString formatText(std::uint32_t id, const Args&... args) {
    return text::format(loadText(id), args...);
}

}  // namespace zavro::support
#pragma GCC visibility pop
