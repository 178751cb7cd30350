#include "ZipEntryList.h"

namespace zavro::zip {

void ZipEntryList::clear() noexcept {
    m_names.clear();
    m_names.shrink_to_fit();
    m_entries.clear();
    m_entries.shrink_to_fit();
}

void ZipEntryList::add(WStringView name, const EntryFacts& facts) {
    m_entries.push_back({static_cast<std::uint32_t>(m_names.size()),
                         static_cast<std::uint32_t>(name.size()), facts});
    m_names.append(name);
    m_names.push_back(u'\0');
}

}  // namespace zavro::zip
