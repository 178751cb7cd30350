/*
 * Converts between the value dialogs' field text and registry data: DWORD digits in either base,
 * and strings and multi-strings as UTF-16 little-endian bytes with zero terminators. appendText
 * does the byte writing for both string forms.
 */
#include "ValueFields.h"

#include <cstring>

#include "platform/text/Format.h"
#include "registry/ValueText.h"

namespace zavro::registryfolders {

namespace {

// Writes two bytes per character, low byte first; resize adds the terminator's two zero bytes, so
// a 3-character text adds 8 bytes.
void appendText(std::vector<std::byte>& data, WStringView text) {
    const std::size_t at = data.size();
    data.resize(at + 2 * (text.size() + 1));
    for (std::size_t i = 0; i < text.size(); ++i) {
        data[at + 2 * i] = static_cast<std::byte>(text[i] & 0xFF);
        data[at + 2 * i + 1] = static_cast<std::byte>(text[i] >> 8);
    }
}

}  // namespace

std::optional<std::uint32_t> parseDword(WStringView text, bool hex, bool emptyIsZero) {
    if (text.empty())
        return emptyIsZero ? std::optional<std::uint32_t>(0) : std::nullopt;
    // The digit limit keeps the 64-bit sum from overflowing. Ten decimal digits can still exceed
    // 32 bits, as 4294967296 does, which the check below rejects. Signs and spaces are never
    // accepted.
    if (text.size() > (hex ? 8u : 10u))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char16_t c : text) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    }
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

WString dwordText(std::uint32_t value, bool hex) {
    return text::format(hex ? u"%X" : u"%u", value);
}

WString multiStringLines(std::span<const std::byte> data) {
    WString lines;
    std::size_t offset = 0;
    // At least two bytes must remain for a character, and an empty string, the list's final zero,
    // ends the loop. The offset skips the line and its zero, so it relies on textOf stopping at
    // that zero.
    while (offset + 1 < data.size()) {
        const WString line = textOf(data.subspan(offset));
        if (line.empty())
            break;
        if (!lines.empty())
            lines += u"\r\n";
        lines += line;
        offset += 2 * (line.size() + 1);
    }
    return lines;
}

std::vector<std::byte> multiStringData(WStringView lines, bool& droppedEmpty) {
    droppedEmpty = false;
    std::vector<std::byte> data;
    while (true) {
        const std::size_t end = lines.find(u'\n');
        WStringView line = lines.substr(0, end);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        // Only an empty line followed by a newline is reported, so a trailing newline or an empty
        // text is not; all-empty input yields just the final zero pair.
        if (line.empty())
            droppedEmpty = droppedEmpty || end != WStringView::npos;
        else
            appendText(data, line);
        if (end == WStringView::npos)
            break;
        lines.remove_prefix(end + 1);
    }
    // The list's closing zero, after the last string's own.
    data.push_back(std::byte{0});
    data.push_back(std::byte{0});
    return data;
}

std::vector<std::byte> stringData(WStringView text) {
    std::vector<std::byte> data;
    appendText(data, text);
    return data;
}

}  // namespace zavro::registryfolders
