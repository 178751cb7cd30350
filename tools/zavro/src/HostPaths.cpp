/*
 * Turns host paths into device paths and back through the current mount table. canonicalHostPath
 * makes a path absolute and weakly canonical, so that devicePathOf can match it against the
 * mounts. When no mount covers the path, devicePathOf mounts the file's parent folder for the
 * session under the first free "\Host Folder N" name and joins the file name onto it. hostPathOf
 * resolves the other way and gives an empty path when nothing resolves.
 */
#include "HostPaths.h"

#include "platform/fs/DevicePath.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Format.h"
#include "platform/text/Utf.h"

namespace zavro::cli {

Result<std::filesystem::path> canonicalHostPath(std::string_view hostPath) {
    // Relative paths start at the working folder, whether or not they exist yet.
    std::error_code error;
    std::filesystem::path host = std::filesystem::absolute(hostPath, error);
    if (!error)
        host = std::filesystem::weakly_canonical(host, error);
    // The error code may come from either step, since weakly_canonical only runs when absolute
    // succeeded.
    if (error)
        return Failure{errorFromErrno(error.value())};
    return host;
}

Result<WString> devicePathOf(std::string_view hostPath) {
    const std::filesystem::path host = ZTRY(canonicalHostPath(hostPath));
    if (auto path = fs::MountTable::current()->toDevicePath(host))
        return std::move(*path);

    const std::filesystem::path folder = host.parent_path();
    // Numbers start at 1 and skip each name that is already a mount point: with "\Host Folder 1"
    // taken, the mount becomes "\Host Folder 2".
    for (int number = 1;; ++number) {
        const WString mountPoint = text::format(u"\\Host Folder %d", number);
        if (fs::MountTable::current()->resolve(mountPoint)->isMountPoint)
            continue;
        ZTRY(fs::MountTable::addSessionMount({mountPoint, folder}));
        return fs::joinPath(mountPoint, text::fromUtf8(host.filename().string()));
    }
}

std::filesystem::path hostPathOf(WStringView devicePath) {
    auto location = fs::MountTable::current()->resolve(devicePath);
    return location ? location->hostPath : std::filesystem::path();
}

}  // namespace zavro::cli
