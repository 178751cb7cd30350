#pragma once

#include <optional>
#include <vector>

#include "installer/InstallerCommandLine.h"
#include "installer/InstalledVersion.h"
#include "installer/UpdateEntries.h"

namespace zavro::installer {

enum class ApplicationState {
    NewVersion,    // installed, and the offer is newer
    NotInstalled,
    Current,       // installed at the offered version or later
};

struct ApplicationRecord {
    ApplicationEntry entry;
    InstalledVersion installed;
    int iconIndex = -1;

    [[nodiscard]] ApplicationState state() const noexcept;
};

// The records of the applications the list offers, in its order; with an application filter only
// that one. Applications whose section is missing or refused are left out.
[[nodiscard]] std::vector<ApplicationRecord> readApplicationRecords(
    const UpdateList& list, const InstallerCommandLine& command);

}  // namespace zavro::installer

namespace zavro::installer {

// The words of the update window's version text, from the string table.
struct VersionTexts {
    WString installed;  // "Installed version: "
    WString available;  // "Available version: "
    WString none;       // "None"
    WString orLater;    // " (or later) "
};

// "Installed version:\t1.10 \nAvailable version:\t1.25": "None" for an installed value of 100
// or less, "or later" after an estimated one.
[[nodiscard]] WString versionSummary(const ApplicationRecord& record, const VersionTexts& texts);

}  // namespace zavro::installer
