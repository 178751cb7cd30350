#pragma once

#include <optional>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The redirector: SMB shares connected as folders of the device's network folder. A connection
// is a mount of the device's table ("remote = \\HOST\share"), so it lasts until it is
// disconnected and every program of the device sees it.
namespace zavro::fs {

struct NetworkDrive {
    WString folder;  // the device folder, "\Network\share"
    WString remote;  // "\\HOST\share"
};

// Connects a share (or a folder of one) after asking the computer for it, and returns the device
// folder that shows it: the network folder's item named after the share ("share on HOST" when a
// share of another computer has that name). A share already connected keeps its folder.
// err::NoNetOrBadPath for a path that names no share, else the redirector's failure.
[[nodiscard]] Result<WString> connectNetworkDrive(WStringView remote, WStringView networkFolder);

// err::NotConnected when the folder shows no share.
Result<void> disconnectNetworkDrive(WStringView folder);

// The connections, in the order they were made.
[[nodiscard]] std::vector<NetworkDrive> networkDrives();

// The share a device folder shows, if it is a network drive.
[[nodiscard]] std::optional<WString> networkDriveAt(WStringView folder);

}  // namespace zavro::fs
