#include "platform/text/Case.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zavro::text {

namespace {
#include "CaseTables.inc"

// The hot path of every comparison: ASCII by arithmetic, the rest through the table, inlined
// here rather than called through the exported function.
inline char16_t upper(char16_t c) noexcept {
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
    return static_cast<char16_t>(c + kUpperBlocks[kUpperBlockIndex[c >> 8]][c & 0xFF]);
}

}  // namespace

char16_t toUpper(char16_t c) noexcept {
    return upper(c);
}

char16_t toLower(char16_t c) noexcept {
    return static_cast<char16_t>(c + kLowerBlocks[kLowerBlockIndex[c >> 8]][c & 0xFF]);
}

WString toUpper(WStringView text) {
    WString out(text);
    for (char16_t& c : out)
        c = toUpper(c);
    return out;
}

WString toLower(WStringView text) {
    WString out(text);
    for (char16_t& c : out)
        c = toLower(c);
    return out;
}

int compareNoCase(WStringView a, WStringView b) noexcept {
    const std::size_t common = std::min(a.size(), b.size());
    // Equal runs are passed four characters at a time: the names of one folder often share
    // long beginnings, and a sort compares them again and again.
    std::size_t i = 0;
    for (; i + 4 <= common; i += 4) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y)
            break;
    }
    for (; i < common; ++i) {
        if (a[i] == b[i])
            continue;
        const char16_t ca = upper(a[i]);
        const char16_t cb = upper(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(WStringView a, WStringView b) noexcept {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

bool startsWithNoCase(WStringView text, WStringView prefix) noexcept {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(WStringView text, WStringView suffix) noexcept {
    return text.size() >= suffix.size() &&
           equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace zavro::text
