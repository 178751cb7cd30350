#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/base/WString.h"

// Find in the text views: the whole buffer is searched from a starting offset to its end, then
// from its start up to the starting offset.
namespace zavro::viewer {

struct SearchRequest {
    friend bool operator==(const SearchRequest&, const SearchRequest&) = default;

    WString text;
    bool matchCase = false;
    // The match must stand as a whole word: no letter or digit right before or after it.
    bool wholePhrase = false;
};

struct SearchHit {
    std::size_t offset = 0;  // bytes into the buffer
    std::size_t length = 0;  // bytes
    bool wrapped = false;    // found only after starting again from the beginning
};

// `unicode`: the buffer is UTF-16 after its byte-order mark and compared in 16-bit units;
// otherwise the pattern goes through the ANSI code page and is compared byte for byte.
[[nodiscard]] std::optional<SearchHit> findText(std::span<const std::byte> buffer, bool unicode,
                                                const SearchRequest& request, std::size_t start);

}  // namespace zavro::viewer
