#include "ByteScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zavro::find {

namespace {

// A needle with the second byte places are tried by: the last one that differs from the first
// and is not zero (zeros fill binary files and every other byte of UTF-16 text), so that it rules
// out the most.
class Needle {
public:
    explicit Needle(std::string_view bytes) noexcept : m_bytes(bytes), m_probe(bytes.size() - 1) {
        for (std::size_t i = bytes.size(); i-- > 1;) {
            if (bytes[i] != '\0' && bytes[i] != bytes[0]) {
                m_probe = i;
                break;
            }
        }
    }

    [[nodiscard]] std::size_t size() const noexcept { return m_bytes.size(); }
    [[nodiscard]] std::size_t probe() const noexcept { return m_probe; }
    [[nodiscard]] char front() const noexcept { return m_bytes[0]; }
    [[nodiscard]] char probed() const noexcept { return m_bytes[m_probe]; }
    // Whether the needle stands at `at` of a text of `length` bytes.
    [[nodiscard]] bool standsAt(const char* text, std::size_t length,
                                std::size_t at) const noexcept {
        return at + size() <= length && text[at] == front() && text[at + m_probe] == probed() &&
               std::memcmp(text + at, m_bytes.data(), size()) == 0;
    }

private:
    std::string_view m_bytes;
    std::size_t m_probe;
};

#if defined(__SSE2__)
// The places among the sixteen from `place` where the needle's two bytes stand, as bits.
class Candidates {
public:
    explicit Candidates(const Needle& needle) noexcept
        : m_front(_mm_set1_epi8(needle.front())),
          m_probed(_mm_set1_epi8(needle.probed())),
          m_probe(needle.probe()) {}

    [[nodiscard]] std::uint32_t at(const char* place) const noexcept {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(place));
        const __m128i probes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(place + m_probe));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(starts, m_front), _mm_cmpeq_epi8(probes, m_probed))));
    }

private:
    __m128i m_front;
    __m128i m_probed;
    std::size_t m_probe;
};
#endif

}  // namespace

EitherFound findEither(std::span<const std::byte> haystack, std::string_view firstBytes,
                       std::string_view secondBytes, std::size_t from) noexcept {
    const Needle first(firstBytes);
    const Needle second(secondBytes);
    const auto* text = reinterpret_cast<const char*>(haystack.data());
    const std::size_t length = haystack.size();
    const std::size_t longest = std::max(first.size(), second.size());
    const auto foundAt = [&](std::size_t at) {
        return EitherFound{at, first.standsAt(text, length, at), second.standsAt(text, length, at)};
    };
    std::size_t at = from;
#if defined(__SSE2__)
    // Thirty-two places a round, while both needles fit after every one of them.
    const Candidates firstCandidates(first);
    const Candidates secondCandidates(second);
    const auto candidatesAt = [&](std::size_t place) {
        return firstCandidates.at(text + place) | secondCandidates.at(text + place);
    };
    for (; longest <= length && at + 31 <= length - longest; at += 32) {
        std::uint32_t candidates = candidatesAt(at) | candidatesAt(at + 16) << 16;
        for (; candidates != 0; candidates &= candidates - 1) {
            const EitherFound found =
                foundAt(at + static_cast<std::size_t>(__builtin_ctz(candidates)));
            if (found.first || found.second)
                return found;
        }
    }
#endif
    // What the rounds leave, or all of it without them; skipped by the first byte where the
    // needles share it (a text's two forms do for ASCII).
    for (; at < length; ++at) {
        if (first.front() == second.front()) {
            const void* next = std::memchr(text + at, first.front(), length - at);
            if (!next)
                break;
            at = static_cast<std::size_t>(static_cast<const char*>(next) - text);
        }
        const EitherFound found = foundAt(at);
        if (found.first || found.second)
            return found;
    }
    return {};
}

std::size_t findBytes(std::span<const std::byte> haystack, std::string_view needle,
                      std::size_t from) noexcept {
    if (needle.empty())
        return from <= haystack.size() ? from : std::string_view::npos;
    return findEither(haystack, needle, needle, from).at;
}

}  // namespace zavro::find
