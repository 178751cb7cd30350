#include "HostItem.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unordered_set>

#include "HostFolder.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/text/Utf.h"

namespace zavro::fs::host {

namespace {

constexpr const char* kAttributeName = "user.zavro.attrib";
constexpr const char* kCreationName = "user.zavro.ctime";
// Carried by a folder once an item in it was given one of the attributes above, so that
// listing a folder whose items have none (the common case) costs no call per item.
constexpr const char* kFolderMarkName = "user.zavro.stored";

// Marks the folder of an item that now carries a stored attribute: once per folder and process.
void markFolderOf(const std::string& path) {
    static std::mutex mutex;
    static std::unordered_set<std::string> marked;
    static std::string last;
    // Cut as a string: taking the path apart costs more than the lookup, once for every file.
    const std::size_t slash = path.find_last_of('/');
    const std::string_view folder = slash == std::string::npos ? std::string_view()
                                    : slash == 0               ? std::string_view("/")
                                                 : std::string_view(path).substr(0, slash);
    {
        const std::lock_guard lock(mutex);
        // A copy fills one folder after another: the folder of the last item is nearly always it.
        if (folder == last)
            return;
        last = folder;
        if (!marked.emplace(folder).second)
            return;
    }
    // A folder that takes no mark (read-only, or no user attributes) lists items one by one.
    static_cast<void>(setxattr(std::string(folder).c_str(), kFolderMarkName, "1", 1, 0));
}

sys::FileTime fromStatx(const statx_timestamp& time) {
    return sys::fileTimeFromTimespec(
        timespec{static_cast<time_t>(time.tv_sec), static_cast<long>(time.tv_nsec)});
}

// Extended attributes are asked of an open descriptor where there is one (no path walk), else of
// the path.
std::optional<std::uint64_t> readNumber(const std::string& path, const char* name, int base,
                                        int fd = -1) {
    char buffer[32];
    const ssize_t length = fd >= 0 ? fgetxattr(fd, name, buffer, sizeof buffer)
                                   : getxattr(path.c_str(), name, buffer, sizeof buffer);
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
Result<void> writeNumber(const std::string& path, const char* name,
                         std::optional<std::uint64_t> value, int base, int fd) {
    int status;
    if (value) {
        char buffer[32];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *value, base);
        const auto size = static_cast<std::size_t>(end - buffer);
        status = fd >= 0 ? fsetxattr(fd, name, buffer, size, 0)
                         : setxattr(path.c_str(), name, buffer, size, 0);
        if (status == 0)
            markFolderOf(path);
    } else {
        status = fd >= 0 ? fremovexattr(fd, name) : removexattr(path.c_str(), name);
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

Result<HostLocation> locateAsSpelled(WStringView devicePath) {
    return MountTable::current()->resolve(devicePath, MountTable::Spelling::AsSpelled);
}

Result<HostLocation> locateNew(WStringView devicePath, NewName naming) {
    if (naming == NewName::AnyCase)
        return locate(devicePath);
    const WString path = ZTRY(normalizePath(devicePath));
    HostLocation location = ZTRY(locate(parentPath(path)));
    location.hostPath /= text::toUtf8(pathName(path));
    if (!location.remote.empty())
        location.remote += u"\\" + WString(pathName(path));
    location.devicePath = path;
    location.isMountPoint = false;
    location.isStorageCard = false;
    location.parentExists = true;
    return location;
}

Failure missing(const HostLocation& location) noexcept {
    return Failure{location.parentExists ? err::FileNotFound : err::PathNotFound};
}

std::uint32_t readStoredAttributes(const std::filesystem::path& path, bool noXattr) {
    if (noXattr)
        return 0;
    return static_cast<std::uint32_t>(readNumber(path.native(), kAttributeName, 16).value_or(0)) &
           attr::Stored;
}

Result<void> writeStoredAttributes(const std::string& path, bool noXattr, std::uint32_t bits,
                                   int fd) {
    if (noXattr)
        return {};
    bits &= attr::Stored;
    return writeNumber(path, kAttributeName,
                       bits ? std::optional<std::uint64_t>(bits) : std::nullopt, 16, fd);
}

sys::FileTime creationTime(const std::filesystem::path& path, bool noXattr) {
    if (!noXattr) {
        if (auto stored = readNumber(path.native(), kCreationName, 10))
            return sys::FileTime{*stored};
    }
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0)
        return {};
    return hostCreationTime(info);
}

Result<void> writeCreationTime(const std::string& path, bool noXattr, sys::FileTime time, int fd) {
    if (noXattr)
        return {};
    return writeNumber(path, kCreationName, time.ticks, 10, fd);
}

namespace {

// Which of our extended attributes an item carries, asked with one call, so that the common item
// without any costs no further lookups.
struct StoredNames {
    bool attributes = false;
    bool creation = false;
};

StoredNames storedNames(const std::string& path, bool noXattr, int fd = -1) {
    StoredNames names;
    if (noXattr)
        return names;
    char list[256];
    const ssize_t length =
        fd >= 0 ? flistxattr(fd, list, sizeof list) : listxattr(path.c_str(), list, sizeof list);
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

StoredValues readStoredValues(const std::string& path, bool noXattr, int fd,
                              std::optional<sys::FileTime> hostCreation) {
    const StoredNames names = storedNames(path, noXattr, fd);
    StoredValues values;
    if (names.attributes) {
        values.attributes =
            static_cast<std::uint32_t>(readNumber(path, kAttributeName, 16, fd).value_or(0)) &
            attr::Stored;
    }
    if (const auto creation =
            names.creation ? readNumber(path, kCreationName, 10, fd) : std::nullopt) {
        values.creation = sys::FileTime{*creation};
        return values;
    }
    if (hostCreation) {
        values.creation = *hostCreation;
        return values;
    }
    struct statx info {};
    const bool known =
        fd >= 0 ? statx(fd, "", AT_EMPTY_PATH, STATX_BTIME | STATX_MTIME, &info) == 0
                : statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) == 0;
    if (known)
        values.creation = hostCreationTime(info);
    return values;
}

sys::FileTime hostCreationTime(const struct statx& info) noexcept {
    return fromStatx((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
}

bool isReadOnly(const HostLocation& location, unsigned mode) noexcept {
    return location.rom || (mode & S_IWUSR) == 0;
}

namespace {

// Where an item lies, as far as its description needs it: the host path is read only for the
// stored values an item of a marked folder may carry.
struct ItemPlace {
    const std::filesystem::path& hostPath;
    bool rom = false;
    bool noXattr = false;
    bool storageCard = false;
};

FindData describeStatus(WString name, const ItemPlace& place, const struct statx& info,
                        StoredNames stored) {
    FindData data;
    data.name = std::move(name);
    const bool folder = S_ISDIR(info.stx_mode);
    std::uint32_t attributes =
        stored.attributes ? readStoredAttributes(place.hostPath, place.noXattr) : 0;
    if (folder)
        attributes |= attr::Directory;
    if (place.rom || (info.stx_mode & S_IWUSR) == 0)
        attributes |= attr::ReadOnly;
    if (!data.name.empty() && data.name.front() == u'.')
        attributes |= attr::Hidden;
    if (place.rom && !folder)
        attributes |= attr::InRom;
    if (place.storageCard)
        attributes |= attr::Temporary;
    data.attributes = attributes ? attributes : attr::Normal;
    data.lastWriteTime = fromStatx(info.stx_mtime);
    data.lastAccessTime = fromStatx(info.stx_atime);
    const std::optional<std::uint64_t> creation =
        stored.creation ? readNumber(place.hostPath.native(), kCreationName, 10) : std::nullopt;
    data.creationTime = creation ? sys::FileTime{*creation} : hostCreationTime(info);
    data.size = folder ? 0 : static_cast<std::uint64_t>(info.stx_size);
    return data;
}

bool statusAt(int folder, const char* name, struct statx& info) noexcept {
    return statx(folder, name, 0, STATX_BASIC_STATS | STATX_BTIME, &info) == 0;
}

}  // namespace

Result<FindData> describe(const HostLocation& location) {
    struct statx info {};
    if (!statusAt(AT_FDCWD, location.hostPath.c_str(), info))
        return errno == ENOENT ? missing(location) : lastFailure();
    return describeStatus(
        WString(pathName(location.devicePath)),
        {location.hostPath, location.rom, location.noXattr, location.isStorageCard}, info,
        storedNames(location.hostPath.native(), location.noXattr));
}

Result<FindData> describeIn(const HostLocation& folder, int folderDescriptor,
                            const std::string& name, WString deviceName, bool mayHoldStored) {
    struct statx info {};
    if (!statusAt(folderDescriptor, name.c_str(), info))
        return errno == ENOENT ? Failure{err::FileNotFound} : lastFailure();
    if (!mayHoldStored)
        return describeStatus(std::move(deviceName), {folder.hostPath, folder.rom, folder.noXattr},
                              info, {});
    const std::filesystem::path hostPath = folder.hostPath / name;
    return describeStatus(std::move(deviceName), {hostPath, folder.rom, folder.noXattr}, info,
                          storedNames(hostPath.native(), folder.noXattr));
}

bool folderMayHoldStored(const std::filesystem::path& folder, bool noXattr) noexcept {
    return !noXattr && getxattr(folder.c_str(), kFolderMarkName, nullptr, 0) >= 0;
}

}  // namespace zavro::fs::host
