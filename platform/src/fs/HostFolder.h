#pragma once

#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/ErrorCodes.h"
#include "platform/base/Result.h"
#include "platform/base/WString.h"

// Small host-side helpers shared by the file-system service.
namespace zavro::fs::host {

// A host folder opened for listing: its names, and a descriptor that items are looked up by
// relative to it, without walking the folder's path again for each.
class OpenFolder {
public:
    [[nodiscard]] static Result<OpenFolder> open(const std::filesystem::path& folder);

    struct Entry {
        std::string name;
        bool link = false;      // a symbolic link
        bool folder = false;    // a folder, or a link to one
        bool dangling = false;  // a link that leads nowhere
    };
    // The items in the folder, without "." and "..".
    [[nodiscard]] std::vector<Entry> entries();
    [[nodiscard]] std::vector<std::string> names();
    [[nodiscard]] int descriptor() const noexcept { return dirfd(m_dir.get()); }

private:
    struct Closer {
        void operator()(DIR* dir) const noexcept { closedir(dir); }
    };
    explicit OpenFolder(DIR* dir) noexcept : m_dir(dir) {}
    std::unique_ptr<DIR, Closer> m_dir;
};

// The names in a host folder, without "." and "..".
[[nodiscard]] Result<std::vector<std::string>> listFolder(const std::filesystem::path& folder);

// The host name in a folder that equals a device name without regard to case; the exact name
// is tried first, so the folder is read only on a miss.
[[nodiscard]] std::optional<std::string> findName(const std::filesystem::path& folder,
                                                  WStringView name);

[[nodiscard]] bool exists(const std::filesystem::path& path) noexcept;
[[nodiscard]] bool isFolder(const std::filesystem::path& path) noexcept;

// The platform's number for the last failed host call.
[[nodiscard]] inline Failure lastFailure() noexcept {
    return Failure{errorFromErrno(errno)};
}

}  // namespace zavro::fs::host
