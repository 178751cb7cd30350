#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The device's mount table: which host folder each device folder shows. It is data, kept in
// "mounts.ini" in the device folder and written with the defaults on first use:
//
//   [\]                      the store: the device's own root
//   host = store             (a relative host path is taken from the device folder)
//   [\Windows]
//   host = {install}         (the installed programs)
//   options = rom            (read-only; every file carries the ROM attribute)
//   [\Home]
//   host = /home/me
//   options = card           (a storage card: a top-level folder with the temporary attribute)
//   [\*]
//   host = /media/me         (every folder inside becomes a storage card named after it)
//   options = card
//
// A network drive names its share ("remote = \\HOST\share"): its items are the share's,
// through the redirector, and its host folder only stands for the share's own folder.
//
// The option "noxattr" keeps hidden, system and archive attributes out of extended attributes
// on file systems that misbehave with them.
namespace zavro::fs {

struct Mount {
    WString devicePath;  // normalised; "\*" for a folder of volumes
    std::filesystem::path hostFolder;
    bool rom = false;
    bool storageCard = false;
    bool noXattr = false;
    bool session = false;  // this process only; never written to the file
    WString remote{};      // a network drive's share, \\HOST\share; empty for host folders

    [[nodiscard]] bool isVolumeFolder() const noexcept { return devicePath == u"\\*"; }
};

// Where a device path lives on the host, with what the mount says about it.
struct HostLocation {
    WString devicePath;  // normalised
    std::filesystem::path hostPath;
    bool rom = false;
    bool noXattr = false;
    bool isMountPoint = false;   // the folder of a mount other than the root
    bool isStorageCard = false;  // the root folder of a storage card
    bool parentExists = true;    // the folder holding the item exists on the host
    WString remote{};            // on a network drive: the item's UNC path
};

// A mount seen from the folder that holds it: a name merged into that folder's listing.
struct MountPoint {
    WString name;
    std::filesystem::path hostFolder;
    bool storageCard = false;
};

class MountTable {
public:
    // The table of the current device (device::deviceFolder()): read from its mounts.ini, which
    // is written with the defaults when missing; the store and its standard folders are created
    // on first use. Follows device::setDeviceFolder.
    [[nodiscard]] static std::shared_ptr<const MountTable> current();

    // Adds a mount to the current device, replacing one with the same device folder, and saves
    // the table. The host folder must exist.
    static Result<void> addMount(Mount mount);
    // Adds a mount for this process only, not written to the table's file: how a tool reaches a
    // host folder outside the device for one run.
    static Result<void> addSessionMount(Mount mount);
    static Result<void> removeMount(WStringView devicePath);

    // Reads a device's table, writing the defaults when the file is missing. The user's default
    // device gets the user's documents, home and removable volumes; any other device only its
    // store and \Windows.
    [[nodiscard]] static Result<MountTable> load(const std::filesystem::path& deviceFolder,
                                                 bool defaultDevice);
    [[nodiscard]] static MountTable defaults(const std::filesystem::path& deviceFolder,
                                             bool defaultDevice);
    [[nodiscard]] static MountTable parse(std::string_view text,
                                          const std::filesystem::path& deviceFolder);
    [[nodiscard]] std::string format() const;
    Result<void> save() const;

    [[nodiscard]] const std::vector<Mount>& mounts() const noexcept { return m_mounts; }
    [[nodiscard]] const std::filesystem::path& deviceFolder() const noexcept {
        return m_deviceFolder;
    }
    void add(Mount mount);
    bool remove(WStringView devicePath);

    // Device path to host path. Components that do not exist with the exact case are matched
    // without regard to case in their folder; components that do not exist at all are kept as
    // given, so the result also names items about to be created. Fails for ".." above the root.
    // AsSpelled takes the components as given without asking the host about them: for a caller
    // that opens the result at once and resolves it again should the open fail.
    enum class Spelling { AnyCase, AsSpelled };
    [[nodiscard]] Result<HostLocation> resolve(WStringView devicePath,
                                               Spelling spelling = Spelling::AnyCase) const;

    // Host path to device path: the mount with the longest matching host folder wins. Nothing
    // when the host path lies outside every mount.
    [[nodiscard]] std::optional<WString> toDevicePath(const std::filesystem::path& hostPath) const;

    // The mounts that show up as items of a device folder (normalised), storage cards of volume
    // folders included.
    [[nodiscard]] std::vector<MountPoint> mountPointsIn(WStringView folder) const;

private:
    static Result<void> addMount(Mount mount, bool save);
    // The device's own writable folders beneath the read-only \Windows.
    static std::vector<Mount> writablePlacesUnderWindows(const std::filesystem::path& deviceFolder);

    std::filesystem::path m_deviceFolder;
    std::vector<Mount> m_mounts;
};

}  // namespace zavro::fs
