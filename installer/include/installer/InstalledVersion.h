#pragma once

#include <optional>

#include "installer/UpdateEntries.h"

namespace zavro::installer {

struct InstalledVersion {
    int version = 0;         // × 100; 0 when not installed
    bool estimated = false;  // taken from "LastOldVersion" because the detection file is older
    WString language;        // from the version key, when it names one
};

// Where an application's installed version comes from, first match wins: the version the
// command line gave for it, the "Version" of its "VersionRegKey", the platform installer's
// "SOFTWARE\Apps\<InstallName>" together with its "DetectVersion" file.
[[nodiscard]] InstalledVersion installedVersion(const ApplicationEntry& app,
                                                std::optional<int> givenVersion);

}  // namespace zavro::installer
