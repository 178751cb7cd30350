#include "ByteScan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zavro::find {

namespace {

// The second byte a place is tried by: the last one that differs from the first and is not zero
// (zeros fill binary files and every other byte of UTF-16 text), so that it rules out the most.
std::size_t probeOf(std::string_view needle) noexcept {
    for (std::size_t i = needle.size(); i-- > 1;) {
        if (needle[i] != '\0' && needle[i] != needle[0])
            return i;
    }
    return needle.size() - 1;
}

}  // namespace

std::size_t findBytes(std::span<const std::byte> haystack, std::string_view needle,
                      std::size_t from) noexcept {
    const std::size_t size = needle.size();
    if (from > haystack.size() || haystack.size() - from < size)
        return std::string_view::npos;
    if (size == 0)
        return from;
    const auto* text = reinterpret_cast<const char*>(haystack.data());
    const std::size_t last = haystack.size() - size;  // the last place a match may start
    const std::size_t probe = probeOf(needle);
    const auto matchesAt = [&](std::size_t at) {
        return std::memcmp(text + at, needle.data(), size) == 0;
    };
    std::size_t at = from;
#if defined(__SSE2__)
    // Thirty-two places a round: the loads of one half overlap the comparisons of the other.
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i second = _mm_set1_epi8(needle[probe]);
    const auto candidatesAt = [&](std::size_t place) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + place));
        const __m128i probes =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + place + probe));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(probes, second))));
    };
    for (; at <= last && last - at >= 31; at += 32) {
        std::uint32_t candidates = candidatesAt(at) | candidatesAt(at + 16) << 16;
        for (; candidates != 0; candidates &= candidates - 1) {
            const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(candidates));
            if (matchesAt(place))
                return place;
        }
    }
#endif
    for (; at <= last; ++at) {
        const void* found = std::memchr(text + at, needle[0], last - at + 1);
        if (!found)
            break;
        at = static_cast<std::size_t>(static_cast<const char*>(found) - text);
        if (text[at + probe] == needle[probe] && matchesAt(at))
            return at;
    }
    return std::string_view::npos;
}

}  // namespace zavro::find
