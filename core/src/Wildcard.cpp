/*
 * Matches a name against a pattern in which * stands for any run of characters and ? for any one
 * character. Name characters are lowercased before comparison; pattern characters are compared as
 * given.
 */
#include "core/Wildcard.h"

#include "platform/text/Case.h"

namespace zavro::core {

namespace {

bool same(char16_t patternChar, char16_t nameChar) noexcept {
    return patternChar == u'?' || patternChar == text::toLower(nameChar);
}

}  // namespace

bool matchesPattern(WStringView pattern, WStringView name) noexcept {
    std::size_t p = 0, n = 0;
    // Where the last star was, and the name position it is being tried from.
    std::size_t starAt = WStringView::npos, retryFrom = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            while (p < pattern.size() && pattern[p] == u'*')
                ++p;
            if (p == pattern.size())
                return true;
            starAt = p;
            retryFrom = n;
        } else if (p < pattern.size() && same(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (starAt != WStringView::npos) {
            p = starAt;
            n = ++retryFrom;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}  // namespace zavro::core
