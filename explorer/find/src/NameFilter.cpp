/*
 * Turns a filter text into lower-cased wildcard patterns and tests names against them through
 * core::matchesPattern.
 */
#include "find/NameFilter.h"

#include <algorithm>

#include "core/Wildcard.h"
#include "platform/text/Case.h"

namespace zavro::find {

NameFilter NameFilter::parse(WStringView text) {
    NameFilter filter;
    while (!text.empty()) {
        const std::size_t end = text.find(u';');
        const WStringView part = text.substr(0, end);
        if (!part.empty()) {
            const WString lower = text::toLower(part);
            filter.m_patterns.push_back(
                part.find_first_of(u"*?") == WStringView::npos ? u"*" + lower + u"*" : lower);
        }
        // The last part has no ";" after it, so the view empties and the loop ends.
        text = end == WStringView::npos ? WStringView() : text.substr(end + 1);
    }
    // Only a lone catch-all clears the list; "*;*.txt" keeps both patterns.
    if (filter.m_patterns.size() == 1 &&
        (filter.m_patterns[0] == u"*" || filter.m_patterns[0] == u"*.*")) {
        filter.m_patterns.clear();
    }
    return filter;
}

bool NameFilter::matches(WStringView name) const noexcept {
    // An empty list passes every name.
    return m_patterns.empty() ||
           std::any_of(m_patterns.begin(), m_patterns.end(), [name](const WString& pattern) {
               return core::matchesPattern(pattern, name);
           });
}

}  // namespace zavro::find
