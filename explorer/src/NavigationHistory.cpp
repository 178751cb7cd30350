/*
 * Keeps visited folders with a position that counts the entries up to the current one. add trims
 * the entries past that position, appends the new one and keeps only the newest kMaxEntries.
 * goBack and goForward try entries through openAt, which sets m_navigating while the opener runs,
 * so any add the opener causes is ignored.
 */
#include "NavigationHistory.h"

#include <utility>

namespace zavro::explorer {

void NavigationHistory::add(Entry entry) {
    if (m_navigating || entry.path.empty())
        return;
    // Only the current entry, at m_position - 1, is checked for a repeat; an equal entry further
    // back is added again.
    if (m_position > 0 && m_entries[m_position - 1] == entry)
        return;
    m_entries.resize(m_position);
    m_entries.push_back(std::move(entry));
    if (m_entries.size() > kMaxEntries)
        m_entries.erase(m_entries.begin(),
                        m_entries.begin() + static_cast<std::ptrdiff_t>(m_entries.size() - kMaxEntries));
    m_position = m_entries.size();
}

bool NavigationHistory::openAt(std::size_t index, const Opener& open) {
    m_navigating = true;
    // A copy: the opener may add to or change the history through the window.
    const Entry entry = m_entries[index];
    const bool opened = open(entry);
    m_navigating = false;
    return opened;
}

bool NavigationHistory::goBack(const Opener& open) {
    // The current entry is at position - 1, so Back tries from position - 2 downward. For example,
    // at position 3 it tries index 1 and then index 0, and the new position becomes 2 or 1.
    for (std::size_t position = m_position; position >= 2; --position) {
        if (openAt(position - 2, open)) {
            m_position = position - 1;
            return true;
        }
    }
    return false;
}

bool NavigationHistory::goForward(const Opener& open) {
    for (std::size_t position = m_position; position < m_entries.size(); ++position) {
        if (openAt(position, open)) {
            m_position = position + 1;
            return true;
        }
    }
    return false;
}

}  // namespace zavro::explorer
