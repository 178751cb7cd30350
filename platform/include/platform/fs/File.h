#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <sys/stat.h>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/fs/MountTable.h"
#include "platform/sys/Time.h"

// An open file of the device, in the shape of the platform's create-file call: access,
// sharing and disposition as the platform numbers them. Sharing is enforced between the
// handles of this process.
namespace zavro::fs {

namespace access {
inline constexpr std::uint32_t Read = 0x80000000;
inline constexpr std::uint32_t Write = 0x40000000;
}  // namespace access

namespace share {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t Read = 0x1;
inline constexpr std::uint32_t Write = 0x2;
inline constexpr std::uint32_t Delete = 0x4;
}  // namespace share

enum class Disposition : std::uint32_t {
    CreateNew = 1,         // fails with err::FileExists when the file exists
    CreateAlways = 2,      // truncates an existing file; the last error says err::AlreadyExists
    OpenExisting = 3,      // fails with err::FileNotFound when the file is missing
    OpenAlways = 4,        // creates a missing file; the last error says err::AlreadyExists
    TruncateExisting = 5,  // needs write access
};

enum class SeekFrom { Begin = 0, Current = 1, End = 2 };

struct FileTimes {
    sys::FileTime creation;
    sys::FileTime lastAccess;
    sys::FileTime lastWrite;
};

class File {
public:
    // Opens or creates a file. On success the thread's last error is err::AlreadyExists when
    // CreateAlways or OpenAlways found the file, else err::Success. Attributes (read-only,
    // hidden, system, archive) apply to a file this call creates.
    [[nodiscard]] static Result<File> open(WStringView path, std::uint32_t desiredAccess,
                                           std::uint32_t shareMode, Disposition disposition,
                                           std::uint32_t attributes = 0);
    // The same for a location already resolved.
    [[nodiscard]] static Result<File> open(const HostLocation& location,
                                           std::uint32_t desiredAccess, std::uint32_t shareMode,
                                           Disposition disposition, std::uint32_t attributes = 0);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    // Whether the file was there before open (CreateAlways and OpenAlways).
    [[nodiscard]] bool existed() const noexcept { return m_existed; }

    // Reads up to buffer.size() bytes; 0 at the end of the file.
    [[nodiscard]] Result<std::size_t> read(std::span<std::byte> buffer);
    // Writes all of data.
    [[nodiscard]] Result<std::size_t> write(std::span<const std::byte> data);
    // Moves the file pointer; returns the new position.
    Result<std::uint64_t> seek(std::int64_t offset, SeekFrom from);
    [[nodiscard]] Result<std::uint64_t> size() const;
    // Cuts or extends the file at the file pointer.
    Result<void> setEndOfFile();
    [[nodiscard]] Result<FileTimes> times() const;
    // Sets the times given; the others stay.
    Result<void> setTimes(std::optional<sys::FileTime> creation,
                          std::optional<sys::FileTime> lastAccess,
                          std::optional<sys::FileTime> lastWrite);
    Result<void> flush();

    [[nodiscard]] int descriptor() const noexcept { return m_fd; }
    [[nodiscard]] const std::filesystem::path& hostPath() const noexcept { return m_hostPath; }
    // Whether the file's mount keeps no extended attributes.
    [[nodiscard]] bool noXattr() const noexcept { return m_noXattr; }
    // The host's status of the file as the open found it (a copy reads its times, mode and size
    // from here instead of asking again).
    [[nodiscard]] const struct stat& openedStatus() const noexcept { return m_opened; }

private:
    File() = default;
    [[nodiscard]] static Result<File> openShareCopy(const HostLocation& location,
                                                    std::uint32_t desiredAccess,
                                                    Disposition disposition);
    void close() noexcept;

    int m_fd = -1;
    std::uint32_t m_access = 0;
    bool m_existed = false;
    bool m_noXattr = false;
    std::filesystem::path m_hostPath;
    std::uint64_t m_shareTicket = 0;
    struct stat m_opened {};
};

}  // namespace zavro::fs
