#pragma once

#include <span>
#include <vector>

#include "platform/base/WString.h"

// What the Find dialog offers again: the name filters (stored as "FileSearches" below the
// settings key) and the texts searched for (kept while the program runs).
namespace zavro::explorer {

inline constexpr std::size_t kHistoryLength = 10;

// The stored filters, newest first; the starting list when none are stored.
[[nodiscard]] std::vector<WString> loadFilterHistory(WStringView settingsKey);
void saveFilterHistory(WStringView settingsKey, std::span<const WString> history);
// A filter searched for moves to the top; the list keeps its 10 newest.
void rememberFilter(std::vector<WString>& history, WStringView filter);

// Texts of up to 31 characters, newest first. A text is added in front unless it is the newest
// entry again (compared without regard to case); older entries equal to it go.
class TextHistory {
public:
    static constexpr std::size_t kMaxText = 31;

    void remember(WStringView text);
    [[nodiscard]] const std::vector<WString>& entries() const noexcept { return m_entries; }

    // The program's one history.
    [[nodiscard]] static TextHistory& process() noexcept;

private:
    std::vector<WString> m_entries;
};

}  // namespace zavro::explorer
