#pragma once

#include "platform/base/WString.h"

// Unicode case mapping for UTF-16 code units (the Basic Multilingual Plane, one-to-one mappings).
// Case-insensitive comparison maps both sides to upper case, so that it orders names the way the
// platform's registry and file system do ("_" sorts after letters).
namespace zavro::text {

[[nodiscard]] char16_t toUpper(char16_t c) noexcept;
[[nodiscard]] char16_t toLower(char16_t c) noexcept;
[[nodiscard]] WString toUpper(WStringView text);
[[nodiscard]] WString toLower(WStringView text);

// <0, 0 or >0 as a sorts before, with or after b without regard to case.
[[nodiscard]] int compareNoCase(WStringView a, WStringView b) noexcept;
[[nodiscard]] bool equalsNoCase(WStringView a, WStringView b) noexcept;
[[nodiscard]] bool startsWithNoCase(WStringView text, WStringView prefix) noexcept;
[[nodiscard]] bool endsWithNoCase(WStringView text, WStringView suffix) noexcept;

// Ordering object for maps and sorts keyed without regard to case.
struct LessNoCase {
    using is_transparent = void;
    bool operator()(WStringView a, WStringView b) const noexcept { return compareNoCase(a, b) < 0; }
};

}  // namespace zavro::text
