#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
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
    // As the server keeps them, in the platform's numbers (read-only, hidden, system, folder,
    // archive).
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    sys::FileTime lastWriteTime;
};

// The port of SMB servers (0: the protocol's own ports); tests reach a server of their own.
void setPort(std::uint16_t port) noexcept;

// An item's address for the desktop's programs: "\\HOST\share\a b" as
// "smb://HOST/share/a%20b" (with the port, when one is set).
[[nodiscard]] std::string desktopAddress(WStringView uncPath);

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

// A file being written to a share: made by create, filled by write, kept by finish. A file not
// finished (a failed or stopped copy) is deleted from the share when this goes.
class NewFile {
public:
    // Makes the file, or empties one in its place unless failIfExists (err::FileExists then).
    [[nodiscard]] static Result<NewFile> create(WStringView uncPath, bool failIfExists) noexcept;
    NewFile(NewFile&&) noexcept;
    NewFile& operator=(NewFile&&) noexcept;
    ~NewFile();

    [[nodiscard]] Result<void> write(std::span<const std::byte> data) noexcept;
    // Closes the file and keeps it, with lastWrite as its times where the server takes them.
    [[nodiscard]] Result<void> finish(sys::FileTime lastWrite) noexcept;

private:
    struct State;
    explicit NewFile(std::unique_ptr<State> state) noexcept;
    std::unique_ptr<State> m_state;
};

// Sets an item's read-only, hidden, system and archive attributes.
[[nodiscard]] Result<void> setAttributes(WStringView uncPath, std::uint32_t attributes);

// Items of a share by their UNC paths; the share's own folder refuses with err::AccessDenied.
[[nodiscard]] Result<void> makeFolder(WStringView uncPath);
[[nodiscard]] Result<void> removeFile(WStringView uncPath);
// An empty folder only (err::DirNotEmpty otherwise).
[[nodiscard]] Result<void> removeFolder(WStringView uncPath);
// Within one share (err::NotSameDevice otherwise); an existing target fails with
// err::AlreadyExists, unless it is the item itself named in another case.
[[nodiscard]] Result<void> rename(WStringView from, WStringView to);

// Splits "\\HOST\share\rest" into its computer and share; nothing when either is missing.
struct UncParts {
    WString computer;
    WString share;
};
[[nodiscard]] std::optional<UncParts> splitUnc(WStringView uncPath);

}  // namespace zavro::net::smb
