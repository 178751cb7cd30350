/*
 * Turns registry value data into text for display: the type's name, the string or strings it
 * holds, a DWORD read in either byte order, or hex bytes. Strings are read as little-endian UTF-16
 * units. displayedData picks a form by type and cuts strings and hex to fit a caller's buffer size
 * in characters, ending them with "...".
 */
#include "registry/ValueText.h"

#include <algorithm>

#include "platform/text/Format.h"

namespace zavro::registryfolders {

namespace type = registry::type;

namespace {

// Builds one UTF-16 unit from two bytes, low byte first, so bytes 0x41 0x00 give u'A'. Callers
// keep i + 1 inside the data.
char16_t unitAt(std::span<const std::byte> data, std::size_t i) {
    return static_cast<char16_t>(std::to_integer<unsigned>(data[i]) |
                                 std::to_integer<unsigned>(data[i + 1]) << 8);
}

// Text longer than the buffer allows keeps its first n - 4 characters and gets "...".
WString cutToFit(WString text, std::size_t bufferChars) {
    // Room stays for the three dots and one more character. With a buffer of 10, text of 12 keeps
    // 6 and ends as 9 characters. A buffer of 4 or less leaves only "...".
    const std::size_t keep = bufferChars > 4 ? bufferChars - 4 : 0;
    if (text.size() > keep) {
        text.resize(keep);
        text += u"...";
    }
    return text;
}

WString joinedStrings(std::span<const std::byte> data) {
    WString text;
    WString current;
    // An odd last byte is never read. Each zero unit ends one string, and an empty string ends the
    // list. Strings are joined by one blank, so a, zero, b, zero, zero gives "a b".
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const char16_t c = unitAt(data, i);
        if (c != u'\0') {
            current.push_back(c);
            continue;
        }
        if (current.empty())
            break;  // two zeros end the list
        if (!text.empty())
            text.push_back(u' ');
        text += current;
        current.clear();
    }
    if (!current.empty()) {
        if (!text.empty())
            text.push_back(u' ');
        text += current;
    }
    return text;
}

WString hexBytes(std::span<const std::byte> data, std::size_t bufferChars) {
    // Each byte adds three characters, and the limit is checked before the next byte. With a
    // buffer of 20 the limit is 12, so a fifth byte turns "01 02 03 04 " into "01 02 03 04 ...".
    // Four bytes alone lose only the trailing blank.
    const std::size_t limit = bufferChars > 8 ? bufferChars - 8 : 0;
    WString text;
    for (const std::byte b : data) {
        if (text.size() >= limit)
            return text + u"...";
        text += text::format(u"%02X ", std::to_integer<unsigned>(b));
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

}  // namespace

WStringView typeName(registry::ValueType valueType) noexcept {
    switch (valueType) {
        case type::Sz:
            return u"REG_SZ";
        case type::ExpandSz:
            return u"REG_EXPAND_SZ";
        case type::Binary:
            return u"REG_BINARY";
        case type::Dword:
            return u"REG_DWORD";
        case type::DwordBigEndian:
            return u"REG_DWORD_BIG_ENDIAN";
        case type::Link:
            return u"REG_LINK";
        case type::MultiSz:
            return u"REG_MULTI_SZ";
        case type::ResourceList:
            return u"REG_RESOURCE_LIST";
        default:
            return u"REG_NONE";
    }
}

WString textOf(std::span<const std::byte> data) {
    WString text;
    // Stops at the first zero unit or at the end, and drops an odd last byte.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const char16_t c = unitAt(data, i);
        if (c == u'\0')
            break;
        text.push_back(c);
    }
    return text;
}

std::uint32_t dwordOf(std::span<const std::byte> data) noexcept {
    std::uint32_t value = 0;
    // Reads up to four bytes, lowest first. Shorter data leaves the high bytes zero, so 0x78 0x56
    // gives 0x5678.
    for (std::size_t i = 0; i < std::min<std::size_t>(data.size(), 4); ++i) {
        value |= std::to_integer<std::uint32_t>(data[i]) << (8 * i);
    }
    return value;
}

WString displayedData(registry::ValueType valueType, std::span<const std::byte> data,
                      std::size_t bufferChars) {
    if (data.empty())
        return {};
    switch (valueType) {
        case type::Sz:
        case type::ExpandSz:
        case type::Link:
            return cutToFit(textOf(data), bufferChars);
        case type::Dword: {
            const std::uint32_t value = dwordOf(data);
            return text::format(u"0x%X (%u)", value, value);
        }
        case type::DwordBigEndian: {
            std::uint32_t value = 0;
            // Highest byte first, so 00 00 01 00 gives 0x100 and the two bytes 01 02 give 0x102.
            for (std::size_t i = 0; i < std::min<std::size_t>(data.size(), 4); ++i) {
                value = value << 8 | std::to_integer<std::uint32_t>(data[i]);
            }
            return text::format(u"0x%X (%u)", value, value);
        }
        case type::MultiSz:
            return cutToFit(joinedStrings(data), bufferChars);
        default:
            return hexBytes(data, bufferChars);
    }
}

}  // namespace zavro::registryfolders
