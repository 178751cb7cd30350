#pragma once

#include <cstdint>
#include <vector>

#include "ftp/FtpSite.h"
#include "platform/base/Result.h"
#include "platform/registry/Key.h"

// The stored FTP locations: one key per location, named by the location's full name, under
// "Software\Zavro\My FTP Locations" of the local machine.
namespace zavro::ftp {

inline constexpr WStringView kLocationsKey = u"Software\\Zavro\\My FTP Locations";

// Limits of the stored values, in characters (the password in its enciphered bytes).
namespace limit {
inline constexpr std::size_t Name = 63;
inline constexpr std::size_t Host = 127;
inline constexpr std::size_t User = 63;
inline constexpr std::size_t Password = 63;
inline constexpr std::size_t Folder = 259;
inline constexpr std::size_t StoredPassword = 160;
}  // namespace limit

// The "My FTP Locations" key, created when asked and missing.
[[nodiscard]] Result<registry::Key> openLocationsKey(bool create);

// Reads a location's values from its key below `locations`; missing values keep the site's.
[[nodiscard]] Result<void> loadSite(FtpLocation& site, const registry::Key& locations);
// Writes every value of the location, its key created when missing.
[[nodiscard]] Result<void> saveSite(const FtpLocation& site, const registry::Key& locations);

// The names of the stored locations in registry order; a location that cannot be read ends the
// list there.
[[nodiscard]] std::vector<WString> storedLocationNames();

// The site of a stored location, loaded afresh from its key; null when it cannot be read (the
// site is then forgotten again).
[[nodiscard]] FtpSite* loadStoredSite(WStringView name);

// Deletes a location's key; its site is disconnected and forgotten.
[[nodiscard]] Result<void> deleteLocation(WStringView name);

// "ftp://host/path", or "ftp://host:port/path" for a port other than 21.
[[nodiscard]] WString displayUrl(const FtpLocation& site, WStringView remotePath);

// The host without a leading "ftp://" (in any case).
[[nodiscard]] WString withoutFtpPrefix(WStringView host);

// What the location dialog's OK did, as the message it shows (0: saved).
namespace saveMessage {
inline constexpr std::uint32_t Saved = 0;
inline constexpr std::uint32_t MissingFields = 244;
inline constexpr std::uint32_t CannotSave = 245;
inline constexpr std::uint32_t NameExists = 246;
}  // namespace saveMessage

// Checks and stores the location dialog's settings: name, host and user must be given and the
// name may not hold "\"; a new location may not take an existing name. An empty remote folder
// becomes "/" and the host loses a leading "ftp://". The site of that name takes the settings.
[[nodiscard]] std::uint32_t storeLocation(FtpLocation settings, bool isNew);

// Writes an Internet shortcut to `url` at the device path; an existing file is never replaced.
[[nodiscard]] Result<void> writeInternetShortcut(WStringView path, WStringView url);

}  // namespace zavro::ftp
