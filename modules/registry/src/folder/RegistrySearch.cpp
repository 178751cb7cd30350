/*
 * Walks the whole registry depth first in the folder's listing order, looking for the first key
 * name, value name or data that holds the search text. findSpot runs a Walk over one part of that
 * order: either everything after a start spot or everything before it. Walk::run goes through the
 * root keys; walkKey reads each key's values and sub-keys into case-insensitively sorted vectors
 * and recurses. On the way it pushes names onto one shared SearchSpot and pops them on return.
 * visit uses compareSpots to decide whether a spot belongs to the part, and every 256th spot asks
 * keepGoing whether to go on.
 */
#include "RegistrySearch.h"

#include <algorithm>

#include "ValueFields.h"
#include "platform/registry/Settings.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"
#include "registry/ValueText.h"

namespace zavro::registryfolders {

namespace {

// keepGoing is asked once per this many visited spots.
constexpr std::size_t kSpotsBetweenQuestions = 256;

bool isWordCharacter(char16_t c) noexcept {
    // Only ASCII letters and digits count, so an accented letter beside a hit is treated as a word
    // boundary.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

int compareRoots(registry::RootKey a, registry::RootKey b) noexcept {
    // Only the sign of the difference of enum values matters to compareSpots.
    return static_cast<int>(a) - static_cast<int>(b);
}

// The sub-key names of a key and its values, each sorted by name without regard to case.
std::vector<WString> sortedSubKeys(const registry::Key& key) {
    std::vector<WString> names;
    for (std::uint32_t i = 0;; ++i) {
        auto name = key.enumKey(i);
        if (!name)
            break;
        names.push_back(std::move(*name));
    }
    // Sorting with the same case-blind comparison compareSpots uses keeps the walk in search
    // order, so the before and after tests hold.
    std::sort(names.begin(), names.end(),
              [](const WString& a, const WString& b) { return text::compareNoCase(a, b) < 0; });
    return names;
}

std::vector<registry::NamedValue> sortedValues(const registry::Key& key) {
    std::vector<registry::NamedValue> values;
    for (std::uint32_t i = 0;; ++i) {
        auto value = key.enumValue(i);
        if (!value)
            break;
        values.push_back(std::move(*value));
    }
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
        return text::compareNoCase(a.name, b.name) < 0;
    });
    return values;
}

// Binary data as text: as UTF-16 characters (those below 32 read as blanks), or as bytes
// (those below 33 read as blanks).
WString dataAsCharacters(std::span<const std::byte> data) {
    WString text;
    // Pairs bytes little-endian: 0x41 0x00 gives u'A', and 0x0A 0x00 gives a blank. An odd last
    // byte is dropped.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto c = static_cast<char16_t>(std::to_integer<unsigned>(data[i]) |
                                             std::to_integer<unsigned>(data[i + 1]) << 8);
        text += c < 32 ? u' ' : c;
    }
    return text;
}

WString dataAsBytes(std::span<const std::byte> data) {
    WString text;
    for (const std::byte b : data) {
        const auto c = static_cast<char16_t>(std::to_integer<unsigned>(b));
        // Each byte is taken as a code point; space itself and everything below it read as a
        // blank.
        text += c < 33 ? u' ' : c;
    }
    return text;
}

class Walk {
public:
    Walk(const SearchSpot& start, SearchPart part, const SearchOptions& options,
         const std::function<bool()>& keepGoing)
        : m_start(start), m_part(part), m_options(options), m_keepGoing(keepGoing) {}

    std::optional<SearchSpot> run() {
        for (const registry::RootKey root : registry::kRootKeys) {
            // Each root starts as a spot with no key names and no value.
            SearchSpot spot{root, {}, std::nullopt};
            if (skipsSubtree(spot))
                continue;
            auto key = registry::openKey(root, {});
            // A root that cannot be opened is passed over. The first walkKey that returns true
            // ends the whole run.
            if (key && walkKey(*key, spot))
                break;
        }
        return std::move(m_found);
    }

private:
    // True when the walk ends here: a spot was found, the part is over, or it was stopped.
    bool walkKey(const registry::Key& key, SearchSpot& here) {
        // Values are read only when value names or data are searched.
        if (m_options.values || m_options.data) {
            for (registry::NamedValue& value : sortedValues(key)) {
                here.value = std::move(value.name);
                // visit runs first, so spots outside the part and a stop request are handled
                // before any match test. The value name stays in here so that found can copy it.
                const bool hit = visit(here) && matches(*here.value, value);
                if (hit || m_ended)
                    return found(here, hit);
            }
            // Cleared before the sub-keys, so here again denotes the key itself.
            here.value.reset();
        }
        for (WString& name : sortedSubKeys(key)) {
            // Pushed here and popped below, so here always names the current key. An early return
            // leaves the path in place; found has already copied it by then.
            here.keys.push_back(std::move(name));
            if (!skipsSubtree(here)) {
                // visit is still called when keys are not searched, so the counting and the end of
                // the Before part work the same way.
                const bool hit = visit(here) && m_options.keys &&
                                 textMatches(here.keys.back(), m_options);
                if (hit || m_ended)
                    return found(here, hit);
                auto sub = key.open(here.keys.back());
                if (sub && walkKey(*sub, here))
                    return true;
            }
            here.keys.pop_back();
        }
        return false;
    }

    // Whether a key's whole subtree lies before the start, so the part after it skips it.
    [[nodiscard]] bool skipsSubtree(const SearchSpot& key) const {
        // The Before part never skips, and a key at or after the start is never skipped. With the
        // start at HKCU\Software\A, key HKCU\Control differs at its first name and is skipped,
        // while HKCU\Software contains the start and is walked.
        if (m_part != SearchPart::After || compareSpots(key, m_start) >= 0)
            return false;
        // A key from an earlier root, or one deeper than the start yet ordered before it (HKCU\A\B
        // against HKCU\B), cannot hold the start.
        if (key.root != m_start.root || key.keys.size() > m_start.keys.size())
            return true;
        for (std::size_t i = 0; i < key.keys.size(); ++i) {
            if (!text::equalsNoCase(key.keys[i], m_start.keys[i]))
                return true;
        }
        return false;  // the start lies inside it
    }

    // Whether a spot is one the part looks at; the part before the start ends at the start.
    bool visit(const SearchSpot& spot) {
        // The counter grows on every visited spot. An empty keepGoing is never asked. A false
        // answer sets m_ended, so walkKey returns with no hit and m_found stays empty.
        if (++m_visited % kSpotsBetweenQuestions == 0 && m_keepGoing && !m_keepGoing()) {
            m_ended = true;
            return false;
        }
        const int order = compareSpots(spot, m_start);
        // The Before part ends at the first spot at or after the start, so the start itself is
        // excluded.
        if (m_part == SearchPart::Before && order >= 0) {
            m_ended = true;
            return false;
        }
        // The After part reports only spots strictly after the start. Earlier spots inside the
        // start's subtree are walked but not reported.
        return m_part == SearchPart::Before || order > 0;
    }

    bool matches(WStringView name, const registry::NamedValue& value) const {
        // Either the name or the data is enough; the name is tested first.
        return (m_options.values && textMatches(name, m_options)) ||
               (m_options.data && dataMatches(value.type, value.data, m_options));
    }

    // Always returns true, so the walk ends. The spot is kept only on a hit.
    bool found(const SearchSpot& spot, bool hit) {
        if (hit)
            m_found = spot;
        return true;
    }

    // These are held as references, so a Walk must not outlive findSpot's arguments.
    const SearchSpot& m_start;
    SearchPart m_part;
    const SearchOptions& m_options;
    const std::function<bool()>& m_keepGoing;
    std::optional<SearchSpot> m_found;
    std::size_t m_visited = 0;
    bool m_ended = false;
};

}  // namespace

// Orders by root, then by key names pairwise without case, then by depth (shorter first), then a
// key before its own values, and values by name. For example: HKCU\A comes before HKCU\A value
// "x", which comes before HKCU\A\B.
int compareSpots(const SearchSpot& a, const SearchSpot& b) noexcept {
    if (const int roots = compareRoots(a.root, b.root))
        return roots;
    const std::size_t common = std::min(a.keys.size(), b.keys.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (const int names = text::compareNoCase(a.keys[i], b.keys[i]))
            return names;
    }
    // A key and its values come before its sub-keys.
    if (a.keys.size() != b.keys.size())
        return a.keys.size() < b.keys.size() ? -1 : 1;
    if (a.value && b.value)
        return text::compareNoCase(*a.value, *b.value);
    // A key without a value gives 0 - 1 = -1, so it comes before its values.
    return static_cast<int>(a.value.has_value()) - static_cast<int>(b.value.has_value());
}

bool textMatches(WStringView within, const SearchOptions& options) {
    // An empty search text never matches.
    if (options.text.empty())
        return false;
    WString haystack(within);
    WString needle(options.text);
    if (!options.matchCase) {
        haystack = text::toUpper(haystack);
        needle = text::toUpper(needle);
    }
    // The search advances by one character, so overlapping occurrences are tried. With whole
    // words, "cat" in "concat cat" fails at 3 because 'N' precedes it, then matches at 7, where a
    // space precedes it and the end follows.
    for (std::size_t at = haystack.find(needle); at != WString::npos;
         at = haystack.find(needle, at + 1)) {
        if (!options.wholeWords)
            return true;
        const std::size_t end = at + needle.size();
        if ((at == 0 || !isWordCharacter(haystack[at - 1])) &&
            (end == haystack.size() || !isWordCharacter(haystack[end])))
            return true;
    }
    return false;
}

bool dataMatches(registry::ValueType type, std::span<const std::byte> data,
                 const SearchOptions& options) {
    namespace t = registry::type;
    switch (type) {
        case t::Sz:
        case t::ExpandSz:
        case t::Link:
            return textMatches(textOf(data), options);
        case t::MultiSz: {
            // The strings are joined with CRLF. Each piece, including the one after the last CRLF,
            // is tested on its own, so a match cannot span two strings.
            const WString lines = multiStringLines(data);
            std::size_t from = 0;
            for (std::size_t end; (end = lines.find(u"\r\n", from)) != WString::npos;
                 from = end + 2) {
                if (textMatches(WStringView(lines).substr(from, end - from), options))
                    return true;
            }
            return textMatches(WStringView(lines).substr(from), options);
        }
        case t::Dword: {
            const std::uint32_t value = dwordOf(data);
            // Tries the decimal form, then upper-case hex without a prefix: 255 gives "255", then
            // "FF". When case must match, a search for "ff" finds neither.
            return textMatches(text::format(u"%u", value), options) ||
                   textMatches(text::format(u"%X", value), options);
        }
        case t::None:
        case t::Binary:
        case t::ResourceList:
            // Binary data is tried read as UTF-16 first, then as single bytes.
            return textMatches(dataAsCharacters(data), options) ||
                   textMatches(dataAsBytes(data), options);
        default:
            return false;
    }
}

std::optional<SearchSpot> findSpot(const SearchSpot& start, SearchPart part,
                                   const SearchOptions& options,
                                   const std::function<bool()>& keepGoing) {
    // The Walk is temporary and lives only for this call.
    return Walk(start, part, options, keepGoing).run();
}

}  // namespace zavro::registryfolders
