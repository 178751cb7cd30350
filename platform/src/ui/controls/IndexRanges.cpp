/*
 * Keeps a set of int indexes as a sorted map from each range's first index to its last, with the
 * ranges disjoint and never adjacent. Lookups call upper_bound and step back one entry to find the
 * only range that could hold a value. set merges ranges when adding and cuts them when removing.
 * insertAt and eraseAt rebuild the whole map with shifted bounds, and truncate is a removal
 * through set.
 */
#include "IndexRanges.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace zavro::ui::detail {

bool IndexRanges::contains(int index) const noexcept {
    // The range before the first one starting above index is the only range that can hold it.
    auto it = m_ranges.upper_bound(index);
    if (it == m_ranges.begin())
        return false;
    --it;
    return index <= it->second;
}

void IndexRanges::set(int first, int last, bool on) {
    if (first > last)
        return;
    // Cut every range that meets [first, last] (or touches it, when adding) down to what lies
    // outside, then add the whole span as one range.
    const int lo = on && first > INT_MIN ? first - 1 : first;
    const int hi = on && last < INT_MAX ? last + 1 : last;
    auto it = m_ranges.upper_bound(lo);
    // Step back to a range that starts below lo but still reaches it.
    if (it != m_ranges.begin() && std::prev(it)->second >= lo)
        --it;
    int newFirst = first;
    int newLast = last;
    while (it != m_ranges.end() && it->first <= hi) {
        const auto [a, b] = *it;
        it = m_ranges.erase(it);
        if (on) {
            newFirst = std::min(newFirst, a);
            newLast = std::max(newLast, b);
            continue;
        }
        if (a < first)
            m_ranges.emplace(a, first - 1);
        // Ranges are disjoint, so no later range can start at or below b; the loop can stop.
        if (b > last) {
            m_ranges.emplace(last + 1, b);
            break;
        }
    }
    if (on)
        m_ranges.emplace(newFirst, newLast);
}

// The sum is a long long because one range from INT_MIN to INT_MAX alone holds 2^32 indexes.
long long IndexRanges::count() const noexcept {
    long long n = 0;
    for (const auto& [a, b] : m_ranges)
        n += static_cast<long long>(b) - a + 1;
    return n;
}

int IndexRanges::next(int after) const noexcept {
    const int from = after + 1;
    auto it = m_ranges.upper_bound(from);
    // When from lies inside a range it is the answer; otherwise the answer is the start of the
    // next range.
    if (it != m_ranges.begin() && std::prev(it)->second >= from)
        return from;
    return it == m_ranges.end() ? -1 : it->first;
}

int IndexRanges::previous(int before) const noexcept {
    const int from = before - 1;
    auto it = m_ranges.upper_bound(from);
    if (it == m_ranges.begin())
        return -1;
    --it;
    // The nearest range starting at or below from may end above it, so its last index is capped at
    // from.
    return std::min(it->second, from);
}

// For example, {3-7} with insertAt(5) becomes {3-4, 6-8}: ranges at or above index move up, and a
// range spanning index is split around the new, unset item.
void IndexRanges::insertAt(int index) {
    std::map<int, int> moved;
    for (const auto& [a, b] : m_ranges) {
        if (b < index)
            moved.emplace(a, b);
        else if (a >= index)
            moved.emplace(a + 1, b + 1);
        else {
            // The new item splits the range; it is not in the set itself.
            moved.emplace(a, index - 1);
            moved.emplace(index + 1, b + 1);
        }
    }
    m_ranges = std::move(moved);
}

void IndexRanges::eraseAt(int index) {
    set(index, index, false);
    std::map<int, int> moved;
    for (const auto& [a, b] : m_ranges) {
        const int first = a > index ? a - 1 : a;
        const int last = b > index ? b - 1 : b;
        // Ranges on both sides of the removed item now touch: join them.
        if (!moved.empty() && std::prev(moved.end())->second + 1 == first)
            std::prev(moved.end())->second = last;
        else
            moved.emplace(first, last);
    }
    m_ranges = std::move(moved);
}

void IndexRanges::truncate(int count) {
    set(count, INT_MAX, false);
}

}  // namespace zavro::ui::detail
