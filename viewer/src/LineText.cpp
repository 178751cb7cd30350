/*
 * Turns the bytes of one line into the characters a view draws. Single-byte text goes through a
 * 256-entry table built once from the ANSI code page, and UTF-16 text is read unit by unit, low
 * byte first. Both text views share the same tab, CR and control rules. The fixed-length and hex
 * views use the table directly, with their own rules for controls.
 */
#include "LineText.h"

#include <array>
#include <cstdint>

#include "platform/text/CodePage.h"

namespace zavro::viewer {

namespace {

// The ANSI code page as a table: every byte is one UTF-16 unit.
const std::array<char16_t, 256>& ansiChars() {
    // Built on first use by decoding all 256 byte values at once; entries the decoder did not
    // return stay 0.
    static const std::array<char16_t, 256> table = [] {
        std::string all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[static_cast<std::size_t>(i)] = static_cast<char>(i);
        const WString decoded = text::decode(text::CodePage::Ansi, all);
        std::array<char16_t, 256> result{};
        for (std::size_t i = 0; i < result.size() && i < decoded.size(); ++i)
            result[i] = decoded[i];
        return result;
    }();
    return table;
}

// Controls are tested after the code-page lookup, so they apply to the decoded character, not to
// the raw byte.
void appendTextChar(WString& out, char16_t c) {
    if (c == u'\t')
        out.append(kTabBlanks, u' ');
    else if (c == u'\r')
        return;
    else if (c < 32)
        out.push_back(placeholderChar());
    else
        out.push_back(c);
}

}  // namespace

char16_t placeholderChar() noexcept {
    return ansiChars()[0x90];
}

WString ansiLineText(std::span<const std::byte> line) {
    const auto& chars = ansiChars();
    WString out;
    out.reserve(line.size());
    for (std::byte b : line)
        appendTextChar(out, chars[static_cast<std::uint8_t>(b)]);
    return out;
}

WString unicodeLineText(std::span<const std::byte> line) {
    WString out;
    out.reserve(line.size() / 2);
    // i + 1 < size stops before an odd last byte.
    for (std::size_t i = 0; i + 1 < line.size(); i += 2)
        appendTextChar(out, static_cast<char16_t>(static_cast<unsigned>(line[i]) |
                                                  static_cast<unsigned>(line[i + 1]) << 8));
    return out;
}

WString binaryLineText(std::span<const std::byte> line) {
    const auto& chars = ansiChars();
    WString out;
    out.reserve(line.size());
    for (std::byte b : line) {
        const auto c = static_cast<std::uint8_t>(b);
        // Unlike the text views, a tab is not expanded, and CR and LF are drawn through the table.
        out.push_back(c >= 32 || c == '\r' || c == '\n' ? chars[c] : placeholderChar());
    }
    return out;
}

WString hexLineText(std::span<const std::byte> file, std::size_t line) {
    constexpr char16_t kDigits[] = u"0123456789abcdef";
    const std::size_t offset = line * kHexBytesPerLine;
    WString out;
    out.reserve(kHexLineLength);
    // Eight hex digits, highest nibble first.
    for (int shift = 28; shift >= 0; shift -= 4)
        out.push_back(kDigits[(offset >> shift) & 0xF]);
    out += u": ";
    const std::span<const std::byte> bytes =
        offset < file.size()
            ? file.subspan(offset, std::min(kHexBytesPerLine, file.size() - offset))
            : std::span<const std::byte>{};
    for (std::size_t i = 0; i < kHexBytesPerLine; ++i) {
        if (i < bytes.size()) {
            const auto c = static_cast<std::uint8_t>(bytes[i]);
            out.push_back(kDigits[c >> 4]);
            out.push_back(kDigits[c & 0xF]);
            out.push_back(u' ');
        } else {
            // The padding keeps the "|" column in place on a short last line; the character column
            // then shows only the bytes present.
            out += u"   ";
        }
    }
    out += u"  | ";
    const auto& chars = ansiChars();
    for (std::byte b : bytes) {
        const auto c = static_cast<std::uint8_t>(b);
        out.push_back(c < 32 ? placeholderChar() : chars[c]);
    }
    return out;
}

}  // namespace zavro::viewer
