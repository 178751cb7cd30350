/*
 * Lists either the root, one location item per stored location name, or one remote folder, one
 * item per entry its site returned. The remote constructor fixes the order of entries once and
 * then resets; each call of nextItem yields the next item or null at the end. A pending ".." item
 * comes before every entry, and the caller's filter can skip entries or end the listing. Release
 * destroys the object, so nothing may use it afterwards.
 */
#include "FtpEnumerator.h"

#include <memory>

#include "core/ShellMalloc.h"
#include "ftp/FtpLocationStore.h"
#include "platform/fs/FileFinder.h"

namespace zavro::ftpsites {

namespace {

namespace en = shell::enumerate;

// The caller's filter, as the file system's listings call it: -1 ends the listing, 0 skips the
// entry.
using Filter = int(const char16_t* folderPath, const fs::FindData* found, void* data);

}  // namespace

FtpEnumerator::FtpEnumerator(Pidl* folder, std::uint32_t flags, std::vector<WString> locations)
    : m_folder(folder),
      m_flags(flags),
      m_root(true),
      m_locations(std::move(locations)),
      m_filter(nullptr),
      m_filterData(nullptr) {}

FtpEnumerator::FtpEnumerator(Pidl* folder, std::uint32_t flags, ftp::FtpEntryList entries,
                             void* filter, void* filterData)
    : m_folder(folder),
      m_flags(flags),
      m_root(false),
      m_entries(std::move(entries)),
      m_filter((flags & en::Callback) ? filter : nullptr),
      m_filterData(filterData) {
    order();
    Reset();
}

// Builds indexes, not copies: with Folders and Files set and entries [a.txt, src/, lib/], m_order
// becomes [1, 2, 0]. With neither flag set, nothing is listed.
void FtpEnumerator::order() {
    if (m_flags & en::Folders) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].isDirectory())
                m_order.push_back(i);
        }
    }
    if (m_flags & en::Files) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (!m_entries[i].isDirectory())
                m_order.push_back(i);
        }
    }
}

int FtpEnumerator::Reset() noexcept {
    m_next = 0;
    // The ".." item is due only in a remote folder, only when files are asked for and only for
    // relative items.
    m_parentDue = !m_root && (m_flags & en::ParentItem) && (m_flags & en::Files) &&
                  !(m_flags & en::FullPaths);
    return 0;
}

FtpItem* FtpEnumerator::nextItem() {
    if (m_root) {
        // The root lists locations only when folders are asked for.
        if (!(m_flags & en::Folders) || m_next >= m_locations.size())
            return nullptr;
        // The index moves on before the site is loaded, so a later call continues with the next
        // name.
        const WString& name = m_locations[m_next++];
        const ftp::FtpSite* site = ftp::loadStoredSite(name);
        // A location that cannot be read ends the listing.
        if (!site)
            return nullptr;
        return makeLocationItem(name, site->connected(), m_folder);
    }
    if (m_parentDue) {
        m_parentDue = false;
        return makeParentItem(m_folder);
    }
    while (m_next < m_order.size()) {
        const ftp::FtpEntry& entry = m_entries[m_order[m_next++]];
        if (m_filter) {
            const fs::FindData found{entry.attributes,    entry.creationTime, entry.lastAccessTime,
                                     entry.lastWriteTime, entry.size,         entry.name};
            // The filter receives the enumerated folder's display path, not a remote path.
            const WString folder = fullPathOf(asFtp(*m_folder));
            const int verdict =
                reinterpret_cast<Filter*>(m_filter)(folder.c_str(), &found, m_filterData);
            if (verdict < 0) {
                // Jumping to the end keeps later calls returning null as well.
                m_next = m_order.size();
                return nullptr;
            }
            if (verdict == 0)
                continue;
        }
        FtpItem* item = makeEntryItem(entry, m_folder);
        if (item && (m_flags & en::FullPaths)) {
            // The relative item is only the source of the full-path copy; it is freed with the
            // shell allocator that made it.
            FtpItem* full = makeFullPathItem(*item);
            core::shellMalloc().Free(item);
            item = full;
        }
        return item;
    }
    return nullptr;
}

int FtpEnumerator::Release() noexcept {
    std::unique_ptr<FtpEnumerator> self(this);
    return 0;
}

}  // namespace zavro::ftpsites
