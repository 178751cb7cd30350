#pragma once

#include <cstddef>
#include <map>

// A set of item indexes kept as disjoint ranges, so that "items 10 to 900,000 are selected" costs
// one entry whatever the item count (owner-data lists of millions of rows).
namespace zavro::ui::detail {

class IndexRanges {
public:
    [[nodiscard]] bool contains(int index) const noexcept;
    // Adds or removes [first, last].
    void set(int first, int last, bool on);
    void clear() noexcept { m_ranges.clear(); }
    [[nodiscard]] bool empty() const noexcept { return m_ranges.empty(); }
    [[nodiscard]] long long count() const noexcept;
    // The first index above `after` in the set, or -1.
    [[nodiscard]] int next(int after) const noexcept;
    // The last index below `before` in the set, or -1.
    [[nodiscard]] int previous(int before) const noexcept;
    // Makes room for an item inserted at index (the indexes from there move up by one).
    void insertAt(int index);
    // Forgets the item at index (those above move down by one).
    void eraseAt(int index);
    // Forgets every index from `count` on.
    void truncate(int count);
    [[nodiscard]] std::size_t rangeCount() const noexcept { return m_ranges.size(); }

private:
    std::map<int, int> m_ranges;  // first -> last, disjoint and not touching
};

}  // namespace zavro::ui::detail
