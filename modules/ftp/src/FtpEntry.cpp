/*
 * Finds an entry in a list by exact name, and rejects names that are empty, dot names or contain a
 * slash or backslash.
 */
#include "ftp/FtpEntry.h"

namespace zavro::ftp {

const FtpEntry* findEntry(const FtpEntryList& list, WStringView name) noexcept {
    // Scans backward, so the last of several same-named entries wins.
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        if (entry->name == name)
            return &*entry;
    }
    return nullptr;
}

bool isSafeEntryName(WStringView name) noexcept {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"/\\") == WStringView::npos;
}

}  // namespace zavro::ftp
