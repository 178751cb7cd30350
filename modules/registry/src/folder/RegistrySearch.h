#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/WString.h"
#include "platform/registry/ValueTypes.h"

// Searching the registry for key names, value names and data, in the order the folder lists
// them: in each key its values by name, then its sub-keys by name, each sub-key followed by
// what it holds; the root keys in their own order. Names compare without regard to case.
namespace zavro::registryfolders {

struct SearchOptions {
    WString text;
    bool keys = true;
    bool values = true;
    bool data = true;
    bool wholeWords = false;
    bool matchCase = false;
};

// A place in the search order: a key (a root key and the key names below it), or a value of it.
struct SearchSpot {
    registry::RootKey root = registry::RootKey::ClassesRoot;
    std::vector<WString> keys;
    std::optional<WString> value;

    friend bool operator==(const SearchSpot&, const SearchSpot&) = default;
};

// Negative, zero or positive as `a` comes before, at or after `b` in the search order.
[[nodiscard]] int compareSpots(const SearchSpot& a, const SearchSpot& b) noexcept;

// Whether the text occurs in `within`: in upper case unless the case must match, and only
// between characters that are not ASCII letters or digits when whole words are asked for.
[[nodiscard]] bool textMatches(WStringView within, const SearchOptions& options);

// Whether a value's data holds the text: strings as they are, each string of a multi-string,
// a DWORD as its decimal and then its hex digits, binary data read as UTF-16 and then as bytes.
// Other types never match.
[[nodiscard]] bool dataMatches(registry::ValueType type, std::span<const std::byte> data,
                               const SearchOptions& options);

enum class SearchPart {
    After,   // from just after the start to the end of the registry
    Before,  // from the beginning of the registry up to the start
};

// The first spot of a part that matches; nothing when there is none or `keepGoing` answered
// false (asked now and then, so a window can offer to stop).
[[nodiscard]] std::optional<SearchSpot> findSpot(const SearchSpot& start, SearchPart part,
                                                 const SearchOptions& options,
                                                 const std::function<bool()>& keepGoing);

}  // namespace zavro::registryfolders
