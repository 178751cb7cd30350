/*
 * Builds line-start tables for unwrapped text and cuts single lines out of them. Each index begins
 * at the first text offset (0, or 2 past the UTF-16 mark) and adds the offset just after every
 * line feed. Each start therefore also marks where the previous line ends, and lineBytes uses two
 * neighbouring starts and strips the line end.
 */
#include "LineIndex.h"

namespace zavro::viewer {

LineStarts indexAnsiLines(std::span<const std::byte> text) {
    LineStarts starts{0};
    // Reserving by a typical line length spares most regrowth of a large index.
    starts.reserve(text.size() / 64 + 1);
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    // memchr jumps to each LF instead of testing the bytes one at a time.
    for (const auto* at = begin; at < end;) {
        const auto* lf = static_cast<const unsigned char*>(
            std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (lf == nullptr)
            break;
        at = lf + 1;
        // A final LF adds a start equal to the text's size, which lineBytes returns as an empty
        // line.
        starts.push_back(static_cast<std::size_t>(at - begin));
    }
    return starts;
}

LineStarts indexUnicodeLines(std::span<const std::byte> text) {
    LineStarts starts{kUnicodeTextStart};
    starts.reserve(text.size() / 128 + 1);
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    // Only whole code units count; a stray last byte is not text.
    const std::size_t size = text.size() & ~std::size_t{1};
    for (std::size_t at = kUnicodeTextStart; at < size;) {
        const auto* lf =
            static_cast<const unsigned char*>(std::memchr(begin + at, '\n', size - at));
        if (lf == nullptr)
            break;
        const auto offset = static_cast<std::size_t>(lf - begin);
        // A 0x0A byte counts only as a whole unit: at an even offset with a zero high byte.
        // Example: FF FE 41 0A 0A 00 finds 0A at 3 (odd, so the search resumes at 4), then at 4
        // with 00 at 5, so a line starts at 6. offset + 1 stays in range because size is even.
        if (offset % 2 == 0 && begin[offset + 1] == 0) {
            at = offset + 2;
            starts.push_back(at);
        } else {
            at = offset + 1;
        }
    }
    return starts;
}

std::span<const std::byte> lineBytes(std::span<const std::byte> text, const LineStarts& starts,
                                     std::size_t line, bool unicode) noexcept {
    // Past the last start, or at a start equal to the size, the line is empty.
    if (line >= starts.size() || starts[line] >= text.size())
        return {};
    const std::size_t end = line + 1 < starts.size() ? starts[line + 1] : text.size();
    std::span<const std::byte> bytes = text.subspan(starts[line], end - starts[line]);
    const std::size_t unit = unicode ? 2 : 1;
    if (unicode)
        bytes = bytes.first(bytes.size() & ~std::size_t{1});
    auto endsWith = [&](char c) {
        return bytes.size() >= unit && bytes[bytes.size() - unit] == std::byte(c) &&
               (!unicode || bytes.back() == std::byte{0});
    };
    // Example: "ab\r\n" with starts {0, 4} gives "ab"; a CR not followed by LF stays in the line.
    if (endsWith('\n')) {
        bytes = bytes.first(bytes.size() - unit);
        if (endsWith('\r'))
            bytes = bytes.first(bytes.size() - unit);
    }
    return bytes;
}

}  // namespace zavro::viewer
