#pragma once

#include <cstdint>
#include <functional>

#include "find/FindCriteria.h"
#include "ftp/FtpSite.h"

// The search of FTP folders: its settings under "Software\ZAVRO\FTP\FindFile" and the walk of a
// remote folder tree, the files of a folder before its sub-folders.
namespace zavro::ftpsites {

struct SearchSettings {
    bool subfolders = true;
    WString startFolder;  // "Location\folder", as the list shows paths
    WString filter = u"*.*";
    sys::FileTime dateFrom;
    sys::FileTime dateTo;
    // The "not older than" and size tests are on while their amounts are positive; a negative
    // amount keeps the number of a test that is off.
    std::int32_t olderThan = 0;
    std::uint32_t timeUnit = 2;  // minutes, hours, days, weeks, months, years
    std::int32_t fileSize = 0;
    std::uint32_t sizeUnit = 1;    // bytes, kB, MB
    std::int32_t sizeOperand = 0;  // -1 "<", 0 "=", 1 ">"

    [[nodiscard]] static SearchSettings load();
    void save() const;
    // The tests of these settings at `now`.
    [[nodiscard]] find::FindCriteria criteria(sys::FileTime now) const;
};

struct RemoteSearchCallbacks {
    // A file that passed: its name and the folder it is in (as the list shows paths).
    std::function<void(const WString& name, const WString& folder)> hit;
    std::function<void(const WString& folder)> entering;
    // Asked between folders; true stops the search.
    std::function<bool()> stopped;
};

// Searches a remote folder (and, with `subfolders`, the folders below it) through the site's
// connection; the number of hits. Names that would leave their folder are never walked into.
std::uint64_t searchRemote(ftp::FtpSite& site, const WString& remoteFolder,
                           const WString& shownFolder, const find::FindCriteria& criteria,
                           bool subfolders, const RemoteSearchCallbacks& callbacks);

}  // namespace zavro::ftpsites
