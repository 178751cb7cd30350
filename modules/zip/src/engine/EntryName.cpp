/*
 * Converts entry names between the archive's form ("/" separators, code-page or UTF-8 bytes) and
 * the wide "\" form used outside, and checks that a name stays within the folder it is extracted
 * to.
 */
#include "EntryName.h"

#include <algorithm>

#include "platform/text/Utf.h"

namespace zavro::zip {

WString decodeEntryName(std::string_view raw, bool utf8, text::CodePage page) {
    WString name = utf8 ? text::fromUtf8(raw) : text::decode(page, raw);
    std::replace(name.begin(), name.end(), u'/', u'\\');
    if (name.size() > kMaxNameLength)
        name.resize(kMaxNameLength);
    return name;
}

std::string encodeEntryName(WStringView name, text::CodePage page, bool& utf8) {
    WString stored(name.substr(0, kMaxNameLength));
    std::replace(stored.begin(), stored.end(), u'\\', u'/');
    utf8 = !text::canEncode(page, stored);
    return utf8 ? text::toUtf8(stored) : text::encode(page, stored);
}

bool isSafeEntryName(WStringView name) noexcept {
    if (name.empty() || name.front() == u'\\' || name.front() == u'/')
        return false;
    if (name.size() >= 2 && name[1] == u':')
        return false;
    std::size_t start = 0;
    // The <= bound visits the empty component after a trailing separator. For "a\.." the
    // components are "a" and "..", so the name is rejected.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of(u"\\/", start);
        if (end == WStringView::npos)
            end = name.size();
        if (name.substr(start, end - start) == u"..")
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace zavro::zip
