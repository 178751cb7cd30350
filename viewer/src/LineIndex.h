#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

// Line starts of a text held whole in memory, as byte offsets into it. Single-byte text breaks
// after each LF; UTF-16 text (after its 2-byte byte-order mark) after each 16-bit LF. With a
// width limit a line also breaks before the character that would take it past the limit. Line
// ends and CR take no width, so a full line followed by its line end never leaves an empty one.
namespace zavro::viewer {

using LineStarts = std::vector<std::size_t>;

// Offset of the first text byte in UTF-16 text: past the byte-order mark.
inline constexpr std::size_t kUnicodeTextStart = 2;

[[nodiscard]] LineStarts indexAnsiLines(std::span<const std::byte> text);
[[nodiscard]] LineStarts indexUnicodeLines(std::span<const std::byte> text);

// `width(c)` gives the pixel width of the character c as drawn (a byte in single-byte text,
// a code unit in UTF-16 text); CR is never counted, being dropped from the view.
template <class Width>
[[nodiscard]] LineStarts indexWrappedLines(std::span<const std::byte> text, bool unicode, int limit,
                                           Width&& width);

// The bytes of line `line` without its line end (LF or CR LF, or UTF-16 LF or CR LF).
[[nodiscard]] std::span<const std::byte> lineBytes(std::span<const std::byte> text,
                                                   const LineStarts& starts, std::size_t line,
                                                   bool unicode) noexcept;

template <class Width>
LineStarts indexWrappedLines(std::span<const std::byte> text, bool unicode, int limit,
                             Width&& width) {
    const std::size_t unit = unicode ? 2 : 1;
    std::size_t position = unicode ? kUnicodeTextStart : 0;
    auto charAt = [&](std::size_t at) -> unsigned {
        return unicode ? static_cast<unsigned>(text[at]) | static_cast<unsigned>(text[at + 1]) << 8
                       : static_cast<unsigned>(text[at]);
    };
    LineStarts starts{position};
    long accumulated = 0;
    while (position + unit <= text.size()) {
        const unsigned c = charAt(position);
        if (c == '\n') {
            position += unit;
            starts.push_back(position);
            accumulated = 0;
            continue;
        }
        if (c != '\r') {
            const long w = width(static_cast<char16_t>(c));
            if (accumulated > 0 && accumulated + w > limit) {
                starts.push_back(position);
                accumulated = 0;
            }
            accumulated += w;
        }
        position += unit;
    }
    return starts;
}

}  // namespace zavro::viewer
