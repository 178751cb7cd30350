#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ftp/FtpEntry.h"
#include "platform/sys/Time.h"

// Turns the text a server sends for LIST into entries. Three line formats: the Unix long
// listing, the MS-DOS format of "Windows_NT" servers (which may mix in Unix lines) and the
// short format of "pSOSytem" servers. The system name is the first word of the SYST reply.
namespace zavro::ftp {

// The entry of one listing line (without its line end), or nothing for lines that list no
// usable item: headers, links, sockets, "." and "..", malformed lines. `now` is the local time
// that dates without a year are placed near.
[[nodiscard]] std::optional<FtpEntry> parseListingLine(std::string_view systemName,
                                                       std::string_view line,
                                                       const sys::SystemTime& now);

// Splits the listing into lines as its bytes arrive and collects the entries.
class ListingParser {
public:
    ListingParser(std::string systemName, const sys::SystemTime& now);

    void feed(std::string_view bytes);
    // A last line without a line end is incomplete and not listed.
    [[nodiscard]] FtpEntryList& entries() noexcept { return m_entries; }

private:
    std::string m_systemName;
    sys::SystemTime m_now;
    std::string m_pending;
    FtpEntryList m_entries;
};

}  // namespace zavro::ftp
