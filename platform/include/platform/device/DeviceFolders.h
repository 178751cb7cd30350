#pragma once

#include <filesystem>

// Where a device lives on the host. A device is a host folder holding its store (the file system
// root "\"), its mount table, its registry and, when the session has no runtime folder, its
// runtime files. The user's default device is $XDG_DATA_HOME/zavro/device; tests and `--device`
// pick another one through $ZAVRO_DEVICE or setDeviceFolder.
namespace zavro::device {

// The device's host folder: the one set by setDeviceFolder, else $ZAVRO_DEVICE, else
// $XDG_DATA_HOME/zavro/device (~/.local/share/zavro/device). Not created here.
[[nodiscard]] std::filesystem::path deviceFolder();

// Chooses the device for this process (before anything of the device is used).
void setDeviceFolder(const std::filesystem::path& folder);

// Whether this process uses the user's default device, which starts with mounts for the user's
// documents, home and removable volumes; any other device starts with its store and \Windows.
[[nodiscard]] bool isDefaultDevice();

// Folder for files that live as long as the session: single-instance markers, named events,
// window lookups between the programs of one device. Under $XDG_RUNTIME_DIR, one per device;
// without it, "run" inside the device folder. Created on first use.
[[nodiscard]] std::filesystem::path runtimeFolder();

// The folder of the installed deliverables, which the device shows as \Windows: $ZAVRO_INSTALL_DIR
// when set, else the folder of the running program when NamespaceCore.dll is beside it, else the
// build's own output folder.
[[nodiscard]] std::filesystem::path installFolder();

}  // namespace zavro::device
