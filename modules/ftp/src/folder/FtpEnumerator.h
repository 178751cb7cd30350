#pragma once

#include <cstdint>
#include <vector>

#include "FtpItem.h"
#include "core/ItemEnumerator.h"

// A listing of the module: the stored locations of the root, or the entries of a remote folder
// as its site last listed them (folders first, then files, ".." ahead of all).
namespace zavro::ftpsites {

class FtpEnumerator final : public core::ItemEnumerator {
public:
    // The root's listing.
    FtpEnumerator(Pidl* folder, std::uint32_t flags, std::vector<WString> locations);
    // A remote folder's listing (nothing for a location that is not connected).
    FtpEnumerator(Pidl* folder, std::uint32_t flags, ftp::FtpEntryList entries, void* filter,
                  void* filterData);

    int Reset() noexcept override;
    int Release() noexcept override;

private:
    FtpItem* nextItem() override;
    void order();

    Pidl* m_folder;
    std::uint32_t m_flags;
    bool m_root;
    std::vector<WString> m_locations;
    ftp::FtpEntryList m_entries;
    std::vector<std::size_t> m_order;  // entries in listing order: folders, then files
    void* m_filter;
    void* m_filterData;
    bool m_parentDue = false;
    std::size_t m_next = 0;
};

}  // namespace zavro::ftpsites
