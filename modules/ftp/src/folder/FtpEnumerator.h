#pragma once

#include <cstdint>
#include <vector>

#include "FtpItem.h"
#include "core/ShellFolder.h"

// A listing of the module: the stored locations of the root, or the entries of a remote folder
// as its site last listed them (folders first, then files, ".." ahead of all).
namespace zavro::ftpsites {

class FtpEnumerator final : public ZShellEnum {
public:
    // The root's listing.
    FtpEnumerator(Pidl* folder, std::uint32_t flags, std::vector<WString> locations);
    // A remote folder's listing (nothing for a location that is not connected).
    FtpEnumerator(Pidl* folder, std::uint32_t flags, ftp::FtpEntryList entries, void* filter,
                  void* filterData);

    int Reset() noexcept override;
    int Next(std::uint32_t count, Pidl** item, std::uint32_t* fetched) noexcept override;
    int Skip(std::uint32_t count) noexcept override;
    int Release() noexcept override;

private:
    FtpItem* nextItem();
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
