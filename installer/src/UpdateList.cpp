/*
 * Parses an INI-style update list held in memory and answers lookups on it. parse decodes the
 * bytes and splits them into sections in file order, each holding its key/value entries in order.
 * value searches these case-insensitively, and the first matching section and the first matching
 * key in it win. text and integer build on value, cutting text to a capacity or reading a decimal
 * integer with a fallback.
 */
#include "installer/UpdateList.h"

#include <limits>

#include "platform/text/Case.h"
#include "platform/text/CodePage.h"

namespace zavro::installer {

namespace {

WStringView trimmed(WStringView text) {
    // Every character below '!' is stripped from both ends, which covers spaces, tabs and all
    // control characters.
    while (!text.empty() && text.front() < u'!')
        text.remove_prefix(1);
    while (!text.empty() && text.back() < u'!')
        text.remove_suffix(1);
    return text;
}

// The next line of the text and where the one after it starts.
WStringView nextLine(WStringView text, std::size_t& position) {
    const std::size_t start = position;
    // Only CR ends a line, and an LF is skipped just when it directly follows that CR.
    std::size_t end = text.find(u'\r', start);
    if (end == WStringView::npos)
        end = text.size();
    position = end;
    if (position < text.size()) {
        ++position;
        if (position < text.size() && text[position] == u'\n')
            ++position;
    }
    return text.substr(start, end - start);
}

}  // namespace

Result<UpdateList> UpdateList::parse(std::string_view bytes) {
    // Input of kListBufferSize bytes or more is refused before any decoding.
    if (bytes.size() >= kListBufferSize)
        return Failure{err::InsufficientBuffer};
    // A server's list is plain text; a NUL ends it as it ends the buffer the text is read into.
    bytes = bytes.substr(0, bytes.find('\0'));
    const WString text = text::decode(text::CodePage::Ansi, bytes);

    UpdateList list;
    Section* current = nullptr;
    std::size_t position = 0;
    while (position < text.size()) {
        WStringView line = nextLine(text, position);
        // Everything from the first ';' on is dropped, even when the ';' is inside a value.
        line = trimmed(line.substr(0, line.find(u';')));
        if (line.empty())
            continue;
        if (line.front() == u'[') {
            // A '[' line without ']' is not a header and falls through to be read as an entry. The
            // section name keeps both brackets and drops anything after ']', so "[A] x" names
            // section "[A]".
            if (const std::size_t close = line.find(u']'); close != WStringView::npos) {
                // Repeated names still add new sections. current always points at the element just
                // added, so a later emplace_back that moves m_sections never leaves it on a stale
                // element.
                current = &list.m_sections.emplace_back(Section{WString(line.substr(0, close + 1)), {}});
                continue;
            }
        }
        // Lines before the first section belong to none, so no lookup can reach them.
        if (current == nullptr)
            continue;
        const std::size_t equals = line.find(u'=');
        Entry entry;
        // A line without '=' becomes a key with an empty value.
        entry.key = trimmed(line.substr(0, equals));
        if (equals != WStringView::npos)
            entry.value = trimmed(line.substr(equals + 1));
        current->entries.push_back(std::move(entry));
    }
    return list;
}

std::optional<WStringView> UpdateList::value(WStringView section, WStringView key) const {
    for (const Section& candidate : m_sections) {
        if (!text::equalsNoCase(candidate.name, section))
            continue;
        for (const Entry& entry : candidate.entries) {
            if (text::equalsNoCase(entry.key, key))
                return WStringView(entry.value);
        }
        // Only the first section of that name is searched. A key missing there is reported missing
        // even if a later section of the same name holds it.
        return std::nullopt;
    }
    return std::nullopt;
}

WString UpdateList::text(WStringView section, WStringView key, std::size_t capacity) const {
    const std::optional<WStringView> found = value(section, key);
    if (!found || capacity == 0)
        return {};
    // capacity counts a terminator, so at most capacity - 1 characters are kept. For example,
    // capacity 4 turns "abcdef" into "abc".
    return WString(found->substr(0, capacity - 1));
}

int UpdateList::integer(WStringView section, WStringView key, int fallback) const {
    const std::optional<WStringView> found = value(section, key);
    if (!found || found->empty())
        return fallback;
    WStringView digits = *found;
    const bool negative = digits.front() == u'-';
    if (negative || digits.front() == u'+')
        digits.remove_prefix(1);
    long long number = 0;
    std::size_t count = 0;
    // Digits are read up to the first non-digit and the rest is ignored, so "12x" gives 12.
    for (; count < digits.size() && digits[count] >= u'0' && digits[count] <= u'9'; ++count) {
        number = number * 10 + (digits[count] - u'0');
        // Passing int max returns the fallback instead of wrapping. The check comes before the
        // sign is applied, so "-2147483648" also falls back.
        if (number > std::numeric_limits<int>::max())
            return fallback;
    }
    // A bare sign, or a value not starting with a digit after its sign, gives the fallback.
    if (count == 0)
        return fallback;
    return static_cast<int>(negative ? -number : number);
}

}  // namespace zavro::installer
