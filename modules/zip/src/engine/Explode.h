#pragma once

#include <cstdint>
#include <functional>
#include <span>

// The decoder of method 6, "imploding" (APPNOTE.TXT, section 5.3): Shannon-Fano trees for
// literals (optional), match lengths and distances, over a 4 KB or 8 KB window.
namespace zavro::zip {

enum class ExplodeStatus { Ok, BadData, Stopped };

struct ExplodeStreams {
    // Fills the buffer with compressed bytes; 0 at the end of the entry's data.
    std::function<std::size_t(std::span<unsigned char>)> input;
    // Takes decoded bytes; false stops decoding.
    std::function<bool(std::span<const unsigned char>)> output;
};

// Decodes exactly size bytes. bigWindow and literalTree are general-purpose flag bits 1 and 2.
[[nodiscard]] ExplodeStatus explode(const ExplodeStreams& streams, std::uint64_t size,
                                    bool bigWindow, bool literalTree);

}  // namespace zavro::zip
