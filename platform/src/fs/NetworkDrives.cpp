#include "platform/fs/NetworkDrives.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/fs/DevicePath.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/MountTable.h"
#include "platform/net/SmbClient.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::fs {

namespace {

// Where a connection's stand-in for the share's own folder lives on the host: the mount table
// wants a folder, and the share's folder has the attributes of one.
std::filesystem::path standInFolder(WStringView folder) {
    // Drops the folder's first character and turns separators into underscores, so the whole
    // device path becomes one host folder name, e.g. "\Net\docs" becomes "Net_docs".
    std::string name = text::toUtf8(folder.substr(1));
    for (char& c : name) {
        if (c == '\\' || c == '/')
            c = '_';
    }
    return MountTable::current()->deviceFolder() / "network" / name;
}

// Compares without case against every mount's device path, so a folder that differs only in case
// counts as taken.
bool isTaken(WStringView folder) {
    const auto table = MountTable::current();
    return std::any_of(table->mounts().begin(), table->mounts().end(), [&](const Mount& mount) {
        return text::equalsNoCase(mount.devicePath, folder);
    });
}

}  // namespace

Result<WString> connectNetworkDrive(WStringView remote, WStringView networkFolder) {
    WString share(remote);
    // The size check keeps the leading "\\" of a UNC path; "\\srv\docs\\" is trimmed to
    // "\\srv\docs".
    while (share.size() > 2 && share.back() == u'\\')
        share.pop_back();
    const auto parts = net::smb::splitUnc(share);
    if (!parts)
        return Failure{err::NoNetOrBadPath};
    // Connecting a share that is already connected returns its existing folder instead of failing;
    // remotes are compared without case against the trimmed path.
    for (const NetworkDrive& drive : networkDrives()) {
        if (text::equalsNoCase(drive.remote, share))
            return drive.folder;
    }
    // The share is listed before anything is created, so an unreachable share fails without
    // leaving a mount or a folder behind.
    ZTRY(net::smb::listFolder(share));

    const WString root = ZTRY(normalizePath(networkFolder));
    const WString name(pathName(share));
    WString folder = joinPath(root, name);
    // On a name clash the computer name is added: share "\\srv\docs" under root "\Net" tries
    // "\Net\docs" and then "\Net\docs on srv".
    if (isTaken(folder))
        folder = joinPath(root, name + u" on " + parts->computer);
    if (isTaken(folder))
        return Failure{err::AlreadyExists};
    // An existing root is fine; only other failures to create it stop the connection.
    if (auto made = createDirectory(root); !made && made.error() != err::AlreadyExists)
        return Failure{made.error()};

    Mount mount;
    mount.devicePath = folder;
    mount.hostFolder = standInFolder(folder);
    mount.remote = share;
    std::error_code error;
    std::filesystem::create_directories(mount.hostFolder, error);
    if (error)
        return Failure{errorFromErrno(error.value())};
    ZTRY(MountTable::addMount(std::move(mount)));
    return folder;
}

Result<void> disconnectNetworkDrive(WStringView folder) {
    const auto normalized = normalizePath(folder);
    if (!normalized || !networkDriveAt(*normalized))
        return Failure{err::NotConnected};
    const std::filesystem::path standIn = standInFolder(*normalized);
    ZTRY(MountTable::removeMount(*normalized));
    std::error_code ignored;
    // std::filesystem::remove deletes only an empty directory; any error is ignored, because the
    // mount is already gone.
    std::filesystem::remove(standIn, ignored);
    return {};
}

std::vector<NetworkDrive> networkDrives() {
    std::vector<NetworkDrive> drives;
    for (const Mount& mount : MountTable::current()->mounts()) {
        if (!mount.remote.empty())
            drives.push_back({mount.devicePath, mount.remote});
    }
    return drives;
}

// Matches the folder without case against each connected drive and returns that drive's remote
// path.
std::optional<WString> networkDriveAt(WStringView folder) {
    for (const NetworkDrive& drive : networkDrives()) {
        if (text::equalsNoCase(drive.folder, folder))
            return drive.remote;
    }
    return std::nullopt;
}

}  // namespace zavro::fs
