#include "ZipEntryList.h"

#include <algorithm>
#include <new>

#include "platform/sys/FreeMemory.h"

namespace zavro::zip {

namespace {

// Makes room for `extra` more elements, doubling; when that fails the shell is asked once to
// free the memory of the new size and the growth is tried again.
template <class Buffer>
bool makeRoom(Buffer& buffer, std::size_t extra) noexcept {
    const std::size_t needed = buffer.size() + extra;
    if (needed <= buffer.capacity())
        return true;
    const std::size_t capacity = std::max(needed, buffer.capacity() * 2);
    try {
        buffer.reserve(capacity);
        return true;
    } catch (const std::bad_alloc&) {
    }
    if (!sys::requestFreeMemory(capacity * sizeof(typename Buffer::value_type)))
        return false;
    try {
        buffer.reserve(capacity);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

void ZipEntryList::clear() noexcept {
    m_names.clear();
    m_names.shrink_to_fit();
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_dropped = false;
}

void ZipEntryList::add(WStringView name, const EntryFacts& facts) noexcept {
    if (m_dropped)
        return;
    if (!makeRoom(m_entries, 1) || !makeRoom(m_names, name.size() + 1)) {
        clear();
        m_dropped = true;
        return;
    }
    m_entries.push_back({static_cast<std::uint32_t>(m_names.size()),
                         static_cast<std::uint32_t>(name.size()), facts});
    m_names.append(name);
    m_names.push_back(u'\0');
}

}  // namespace zavro::zip
