/*
 * Derives the case-folded byte strings that the tables match names on, and splits key paths into
 * names.
 */
#include "Names.h"

#include <algorithm>

#include "platform/registry/ValueTypes.h"
#include "platform/text/Case.h"

namespace zavro::registry {

std::string foldName(WStringView name) {
    std::string fold;
    fold.reserve(name.size() * 2);
    for (const char16_t c : name) {
        const char16_t upper = text::toUpper(c);
        // High byte first, so blob comparison follows code unit order: "AB" becomes the bytes 00
        // 41 00 42.
        fold.push_back(static_cast<char>(upper >> 8));
        fold.push_back(static_cast<char>(upper & 0xFF));
    }
    return fold;
}

Result<std::vector<WStringView>> splitKeyPath(WStringView path) {
    std::vector<WStringView> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(u'\\', start), path.size());
        const WStringView name = path.substr(start, end - start);
        if (name.size() > kMaxKeyName)
            return Failure{err::InvalidParameter};
        if (!name.empty())
            names.push_back(name);
        start = end + 1;
    }
    return names;
}

}  // namespace zavro::registry
