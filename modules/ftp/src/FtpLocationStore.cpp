/*
 * Keeps FTP locations in the registry under a LocalMachine key, one subkey per name holding host,
 * user, password, folders, flags and port, and mirrors them into the shared ftpSites() list.
 * storeLocation validates and writes the registry before it updates the list. Passwords use the
 * cipher when it works, else a 128-byte little-endian UTF-16 block. Helpers also build display
 * URLs and shortcut files.
 */
#include "ftp/FtpLocationStore.h"

#include <algorithm>
#include <cstring>

#include "ftp/PasswordCipher.h"
#include "platform/base/ErrorCodes.h"
#include "platform/fs/File.h"
#include "platform/registry/Settings.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::ftp {

namespace {

constexpr WStringView kHostName = u"HostName";
constexpr WStringView kUserName = u"UserName";
constexpr WStringView kPassword = u"Password";
constexpr WStringView kRemoteDir = u"RemoteDir";
constexpr WStringView kLocalDir = u"LocalDir";
constexpr WStringView kAnonymous = u"Anonymous";
constexpr WStringView kPassive = u"Passive";
constexpr WStringView kPort = u"Port";

// Without a cipher a password is kept as its first 128 plain bytes.
constexpr std::size_t kPlainPasswordBytes = 128;

// Leaves the target unchanged when the value is absent or unreadable, and keeps at most limit
// characters.
void readText(const registry::Key& key, WStringView name, std::size_t limit, WString& into) {
    if (auto text = registry::readString(key, name))
        into = text->substr(0, limit);
}

WString passwordOf(std::span<const std::byte> stored) {
    auto deciphered = decipherPassword(stored);
    WString password;
    if (deciphered) {
        password = std::move(deciphered).value();
    } else {
        // Fallback for data the cipher rejects: reads little-endian UTF-16 pairs from the first
        // 128 bytes, stops at the first NUL and ignores an odd last byte, so bytes 41 00 42 00 00
        // 00 give "AB".
        const std::size_t bytes = std::min(stored.size(), kPlainPasswordBytes);
        for (std::size_t i = 0; i + 1 < bytes; i += 2) {
            const auto c = static_cast<char16_t>(std::to_integer<unsigned>(stored[i]) |
                                                 std::to_integer<unsigned>(stored[i + 1]) << 8);
            if (c == u'\0')
                break;
            password.push_back(c);
        }
    }
    // Whatever the value held, the password ends within the in-memory limit.
    password.resize(std::min(password.size(), limit::Password));
    return password;
}

std::vector<std::byte> storedPassword(WStringView password) {
    password = password.substr(0, limit::Password);
    if (auto enciphered = encipherPassword(password))
        return std::move(enciphered).value();
    // The zero-filled block holds at most 64 characters, low byte first; a shorter password is
    // followed by a NUL, where passwordOf stops.
    std::vector<std::byte> plain(kPlainPasswordBytes);
    for (std::size_t i = 0; i < password.size() && 2 * i + 1 < plain.size(); ++i) {
        plain[2 * i] = static_cast<std::byte>(password[i] & 0xFF);
        plain[2 * i + 1] = static_cast<std::byte>(password[i] >> 8);
    }
    return plain;
}

}  // namespace

Result<registry::Key> openLocationsKey(bool create) {
    if (!create)
        return registry::openKey(registry::RootKey::LocalMachine, kLocationsKey);
    auto created = ZTRY(registry::createKey(registry::RootKey::LocalMachine, kLocationsKey));
    return std::move(created.key);
}

Result<void> loadSite(FtpLocation& site, const registry::Key& locations) {
    // Fails only if the subkey cannot be opened; each value missing afterwards keeps the field's
    // current content.
    const registry::Key key = ZTRY(locations.open(site.name));
    readText(key, kHostName, limit::Host, site.host);
    readText(key, kUserName, limit::User, site.user);
    readText(key, kRemoteDir, limit::Folder, site.remoteDir);
    readText(key, kLocalDir, limit::Folder, site.localDir);
    // A password stored with any other value type is ignored.
    if (auto value = key.queryValue(kPassword); value && value->type == registry::type::Binary)
        site.password = passwordOf(value->data);
    // The flags are true only for exactly 1; any other number gives false.
    if (auto anonymous = registry::readDword(key, kAnonymous))
        site.anonymous = *anonymous == 1;
    if (auto passive = registry::readDword(key, kPassive))
        site.passive = *passive == 1;
    // A port outside 1 to 65535 leaves the current port.
    if (auto port = registry::readDword(key, kPort); port && *port > 0 && *port <= 0xFFFF)
        site.port = static_cast<std::uint16_t>(*port);
    return {};
}

Result<void> saveSite(const FtpLocation& site, const registry::Key& locations) {
    // Writes stop at the first failure, leaving earlier values written; the port write's result is
    // returned.
    const registry::Key key = ZTRY(locations.create(site.name)).key;
    ZTRY(registry::writeString(key, kHostName, site.host));
    ZTRY(registry::writeString(key, kUserName, site.user));
    const std::vector<std::byte> password = storedPassword(site.password);
    ZTRY(key.setValue(kPassword, registry::type::Binary, password));
    ZTRY(registry::writeString(key, kRemoteDir, site.remoteDir));
    ZTRY(registry::writeString(key, kLocalDir, site.localDir));
    ZTRY(registry::writeDword(key, kAnonymous, site.anonymous ? 1 : 0));
    ZTRY(registry::writeDword(key, kPassive, site.passive ? 1 : 0));
    return registry::writeDword(key, kPort, site.port);
}

std::vector<WString> storedLocationNames() {
    std::vector<WString> names;
    auto locations = openLocationsKey(false);
    if (!locations)
        return names;
    // Enumerates subkeys by index until enumKey fails, taking that as the end.
    for (std::uint32_t index = 0;; ++index) {
        auto name = locations->enumKey(index);
        if (!name)
            break;
        names.push_back(std::move(name).value());
    }
    return names;
}

FtpSite* loadStoredSite(WStringView name) {
    auto locations = openLocationsKey(false);
    // The site is added before loading and is removed, with a disconnect, if the key or subkey
    // cannot be opened, even when it was already listed.
    FtpSite& site = ftpSites().findOrCreate(name);
    if (!locations || !loadSite(site, *locations)) {
        ftpSites().remove(site);
        return nullptr;
    }
    return &site;
}

Result<void> deleteLocation(WStringView name) {
    // The in-memory site is dropped first, so it is gone even if the registry delete fails.
    if (FtpSite* site = ftpSites().find(name))
        ftpSites().remove(*site);
    const registry::Key locations = ZTRY(openLocationsKey(false));
    return locations.deleteKey(name);
}

WString displayUrl(const FtpLocation& site, WStringView remotePath) {
    WString url = u"ftp://" + site.host;
    if (site.port != 21)
        url += u":" + text::fromUtf8(std::to_string(site.port));
    return url + WString(remotePath);
}

WString withoutFtpPrefix(WStringView host) {
    constexpr WStringView kPrefix = u"ftp://";
    if (host.size() >= kPrefix.size() &&
        text::equalsNoCase(host.substr(0, kPrefix.size()), kPrefix))
        host.remove_prefix(kPrefix.size());
    return WString(host);
}

std::uint32_t storeLocation(FtpLocation settings, bool isNew) {
    // A backslash would split the name into nested registry subkeys, so it is refused like the
    // empty fields.
    if (settings.name.empty() || settings.host.empty() || settings.user.empty() ||
        settings.name.find(u'\\') != WString::npos) {
        return saveMessage::MissingFields;
    }
    auto locations = openLocationsKey(true);
    if (!locations)
        return saveMessage::CannotSave;
    // For a new location, an existing subkey of that name is a conflict; editing overwrites it.
    if (isNew && locations->open(settings.name))
        return saveMessage::NameExists;
    if (settings.remoteDir.empty())
        settings.remoteDir = u"/";
    settings.host = withoutFtpPrefix(settings.host);
    if (!saveSite(settings, *locations))
        return saveMessage::CannotSave;
    // The list is updated only after the registry write succeeds, and the cast assigns just the
    // FtpLocation part, leaving the site's connection untouched.
    static_cast<FtpLocation&>(ftpSites().findOrCreate(settings.name)) = settings;
    return saveMessage::Saved;
}

Result<void> writeInternetShortcut(WStringView path, WStringView url) {
    // CreateNew makes the call fail when the file already exists.
    fs::File file =
        ZTRY(fs::File::open(path, fs::access::Write, fs::share::None, fs::Disposition::CreateNew));
    const std::string content = "[InternetShortcut]\nURL=" + text::toUtf8(url) + "\n";
    ZTRY(file.write(std::as_bytes(std::span(content))));
    return {};
}

}  // namespace zavro::ftp
