/*
 * Finds which version of an application is installed, in order: a version given on the command
 * line, a Version value under the application's own registry key, then a detection rule applied to
 * a file in the folder recorded under kAppsKey. Several cases give a default InstalledVersion: a
 * versionRegKey that does not open, an Apps key that is missing or has Instl at zero, and any
 * failed step of the rule. A versionRegKey without a Version value falls through to the Apps key.
 */
#include "installer/InstalledVersion.h"

#include "platform/fs/FileFinder.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Time.h"

namespace zavro::installer {

namespace {

// The trailing backslash lets installName be appended directly.
constexpr WStringView kAppsKey = u"SOFTWARE\\Apps\\";

// The detection file's verdict: the offered version when the file is newer than the date, else
// the last old version, estimated.
InstalledVersion detectVersion(const ApplicationEntry& app, const registry::Key& appKey) {
    const std::optional<DetectRule> rule = parseDetectRule(app.detectVersion);
    if (!rule)
        return {};
    WString path = rule->path;
    // A relative rule path is joined to InstlDir with one separating backslash. For example,
    // \Apps\Tool and tool.exe give \Apps\Tool\tool.exe.
    if (!path.starts_with(u'\\')) {
        std::optional<WString> folder = registry::readString(appKey, u"InstlDir");
        if (!folder || folder->empty())
            return {};
        if (!folder->ends_with(u'\\'))
            *folder += u'\\';
        path = *folder + path;
    }
    fs::FindData data;
    if (fs::FileFinder::findFirst(path, data) == nullptr)
        return {};
    sys::SystemTime day;
    day.year = static_cast<std::uint16_t>(rule->year);
    day.month = static_cast<std::uint16_t>(rule->month);
    day.day = static_cast<std::uint16_t>(rule->day);
    // An impossible date in the rule leaves the version unknown.
    const std::optional<sys::FileTime> since = sys::systemTimeToFileTime(day);
    if (!since)
        return {};
    // Only a file written strictly after the rule's date counts as the offered version.
    if (data.lastWriteTime > *since)
        return {app.version, false, {}};
    return {app.lastOldVersion, true, {}};
}

}  // namespace

InstalledVersion installedVersion(const ApplicationEntry& app, std::optional<int> givenVersion) {
    if (givenVersion)
        return {*givenVersion, false, {}};
    if (!app.versionRegKey.empty()) {
        auto key = registry::openKey(registry::RootKey::LocalMachine, app.versionRegKey);
        if (!key)
            return {};
        if (const auto version = registry::readDword(*key, u"Version")) {
            WString language = registry::readString(*key, u"Language").value_or(u"");
            // The language is cut to leave room for a terminator in a field of kLanguageCapacity.
            language.resize(std::min(language.size(), kLanguageCapacity - 1));
            return {static_cast<int>(*version), false, std::move(language)};
        }
    }
    auto appKey = registry::openKey(registry::RootKey::LocalMachine, WString(kAppsKey) + app.installName);
    if (!appKey || registry::readDword(*appKey, u"Instl").value_or(0) == 0)
        return {};
    return detectVersion(app, *appKey);
}

}  // namespace zavro::installer
