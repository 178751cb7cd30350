/*
 * FtpLocation holds a site's saved settings, and FtpSite adds its live connection and cached data.
 * FtpSiteList, reached through the ftpSites() function-local static, owns sites through
 * unique_ptr, so their addresses stay valid while others are added or removed.
 */
#include "ftp/FtpSite.h"

#include <algorithm>

#include "platform/text/Utf.h"
#include "support/SpecialFolders.h"

namespace zavro::ftp {

FtpLocation FtpLocation::named(WString name) {
    FtpLocation location;
    location.name = std::move(name);
    // Falls back to "\\" when the Personal folder cannot be found.
    location.localDir = support::getSpecialFolderPath(support::folder::Personal).value_or(u"\\");
    return location;
}

FtpSite::FtpSite(WString siteName) : FtpLocation(named(std::move(siteName))) {}

ConnectSettings FtpSite::connectSettings() const {
    ConnectSettings settings;
    settings.host = text::toUtf8(host);
    settings.port = port;
    settings.passive = passive;
    // Anonymous sites send the fixed anonymous user and password instead of the stored ones.
    settings.user = anonymous ? WString(kAnonymousUser) : user;
    settings.password = anonymous ? WString(kAnonymousPassword) : password;
    return settings;
}

void FtpSite::disconnect() {
    connection.disconnect();
    dropCache();
}

FtpSite& FtpSiteList::findOrCreate(WStringView name) {
    if (FtpSite* site = find(name))
        return *site;
    m_sites.push_back(std::make_unique<FtpSite>(WString(name)));
    return *m_sites.back();
}

FtpSite* FtpSiteList::find(WStringView name) noexcept {
    // The last one made first, as names are looked up.
    const auto found = std::find_if(m_sites.rbegin(), m_sites.rend(),
                                    [&](const auto& site) { return site->name == name; });
    return found == m_sites.rend() ? nullptr : found->get();
}

// Matches by address, not name. A site not in the list is ignored, and a found one is disconnected
// before it is destroyed.
void FtpSiteList::remove(const FtpSite& site) {
    const auto found = std::find_if(m_sites.begin(), m_sites.end(),
                                    [&](const auto& held) { return held.get() == &site; });
    if (found == m_sites.end())
        return;
    (*found)->disconnect();
    m_sites.erase(found);
}

void FtpSiteList::clear() {
    for (const auto& site : m_sites)
        site->disconnect();
    m_sites.clear();
}

FtpSiteList& ftpSites() {
    static FtpSiteList sites;
    return sites;
}

}  // namespace zavro::ftp
