#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zavro::find {

// The first place at or after `from` where `needle` stands in `haystack`; npos when it does not.
// Made for long buffers in which the needle is rare: sixteen places are ruled out at a time by
// two of the needle's bytes, and only the few left are compared whole.
[[nodiscard]] std::size_t findBytes(std::span<const std::byte> haystack, std::string_view needle,
                                    std::size_t from = 0) noexcept;

// The same for two needles in one pass over the buffer (a text in two encodings, say): the first
// place where either stands, and which of them stand there. Both needles are non-empty.
struct EitherFound {
    std::size_t at = std::string_view::npos;
    bool first = false;
    bool second = false;
};
[[nodiscard]] EitherFound findEither(std::span<const std::byte> haystack, std::string_view first,
                                     std::string_view second, std::size_t from = 0) noexcept;

}  // namespace zavro::find
