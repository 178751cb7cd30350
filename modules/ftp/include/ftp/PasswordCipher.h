#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// Stored FTP passwords: RC4 under a key derived by the Base provider from a fixed pass phrase,
// so that values written on a handheld read back here and the other way round.
namespace zavro::ftp {

// The longest password a stored value holds: the 160-byte buffer less the terminator.
inline constexpr std::size_t kMaxStoredPasswordLength = 79;

// The bytes of the "Password" value: the password as UTF-16 with its terminator, enciphered.
// Longer passwords are cut to kMaxStoredPasswordLength characters.
[[nodiscard]] Result<std::vector<std::byte>> encipherPassword(WStringView password);

// The password of a stored value (at most 160 bytes are read).
[[nodiscard]] Result<WString> decipherPassword(std::span<const std::byte> stored);

}  // namespace zavro::ftp
