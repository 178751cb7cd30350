/*
 * Keeps the Find dialog's histories. Name filters are loaded from and saved to the numbered values
 * "0" to "9" below FileSearches in the settings key. Both the filter list and the process-wide
 * text history keep the newest entry first and hold at most kHistoryLength entries.
 */
#include "FindHistory.h"

#include <algorithm>
#include <string>

#include "SettingsRecord.h"
#include "platform/text/Case.h"

namespace zavro::explorer {

namespace {

constexpr WStringView kFileSearches = u"FileSearches";

// Offered, in this order, when no filter is stored.
constexpr WStringView kStartingFilters[] = {
    u"*.*",
    u"*.exe",
    u"*.zip",
    u"*.psw;*.doc;*.dot;*.pwi;*.pxt;*.xls;*.xlt",
    u"*.jpg;*.gif;*.png;*.bmp;*.2bp",
    u"*.mp3",
};

// Value names are the decimal index, so index 3 gives "3".
WString valueName(std::size_t index) {
    const std::string digits = std::to_string(index);
    return WString(digits.begin(), digits.end());
}

}  // namespace

std::vector<WString> loadFilterHistory(WStringView settingsKey) {
    std::vector<WString> history;
    if (const auto key = openSettings(settingsKey, kFileSearches)) {
        for (std::size_t index = 0; index < kHistoryLength; ++index) {
            // Missing and empty values are skipped, so the entries after them close up the gap.
            if (auto filter = registry::readString(*key, valueName(index));
                filter && !filter->empty())
                history.push_back(std::move(*filter));
        }
    }
    if (history.empty())
        history.assign(std::begin(kStartingFilters), std::end(kStartingFilters));
    return history;
}

void saveFilterHistory(WStringView settingsKey, std::span<const WString> history) {
    const auto key = createSettings(settingsKey, kFileSearches);
    if (!key)
        return;
    for (std::size_t index = 0; index < kHistoryLength; ++index) {
        // Values past the end of the list are deleted, so a shorter list leaves no stale entries
        // behind.
        if (index < history.size())
            (void)registry::writeString(*key, valueName(index), history[index]);
        else
            (void)key->deleteValue(valueName(index));
    }
}

void rememberFilter(std::vector<WString>& history, WStringView filter) {
    // This removes only exact, case-sensitive matches, then puts the filter in front.
    std::erase(history, filter);
    history.insert(history.begin(), WString(filter));
    if (history.size() > kHistoryLength)
        history.resize(kHistoryLength);
}

void TextHistory::remember(WStringView text) {
    // A text longer than 31 characters is cut before it is compared and stored.
    text = text.substr(0, kMaxText);
    if (text.empty() || (!m_entries.empty() && text::equalsNoCase(m_entries.front(), text)))
        return;
    // This erase matches exactly, so an entry that differs only in case from an older one leaves
    // that older one in place.
    std::erase(m_entries, text);
    m_entries.insert(m_entries.begin(), WString(text));
    if (m_entries.size() > kHistoryLength)
        m_entries.resize(kHistoryLength);
}

TextHistory& TextHistory::process() noexcept {
    // Created on first use and shared by every caller for as long as the program runs.
    static TextHistory history;
    return history;
}

}  // namespace zavro::explorer
