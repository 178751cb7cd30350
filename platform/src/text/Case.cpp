#include "platform/text/Case.h"

#include <algorithm>
#include <cstdint>

namespace zavro::text {

namespace {
#include "CaseTables.inc"
}  // namespace

char16_t toUpper(char16_t c) noexcept {
    return static_cast<char16_t>(c + kUpperBlocks[kUpperBlockIndex[c >> 8]][c & 0xFF]);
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
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t ca = toUpper(a[i]);
        const char16_t cb = toUpper(b[i]);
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
