#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/WString.h"

namespace zavro::find {

// The text a search looks for in files: as 8-bit text in the device's ANSI code page and as
// UTF-16 at even and at odd offsets; without regard to case (ASCII letters in 8-bit text, every
// letter in UTF-16) unless asked; as a whole word when asked: no ASCII letter or digit touches
// the match on either side.
class TextSearch {
public:
    TextSearch(WStringView text, bool wholeWords, bool caseSensitive);

    // Whether a block of bytes holds the text in one of its forms; `atEnd` when nothing follows
    // the block (a whole word may then end where the block ends).
    [[nodiscard]] bool foundIn(std::span<const std::byte> block, bool atEnd) const;
    // The bytes at a block's end that the next block must start with, so that a match across
    // the border is found (with the character before it, for whole words).
    [[nodiscard]] std::size_t carry() const noexcept { return m_carry; }
    // Whether a regular file holds the text. Anything else (a folder, a pipe, a device) and a
    // file that cannot be read do not. `stopped` is asked between blocks, so that a large file
    // does not hold a stop up; a file left unread does not hold the text.
    [[nodiscard]] bool fileContains(WStringView devicePath,
                                    const std::function<bool()>& stopped = {}) const;

    [[nodiscard]] bool empty() const noexcept { return m_wide.empty(); }

private:
    [[nodiscard]] bool foundNarrow(std::span<const std::byte> block, bool atEnd) const;
    [[nodiscard]] bool foundWide(std::span<const std::byte> block, bool atEnd) const;
    [[nodiscard]] bool foundEither(std::span<const std::byte> block, bool atEnd) const;
    // Whether a match at `at` counts: always, or for whole words when nothing of a word touches it.
    [[nodiscard]] bool narrowAccepted(std::span<const std::byte> bytes, std::size_t at,
                                      bool atEnd) const noexcept;
    [[nodiscard]] bool wideAccepted(std::span<const std::byte> units, std::size_t at,
                                    bool atEnd) const noexcept;

    std::string m_narrow;     // code-page bytes, ASCII letters lower-cased unless case matters
    std::u16string m_wide;    // UTF-16, lower-cased unless case matters
    std::string m_wideBytes;  // m_wide as little-endian bytes
    bool m_wholeWords;
    bool m_caseSensitive;
    std::size_t m_carry;
    mutable std::vector<std::byte> m_folded;  // scratch for folding a block
    mutable std::vector<std::byte> m_buffer;  // a file's blocks as they are read
};

}  // namespace zavro::find
