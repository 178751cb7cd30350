#include "platform/fs/HostPaths.h"

#include <cstdlib>

#include "platform/fs/DevicePath.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Format.h"
#include "platform/text/Utf.h"

namespace zavro::fs {

namespace {

constexpr std::string_view kFileScheme = "file://";

int hexDigit(char c) noexcept {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The path of a "file://" URI (RFC 8089): an empty or "localhost" authority, then the path with
// its percent escapes decoded. Nothing for another host or a broken escape.
std::optional<std::string> uriPath(std::string_view uri) {
    std::string_view rest = uri.substr(kFileScheme.size());
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    if (slash == std::string_view::npos || (!authority.empty() && authority != "localhost"))
        return std::nullopt;
    rest.remove_prefix(slash);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // An escape needs two characters after the '%'. A trailing "%4" or "%" fails, and so does
        // a non-hex pair such as "%zz".
        const int high = i + 2 < rest.size() ? hexDigit(rest[i + 1]) : -1;
        const int low = i + 2 < rest.size() ? hexDigit(rest[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

}  // namespace

Result<std::filesystem::path> canonicalHostPath(std::string_view hostPath) {
    std::string path(hostPath);
    if (hostPath.starts_with(kFileScheme)) {
        auto decoded = uriPath(hostPath);
        if (!decoded)
            return Failure{err::InvalidName};
        path = std::move(*decoded);
    } else if (hostPath == "~" || hostPath.starts_with("~/")) {
        // Only the leading tilde is replaced: "~/x" with HOME=/home/u becomes "/home/u/x". Without
        // HOME the tilde stays and is later taken as a relative name in the working folder.
        if (const char* home = std::getenv("HOME"))
            path = home + path.substr(1);
    }
    if (path.empty())
        return Failure{err::PathNotFound};
    // Relative paths start at the working folder, whether or not they exist yet.
    std::error_code error;
    std::filesystem::path host = std::filesystem::absolute(path, error);
    // weakly_canonical resolves links in the part that exists and normalizes the rest lexically,
    // so a file not yet made still gets a path.
    if (!error)
        host = std::filesystem::weakly_canonical(host, error);
    if (error)
        return Failure{errorFromErrno(error.value())};
    return host;
}

Result<WString> devicePathInMounts(std::string_view hostPath) {
    const std::filesystem::path host = ZTRY(canonicalHostPath(hostPath));
    if (auto path = MountTable::current()->toDevicePath(host))
        return std::move(*path);
    return Failure{err::PathNotFound};
}

Result<WString> devicePathOrSessionMount(std::string_view hostPath) {
    const std::filesystem::path host = ZTRY(canonicalHostPath(hostPath));
    if (auto path = MountTable::current()->toDevicePath(host))
        return std::move(*path);

    const std::filesystem::path folder = host.parent_path();
    // Takes the lowest number whose device path is not already a mount point. If "\Host Folder 1"
    // is taken, the folder goes to "\Host Folder 2".
    for (int number = 1;; ++number) {
        const WString mountPoint = text::format(u"\\Host Folder %d", number);
        if (MountTable::current()->resolve(mountPoint)->isMountPoint)
            continue;
        // A session mount is not written to mounts.ini, so it lasts only as long as the current
        // table.
        ZTRY(MountTable::addSessionMount({mountPoint, folder}));
        return joinPath(mountPoint, text::fromUtf8(host.filename().string()));
    }
}

std::filesystem::path hostPathOf(WStringView devicePath) {
    auto location = MountTable::current()->resolve(devicePath);
    return location ? location->hostPath : std::filesystem::path();
}

}  // namespace zavro::fs
