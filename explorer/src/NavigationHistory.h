#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/WString.h"

// The folders the window showed, for Back and Forward: whole paths (never cut), at most 64, the
// oldest dropped first. Opening an entry from here does not add it again.
namespace zavro::explorer {

class NavigationHistory {
public:
    static constexpr std::size_t kMaxEntries = 64;

    struct Entry {
        WString path;
        std::uint16_t kind = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // Opens an entry; false when its folder cannot be opened (the entry is then skipped).
    using Opener = std::function<bool(const Entry&)>;

    // A folder just opened: later entries go, then it is appended. Ignored while Back or
    // Forward opens an entry, and when it is the current entry already.
    void add(Entry entry);

    [[nodiscard]] bool canGoBack() const noexcept { return m_position >= 2; }
    [[nodiscard]] bool canGoForward() const noexcept { return m_position < m_entries.size(); }

    // Opens the nearest earlier (later) entry that opens; when none does, the position stays.
    bool goBack(const Opener& open);
    bool goForward(const Opener& open);

    [[nodiscard]] const std::vector<Entry>& entries() const noexcept { return m_entries; }
    // How many entries lie up to the current one.
    [[nodiscard]] std::size_t position() const noexcept { return m_position; }

private:
    bool openAt(std::size_t index, const Opener& open);

    std::vector<Entry> m_entries;
    std::size_t m_position = 0;
    bool m_navigating = false;
};

}  // namespace zavro::explorer
