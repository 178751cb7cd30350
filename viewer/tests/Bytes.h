/*
 * Lets tests view a string's characters as read-only bytes.
 */
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zavro::viewer {

// The span borrows text's storage, so text must outlive it.
inline std::span<const std::byte> asBytes(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

}  // namespace zavro::viewer
