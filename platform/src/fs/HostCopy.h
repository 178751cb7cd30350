#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/base/Result.h"
#include "platform/fs/FileOperations.h"
#include "platform/sys/Time.h"

// Copying between host files and folders with everything the device shows of them.
namespace zavro::fs::host {

// Copies the bytes from one open file to another, from their current positions to the end,
// telling `progress` (when given) what each piece added; err::Cancelled when it says stop.
// `fromSize`, when the caller knows it, picks the way of copying without asking the host.
Result<void> copyData(int from, int to, const CopyProgress& progress = {},
                      std::optional<off_t> fromSize = std::nullopt);

// Gives a copied item the attributes and times of its source: stored attributes, creation,
// access and write times, and the permission bits (set last, as they may make it read-only).
// A target the copy made has no stored attributes of its own to clear. Open descriptors of the
// two, where the caller has them, spare a walk of their paths for every call.
struct CopyEnds {
    int from = -1;
    int to = -1;
    std::optional<mode_t> toMode;                 // the open target's permission bits, where known
    std::optional<sys::FileTime> fromCreation{};  // the source's creation time on the host
};
Result<void> copyMetadata(const std::string& from, bool fromNoXattr, const struct stat& fromInfo,
                          const std::string& to, bool toNoXattr, bool targetIsNew,
                          CopyEnds open = {});

// An open host file or folder, closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (m_fd >= 0)
            close(m_fd);
    }
    [[nodiscard]] int get() const noexcept { return m_fd; }
    // Hands the descriptor over to a new owner.
    [[nodiscard]] int release() noexcept { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Copies a file, folder tree or symbolic link to a new host path. On failure what was made is
// removed again.
Result<void> copyTree(const std::filesystem::path& from, bool fromNoXattr,
                      const std::filesystem::path& to, bool toNoXattr);

}  // namespace zavro::fs::host
