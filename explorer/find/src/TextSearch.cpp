#include "find/TextSearch.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ByteScan.h"
#include "platform/fs/File.h"
#include "platform/text/Case.h"
#include "platform/text/CodePage.h"

namespace zavro::find {

namespace {

// Reads are this large; with the carried tail the buffer stays bounded whatever the file size.
constexpr std::size_t kBlock = 128 * 1024;

bool isWordCharacter(char16_t c) noexcept {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

std::byte foldAscii(std::byte b) noexcept {
    const auto c = std::to_integer<unsigned char>(b);
    return c >= 'A' && c <= 'Z' ? static_cast<std::byte>(c | 0x20) : b;
}

// Each place where `needle` stands in `haystack`, in order, until `accept` says yes.
template <class Accept>
bool anyOccurrence(std::span<const std::byte> haystack, std::string_view needle, Accept accept) {
    for (std::size_t from = 0;;) {
        const std::size_t offset = findBytes(haystack, needle, from);
        if (offset == std::string_view::npos)
            return false;
        if (accept(offset))
            return true;
        from = offset + 1;
    }
}

char16_t wideAt(std::span<const std::byte> bytes, std::size_t offset) noexcept {
    return static_cast<char16_t>(std::to_integer<unsigned>(bytes[offset]) |
                                 (std::to_integer<unsigned>(bytes[offset + 1]) << 8));
}

}  // namespace

TextSearch::TextSearch(WStringView text, bool wholeWords, bool caseSensitive)
    : m_wholeWords(wholeWords), m_caseSensitive(caseSensitive) {
    m_wide = caseSensitive ? WString(text) : text::toLower(text);
    m_narrow = text::encode(text::CodePage::Ansi, text);
    if (!caseSensitive) {
        for (char& c : m_narrow)
            c = static_cast<char>(std::to_integer<unsigned char>(foldAscii(std::byte(c))));
    }
    for (const char16_t c : m_wide) {
        m_wideBytes += static_cast<char>(c & 0xFF);
        m_wideBytes += static_cast<char>(c >> 8);
    }
    // A whole word needs the character before it too (two bytes, three at an odd offset).
    const std::size_t longest = std::max(m_narrow.size(), m_wideBytes.size());
    m_carry = longest == 0 ? 0 : wholeWords ? longest + 3 : longest - 1;
}

// Whole words: no letter or digit touches the match on either side; at the block's end only
// when nothing follows it.
bool TextSearch::narrowAccepted(std::span<const std::byte> bytes, std::size_t at,
                                bool atEnd) const noexcept {
    if (!m_wholeWords)
        return true;
    const auto byteAt = [&](std::size_t i) {
        return static_cast<char16_t>(std::to_integer<unsigned char>(bytes[i]));
    };
    const std::size_t end = at + m_narrow.size();
    return (at == 0 || !isWordCharacter(byteAt(at - 1))) &&
           (end < bytes.size() ? !isWordCharacter(byteAt(end)) : atEnd);
}

bool TextSearch::wideAccepted(std::span<const std::byte> units, std::size_t at,
                              bool atEnd) const noexcept {
    if (!m_wholeWords)
        return true;
    const std::size_t end = at + m_wideBytes.size();
    return (at < 2 || !isWordCharacter(wideAt(units, at - 2))) &&
           (end + 2 <= units.size() ? !isWordCharacter(wideAt(units, end)) : atEnd);
}

bool TextSearch::foundNarrow(std::span<const std::byte> block, bool atEnd) const {
    if (m_narrow.empty())
        return false;
    std::span<const std::byte> haystack = block;
    if (!m_caseSensitive) {
        m_folded.resize(block.size());
        std::transform(block.begin(), block.end(), m_folded.begin(), foldAscii);
        haystack = m_folded;
    }
    return anyOccurrence(haystack, m_narrow,
                         [&](std::size_t at) { return narrowAccepted(haystack, at, atEnd); });
}

// UTF-16 characters at even and at odd offsets. When case matters the bytes are searched as they
// are, once for both (a match's offset tells its alignment); else each alignment is folded into
// the scratch buffer and searched for matches that start on a character.
bool TextSearch::foundWide(std::span<const std::byte> block, bool atEnd) const {
    if (m_caseSensitive) {
        return anyOccurrence(block, m_wideBytes,
                             [&](std::size_t at) { return wideAccepted(block, at, atEnd); });
    }
    for (std::size_t alignment = 0; alignment < 2; ++alignment) {
        if (block.size() < alignment + m_wideBytes.size())
            return false;
        const std::span<const std::byte> units = block.subspan(alignment);
        m_folded.resize(units.size() & ~std::size_t{1});
        for (std::size_t i = 0; i < m_folded.size(); i += 2) {
            const char16_t c = text::toLower(wideAt(units, i));
            m_folded[i] = static_cast<std::byte>(c & 0xFF);
            m_folded[i + 1] = static_cast<std::byte>(c >> 8);
        }
        if (anyOccurrence(m_folded, m_wideBytes, [&](std::size_t at) {
                return at % 2 == 0 && wideAccepted(m_folded, at, atEnd);
            })) {
            return true;
        }
    }
    return false;
}

// When case matters the block is read once for both forms, as the bytes stand.
bool TextSearch::foundEither(std::span<const std::byte> block, bool atEnd) const {
    for (std::size_t from = 0;;) {
        const EitherFound found = findEither(block, m_narrow, m_wideBytes, from);
        if (found.at == std::string_view::npos)
            return false;
        if ((found.first && narrowAccepted(block, found.at, atEnd)) ||
            (found.second && wideAccepted(block, found.at, atEnd))) {
            return true;
        }
        from = found.at + 1;
    }
}

bool TextSearch::foundIn(std::span<const std::byte> block, bool atEnd) const {
    if (m_caseSensitive && !m_narrow.empty())
        return foundEither(block, atEnd);
    return foundNarrow(block, atEnd) || foundWide(block, atEnd);
}

bool TextSearch::fileContains(WStringView devicePath, const std::function<bool()>& stopped) const {
    if (empty())
        return false;
    auto file = fs::File::open(devicePath, fs::access::Read, fs::share::Read | fs::share::Write,
                               fs::Disposition::OpenExisting);
    if (!file)
        return false;
    // Kept from file to file: a search reads thousands of them.
    std::vector<std::byte>& buffer = m_buffer;
    buffer.resize(m_carry + kBlock);
    std::size_t kept = 0;
    for (bool first = true;; first = false) {
        if (!first && stopped && stopped())
            return false;
        const auto read = file->read(std::span(buffer).subspan(kept, kBlock));
        if (!read)
            return false;
        // A whole word that ends where the data ends is decided once the end of the file is known.
        if (*read == 0)
            return m_wholeWords && foundIn(std::span<const std::byte>(buffer).first(kept), true);
        const std::size_t filled = kept + *read;
        if (foundIn(std::span<const std::byte>(buffer).first(filled), false))
            return true;
        // The tail goes to the front, so that a match across the border is found.
        kept = std::min(m_carry, filled);
        std::memmove(buffer.data(), buffer.data() + filled - kept, kept);
    }
}

}  // namespace zavro::find
