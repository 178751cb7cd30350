#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// Deflate (RFC 1951) in one call over a whole entry, through libdeflate: about twice as fast as
// zlib's streams on the same data, at the same ratio, but it needs the whole input and output in
// memory. Entries up to kWholeBufferLimit take this way; larger ones stream through zlib in
// fixed buffers, which keeps the engine's memory bounded whatever the entry size.
namespace zavro::zip {

inline constexpr std::size_t kWholeBufferLimit = 8u << 20;

// The compressed data, or nothing when it would not be smaller than the input.
[[nodiscard]] std::optional<std::vector<unsigned char>> deflateWhole(
    std::span<const unsigned char> data, int level);

// Inflates into exactly out.size() bytes; false when the data is damaged, too short or too
// long for that size.
[[nodiscard]] bool inflateWhole(std::span<const unsigned char> packed,
                                std::span<unsigned char> out);

}  // namespace zavro::zip
