#include "HostItem.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "HostFolder.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"

namespace zavro::fs::host {

namespace {

constexpr const char* kAttributeName = "user.zavro.attrib";
constexpr const char* kCreationName = "user.zavro.ctime";

sys::FileTime fromStatx(const statx_timestamp& time) {
    return sys::fileTimeFromTimespec(
        timespec{static_cast<time_t>(time.tv_sec), static_cast<long>(time.tv_nsec)});
}

std::optional<std::uint64_t> readNumber(const std::filesystem::path& path, const char* name,
                                        int base) {
    char buffer[32];
    const ssize_t length = getxattr(path.c_str(), name, buffer, sizeof buffer);
    if (length <= 0)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + length, value, base);
    if (error != std::errc() || end != buffer + length)
        return std::nullopt;
    return value;
}

// Writes or (for nothing to keep) removes a numeric extended attribute. A host file system
// without user attributes keeps nothing, and that is not an error.
Result<void> writeNumber(const std::filesystem::path& path, const char* name,
                         std::optional<std::uint64_t> value, int base) {
    int status;
    if (value) {
        char buffer[32];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *value, base);
        status = setxattr(path.c_str(), name, buffer, static_cast<std::size_t>(end - buffer), 0);
    } else {
        status = removexattr(path.c_str(), name);
        if (status != 0 && errno == ENODATA)
            status = 0;
    }
    if (status != 0 && errno != ENOTSUP)
        return lastFailure();
    return {};
}

}  // namespace

Result<HostLocation> locate(WStringView devicePath) {
    return MountTable::current()->resolve(devicePath);
}

Failure missing(const HostLocation& location) noexcept {
    return Failure{location.parentExists ? err::FileNotFound : err::PathNotFound};
}

std::uint32_t readStoredAttributes(const std::filesystem::path& path, bool noXattr) {
    if (noXattr)
        return 0;
    return static_cast<std::uint32_t>(readNumber(path, kAttributeName, 16).value_or(0)) &
           attr::Stored;
}

Result<void> writeStoredAttributes(const std::filesystem::path& path, bool noXattr,
                                   std::uint32_t bits) {
    if (noXattr)
        return {};
    bits &= attr::Stored;
    return writeNumber(path, kAttributeName,
                       bits ? std::optional<std::uint64_t>(bits) : std::nullopt, 16);
}

sys::FileTime creationTime(const std::filesystem::path& path, bool noXattr) {
    if (!noXattr) {
        if (auto stored = readNumber(path, kCreationName, 10))
            return sys::FileTime{*stored};
    }
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0)
        return {};
    return fromStatx((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
}

Result<void> writeCreationTime(const std::filesystem::path& path, bool noXattr,
                               sys::FileTime time) {
    if (noXattr)
        return {};
    return writeNumber(path, kCreationName, time.ticks, 10);
}

namespace {

// Which of our extended attributes an item carries, asked with one call, so that the common item
// without any costs no further lookups.
struct StoredNames {
    bool attributes = false;
    bool creation = false;
};

StoredNames storedNames(const std::filesystem::path& path, bool noXattr) {
    StoredNames names;
    if (noXattr)
        return names;
    char list[256];
    const ssize_t length = listxattr(path.c_str(), list, sizeof list);
    if (length < 0 && errno == ERANGE)
        return {true, true};  // many attributes: look both up
    for (ssize_t at = 0; at < length;) {
        const std::string_view name(list + at);
        names.attributes = names.attributes || name == kAttributeName;
        names.creation = names.creation || name == kCreationName;
        at += static_cast<ssize_t>(name.size()) + 1;
    }
    return names;
}

}  // namespace

bool isReadOnly(const HostLocation& location, unsigned mode) noexcept {
    return location.rom || (mode & S_IWUSR) == 0;
}

Result<FindData> describe(const HostLocation& location) {
    struct statx info {};
    if (statx(AT_FDCWD, location.hostPath.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) !=
        0) {
        if (errno == ENOENT)
            return missing(location);
        return lastFailure();
    }
    FindData data;
    data.name = WString(pathName(location.devicePath));
    const bool folder = S_ISDIR(info.stx_mode);
    const StoredNames stored = storedNames(location.hostPath, location.noXattr);
    std::uint32_t attributes =
        stored.attributes ? readStoredAttributes(location.hostPath, location.noXattr) : 0;
    if (folder)
        attributes |= attr::Directory;
    if (isReadOnly(location, info.stx_mode))
        attributes |= attr::ReadOnly;
    if (!data.name.empty() && data.name.front() == u'.')
        attributes |= attr::Hidden;
    if (location.rom && !folder)
        attributes |= attr::InRom;
    if (location.isStorageCard)
        attributes |= attr::Temporary;
    data.attributes = attributes ? attributes : attr::Normal;
    data.lastWriteTime = fromStatx(info.stx_mtime);
    data.lastAccessTime = fromStatx(info.stx_atime);
    const std::optional<std::uint64_t> creation =
        stored.creation ? readNumber(location.hostPath, kCreationName, 10) : std::nullopt;
    data.creationTime =
        creation ? sys::FileTime{*creation}
                 : fromStatx((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
    data.size = folder ? 0 : static_cast<std::uint64_t>(info.stx_size);
    return data;
}

}  // namespace zavro::fs::host
