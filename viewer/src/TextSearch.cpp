/*
 * Searches the raw file bytes for a pattern as the text views would read them. Units turns byte
 * offsets into characters, either through a 256-entry ANSI decoding table or as little-endian
 * 16-bit units. findText compares the folded pattern at every unit-aligned offset from the start
 * onward, then wraps to the beginning. Offsets and lengths in the result are in bytes, so the
 * window can map them to lines directly.
 */
#include "TextSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "LineIndex.h"
#include "platform/text/Case.h"
#include "platform/text/CodePage.h"

namespace zavro::viewer {

namespace {

// A word character is a digit, an underscore, or any character whose upper and lower case differ,
// so letters of any script count.
bool isWordChar(char16_t c) noexcept {
    return (c >= u'0' && c <= u'9') || c == u'_' || text::toUpper(c) != text::toLower(c);
}

// Units of the buffer as characters: bytes through the code page, or UTF-16 units.
class Units {
public:
    // In single-byte mode each byte value 0 to 255 is decoded once through the ANSI code page, so
    // at() becomes a table lookup; slots the decoding leaves unfilled stay zero.
    Units(std::span<const std::byte> buffer, bool unicode) : m_buffer(buffer), m_unicode(unicode) {
        if (!unicode) {
            std::string all(256, '\0');
            for (int i = 0; i < 256; ++i)
                all[static_cast<std::size_t>(i)] = static_cast<char>(i);
            const WString decoded = text::decode(text::CodePage::Ansi, all);
            std::copy_n(decoded.begin(), std::min<std::size_t>(256, decoded.size()),
                        m_chars.begin());
        }
    }

    [[nodiscard]] std::size_t first() const noexcept { return m_unicode ? kUnicodeTextStart : 0; }
    [[nodiscard]] std::size_t end() const noexcept {
        // UTF-16 text rounds the buffer size down to even, 7 to 6, but never ends before first().
        return m_unicode ? std::max(first(), m_buffer.size() & ~std::size_t{1}) : m_buffer.size();
    }
    [[nodiscard]] std::size_t unit() const noexcept { return m_unicode ? 2 : 1; }
    [[nodiscard]] char16_t at(std::size_t offset) const noexcept {
        if (m_unicode)
            return static_cast<char16_t>(static_cast<unsigned>(m_buffer[offset]) |
                                         static_cast<unsigned>(m_buffer[offset + 1]) << 8);
        return m_chars[static_cast<std::uint8_t>(m_buffer[offset])];
    }

private:
    std::span<const std::byte> m_buffer;
    bool m_unicode;
    std::array<char16_t, 256> m_chars{};
};

}  // namespace

std::optional<SearchHit> findText(std::span<const std::byte> buffer, bool unicode,
                                  const SearchRequest& request, std::size_t start) {
    const Units units(buffer, unicode);
    // In single-byte modes the pattern is what the code page makes of it, so that a character
    // it cannot hold matches the '?' the file would hold in its place.
    WString pattern = unicode ? request.text
                              : text::decode(text::CodePage::Ansi,
                                             text::encode(text::CodePage::Ansi, request.text));
    if (pattern.empty())
        return std::nullopt;
    auto fold = [&](char16_t c) { return request.matchCase ? c : text::toUpper(c); };
    std::transform(pattern.begin(), pattern.end(), pattern.begin(), fold);

    const std::size_t unit = units.unit();
    const std::size_t length = pattern.size() * unit;
    const std::size_t first = units.first();
    const std::size_t end = units.end();
    if (end - first < length)
        return std::nullopt;
    const std::size_t last = end - length;  // the last offset a match can start at
    // The start is kept in range and moved down to a unit boundary counted from first: in UTF-16
    // an odd distance drops by one byte, so first + 5 becomes first + 4.
    start = std::clamp(start, first, end);
    start -= (start - first) % unit;

    auto matchesAt = [&](std::size_t offset) {
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (fold(units.at(offset + i * unit)) != pattern[i])
                return false;
        }
        if (!request.wholePhrase)
            return true;
        // Whole-word checks look one unit before and one unit after the match; the buffer's ends
        // count as boundaries.
        if (offset > first && isWordChar(units.at(offset - unit)))
            return false;
        return offset + length >= end || !isWordChar(units.at(offset + length));
    };
    auto scan = [&](std::size_t from, std::size_t to) -> std::optional<std::size_t> {
        for (std::size_t offset = from; offset <= to && offset <= last; offset += unit) {
            if (matchesAt(offset))
                return offset;
        }
        return std::nullopt;
    };

    // A hit from the start onward is not wrapped; only the part before the start, searched second,
    // sets wrapped.
    if (auto offset = scan(start, last))
        return SearchHit{*offset, length, false};
    if (start > first) {
        if (auto offset = scan(first, start - unit))
            return SearchHit{*offset, length, true};
    }
    return std::nullopt;
}

}  // namespace zavro::viewer
