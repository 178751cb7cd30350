#pragma once

#include <cstdint>
#include <memory>

#include "ftp/FtpEntry.h"
#include "ftp/FtpTransferConnection.h"
#include "platform/base/WString.h"

// A stored FTP location with its live connection and the listing last read from it.
namespace zavro::ftp {

// A location's settings, as the location dialog and the store have them.
struct FtpLocation {
    WString name;
    WString host;
    WString user;
    WString password;  // plain, in memory only
    WString remoteDir = u"/";
    WString localDir;  // default: the user's documents folder
    bool anonymous = false;
    bool passive = false;
    std::uint16_t port = 21;

    // A new location of that name with the default settings.
    [[nodiscard]] static FtpLocation named(WString name);
};

class FtpSite : public FtpLocation {
public:
    explicit FtpSite(WString name);
    FtpSite(const FtpSite&) = delete;
    FtpSite& operator=(const FtpSite&) = delete;

    FtpTransferConnection connection;

    // The listing of one remote folder, kept while it is valid for that path.
    FtpEntryList cache;
    WString cachePath;
    bool cacheValid = false;

    // The last module error (27501-27509) or reply code of the connection.
    int lastError = 0;

    [[nodiscard]] bool connected() const noexcept { return connection.isLoggedIn(); }
    // What the connection logs in with: anonymous locations send the anonymous name and address.
    [[nodiscard]] ConnectSettings connectSettings() const;
    // Disconnects and forgets the cached listing.
    void disconnect();
    void dropCache() noexcept { cacheValid = false; }
};

// The sites of the process, one per location name, kept until the module unloads.
class FtpSiteList {
public:
    // The site of that exact name, made (with default settings) when there is none.
    FtpSite& findOrCreate(WStringView name);
    [[nodiscard]] FtpSite* find(WStringView name) noexcept;
    // Disconnects and frees the site.
    void remove(const FtpSite& site);
    void clear();

private:
    std::vector<std::unique_ptr<FtpSite>> m_sites;
};

[[nodiscard]] FtpSiteList& ftpSites();

// The user name anonymous locations log in with.
inline constexpr WStringView kAnonymousUser = u"anonymous";

}  // namespace zavro::ftp
