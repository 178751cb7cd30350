#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/sys/Time.h"

// The network redirector's reach into SMB servers, through libsmbclient: the shares a computer
// offers and the items of a folder on a share. Computers and paths are UNC ("\\HOST",
// "\\HOST\share\folder"). Sign-in is as a guest. Failures carry the platform's network numbers:
// err::BadNetPath for a computer that does not answer, err::BadNetName for a share it does not
// have, err::PathNotFound inside a share, err::AccessDenied.
namespace zavro::net::smb {

struct Entry {
    WString name;
    bool folder = false;
    std::uint64_t size = 0;
    sys::FileTime lastWriteTime;
};

// The port of SMB servers (0: the protocol's own ports); tests reach a server of their own.
void setPort(std::uint16_t port) noexcept;

// The disk shares of a computer, by name (administrative and printer shares left out).
[[nodiscard]] Result<std::vector<WString>> listShares(WStringView computer);

// The items of a folder on a share (the share itself included), without "." and "..".
[[nodiscard]] Result<std::vector<Entry>> listFolder(WStringView uncPath);

// One item of a share by its UNC path: the share's own folder, a folder or a file.
[[nodiscard]] Result<Entry> describe(WStringView uncPath);

// Reads a file of a share from its start, handing each piece read to `take` (whose failure
// stops the read and is the result).
using TakeData = std::function<Result<void>(std::span<const std::byte>)>;
Result<void> readFile(WStringView uncPath, const TakeData& take);

// Splits "\\HOST\share\rest" into its computer and share; nothing when either is missing.
struct UncParts {
    WString computer;
    WString share;
};
[[nodiscard]] std::optional<UncParts> splitUnc(WStringView uncPath);

}  // namespace zavro::net::smb
