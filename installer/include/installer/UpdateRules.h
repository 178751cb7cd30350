#pragma once

#include <optional>
#include <vector>

#include "platform/base/WString.h"

// The small rules around the update list's values: addresses, lists, install names and the
// version-detection entry.
namespace zavro::installer {

// An address of the list taken as it stands when it names its scheme ("http://" or "https://",
// without regard to case), else appended to the server's base address.
[[nodiscard]] WString resolveAddress(WStringView base, WStringView address);

// The names of a comma-separated list, blanks and tabs before each skipped; empty names dropped.
[[nodiscard]] std::vector<WString> splitList(WStringView list);

// Whether a name from the server may become a file name and a registry key name: not empty, and
// free of '\\', '/', "..", ':' and control characters.
[[nodiscard]] bool isSafeInstallName(WStringView name) noexcept;

// "path,day.month.year": a file whose last-write time tells whether the offered version is there.
struct DetectRule {
    WString path;
    int day = 0;
    int month = 0;
    int year = 0;
};

// The rule of a "DetectVersion" value; nothing when it lacks the comma, the date is not exactly
// three numbers of a real day, or the path climbs out of its folder through "..".
[[nodiscard]] std::optional<DetectRule> parseDetectRule(WStringView value);

// Versions are integers of the version number × 100, shown with two decimals ("1.25").
[[nodiscard]] WString versionText(int version);

}  // namespace zavro::installer
