#pragma once

#include <cstdint>
#include <vector>

#include "ZipItem.h"
#include "platform/base/WString.h"

// The cached listing of one archive: every entry name ("\" separators, folders ending in "\")
// in one buffer, in the archive's order, with what the listing said about each entry.
namespace zavro::zip {

class ZipEntryList {
public:
    void clear() noexcept;
    // Adds an entry; when the memory for it cannot be had, even after the shell was asked to
    // free some, the list is dropped and stays empty until cleared.
    void add(WStringView name, const EntryFacts& facts) noexcept;
    // Whether the list was dropped for want of memory.
    [[nodiscard]] bool dropped() const noexcept { return m_dropped; }

    [[nodiscard]] std::size_t size() const noexcept { return m_entries.size(); }
    [[nodiscard]] WStringView name(std::size_t index) const noexcept {
        const Entry& entry = m_entries[index];
        return WStringView(m_names).substr(entry.offset, entry.length);
    }
    [[nodiscard]] const EntryFacts& facts(std::size_t index) const noexcept {
        return m_entries[index].facts;
    }

private:
    struct Entry {
        std::uint32_t offset;
        std::uint32_t length;
        EntryFacts facts;
    };
    WString m_names;
    std::vector<Entry> m_entries;
    bool m_dropped = false;
};

}  // namespace zavro::zip
