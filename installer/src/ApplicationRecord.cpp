/*
 * Turns the update list's applications into records that pair each entry with its installed
 * version, and builds the two-line version text the update window shows. readApplicationRecords
 * supplies the records, and state() and versionSummary read them.
 */
#include "installer/ApplicationRecord.h"

#include "platform/text/Case.h"

namespace zavro::installer {

// A version of 0 or below means nothing is installed; otherwise it is compared with the offered
// one: installed 110 against offered 125 gives NewVersion, and 125 or more gives Current.
ApplicationState ApplicationRecord::state() const noexcept {
    if (installed.version <= 0)
        return ApplicationState::NotInstalled;
    return installed.version < entry.version ? ApplicationState::NewVersion
                                             : ApplicationState::Current;
}

std::vector<ApplicationRecord> readApplicationRecords(const UpdateList& list,
                                                      const InstallerCommandLine& command) {
    std::vector<ApplicationRecord> records;
    for (const WString& section : readGeneral(list).applications) {
        // Without -app= every listed application is kept; with it, only the matching section,
        // compared without case.
        const bool chosen = text::equalsNoCase(section, command.appSection);
        if (!command.appSection.empty() && !chosen)
            continue;
        auto entry = readApplication(list, section);
        // A section that fails to read, such as one with an unsafe install name, is left out.
        if (!entry)
            continue;
        ApplicationRecord record{std::move(*entry), {}, -1};
        // Only the chosen application gets the version given on the command line.
        record.installed =
            installedVersion(record.entry, chosen ? command.installedVersion : std::nullopt);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace zavro::installer

namespace zavro::installer {

WString versionSummary(const ApplicationRecord& record, const VersionTexts& texts) {
    WString summary = texts.installed;
    // Versions up to 100 show texts.none; 125 shows "1.25 ", followed by texts.orLater when
    // estimated.
    if (record.installed.version <= 100) {
        summary += u"\t" + texts.none;
    } else {
        summary += u"\t" + versionText(record.installed.version) + u" ";
        if (record.installed.estimated)
            summary += texts.orLater;
    }
    summary += u"\n" + texts.available + u"\t" + versionText(record.entry.version);
    return summary;
}

}  // namespace zavro::installer
