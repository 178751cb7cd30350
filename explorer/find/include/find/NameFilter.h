#pragma once

#include <vector>

#include "platform/base/WString.h"

namespace zavro::find {

// Name patterns separated by ";" (runs of ";" count as one): a part with "*" or "?" is a pattern
// as it stands, any other part matches names that contain it. "*" or "*.*" alone tests nothing.
class NameFilter {
public:
    NameFilter() = default;
    [[nodiscard]] static NameFilter parse(WStringView text);

    [[nodiscard]] bool matches(WStringView name) const noexcept;
    [[nodiscard]] bool testsNothing() const noexcept { return m_patterns.empty(); }
    [[nodiscard]] const std::vector<WString>& patterns() const noexcept { return m_patterns; }

private:
    std::vector<WString> m_patterns;  // lower case
};

}  // namespace zavro::find
