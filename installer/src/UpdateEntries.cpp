/*
 * Turns sections of a parsed update list into typed entries for the general section, applications,
 * packages and skins. Packages and skins share one reader. It checks the names, takes the first
 * non-empty CAB value from a key order the caller gives, and builds the download address from the
 * section's URL, an optional language value and that CAB name, resolved against a base address.
 * readPackage derives the key order from the device, while readSkin uses a single key chosen by
 * screen resolution.
 */
#include "installer/UpdateEntries.h"

#include <array>
#include <span>

namespace zavro::installer {

namespace {

// Name and install name, common to applications and packages.
Result<void> readNames(const UpdateList& list, WStringView section, WString& name,
                       WString& installName) {
    name = list.text(section, u"Name", kNameCapacity);
    installName = list.text(section, u"InstallName", kNameCapacity);
    // An unsafe install name fails the whole entry with InvalidName, and callers using ZTRY pass
    // that failure on.
    if (!isSafeInstallName(installName))
        return Failure{err::InvalidName};
    return {};
}

WString firstPresent(const UpdateList& list, WStringView section,
                     std::span<const WStringView> keys) {
    // Keys are tried in the given order, and a key that is present but empty counts as absent.
    // When no key has text the result is empty.
    for (const WStringView key : keys) {
        WString value = list.text(section, key, kPathCapacity);
        if (!value.empty())
            return value;
    }
    return {};
}

Result<PackageEntry> readPackageWith(const UpdateList& list, WStringView section,
                                     WStringView language, std::span<const WStringView> cabKeys,
                                     WStringView base) {
    PackageEntry package;
    package.section = section;
    ZTRY(readNames(list, section, package.name, package.installName));
    const WString cab = firstPresent(list, section, cabKeys);
    if (cab.empty())
        return Failure{err::FileNotFound};
    WString address = list.text(section, u"URL", kAddressCapacity);
    if (!language.empty())
        address += list.text(section, language, kAddressCapacity);
    address += cab;
    package.address = resolveAddress(base, address);
    return package;
}

}  // namespace

GeneralEntry readGeneral(const UpdateList& list) {
    GeneralEntry general;
    // A missing or unreadable Version falls back to kOwnVersion.
    general.version = list.integer(kGeneralSection, u"Version", kOwnVersion);
    general.selfUpdateAddress = list.text(kGeneralSection, u"WebInstaller_ARM", kAddressCapacity);
    general.applications = splitList(list.value(kGeneralSection, u"Applications").value_or(u""));
    general.languages = splitList(list.value(kGeneralSection, u"Languages").value_or(u""));
    return general;
}

Result<ApplicationEntry> readApplication(const UpdateList& list, WStringView section) {
    ApplicationEntry app;
    app.section = section;
    ZTRY(readNames(list, section, app.name, app.installName));
    // An application without a readable Version is taken as version 100.
    app.version = list.integer(section, u"Version", 100);
    app.versionRegKey = list.text(section, u"VersionRegKey", kPathCapacity);
    app.detectVersion = list.text(section, u"DetectVersion", kPathCapacity);
    app.lastOldVersion = list.integer(section, u"LastOldVersion", 0);
    app.allowExplicitStorage = list.integer(section, u"AllowExplicitStorage", 0) != 0;
    app.icon = list.text(section, u"Icon", kAddressCapacity);
    app.iconVga = list.text(section, u"IconVGA", kAddressCapacity);
    app.description = list.text(section, u"Description", kAddressCapacity);
    app.history = list.text(section, u"History", kAddressCapacity);
    app.packages = splitList(list.value(section, u"CABs").value_or(u""));
    // Only the first kMaxPackages package sections are kept, and any later names are dropped.
    if (app.packages.size() > kMaxPackages)
        app.packages.resize(kMaxPackages);
    return app;
}

Result<PackageEntry> readPackage(const UpdateList& list, WStringView section, WStringView language,
                                 const DeviceKind& device, WStringView base) {
    // Keys run from most specific to most general, and the six branches fill at most six slots.
    // For example, an XScale device with platformMajor 5 and low resolution tries CAB_XScale,
    // CAB_Magneto, CAB_ARMv4, CAB_ARM, then CAB.
    std::array<WStringView, 6> keys;
    std::size_t count = 0;
    if (device.xscale)
        keys[count++] = u"CAB_XScale";
    if (device.platformMajor > 4)
        keys[count++] = u"CAB_Magneto";
    if (device.platformMajor > 3)
        keys[count++] = u"CAB_ARMv4";
    keys[count++] = u"CAB_ARM";
    if (device.highResolution)
        keys[count++] = u"CAB_VGA";
    keys[count++] = u"CAB";
    return readPackageWith(list, section, language, std::span(keys.data(), count), base);
}

Result<PackageEntry> readSkin(const UpdateList& list, WStringView section, const DeviceKind& device,
                              WStringView base) {
    // A skin has no language part and a single key. A high-resolution device never falls back to
    // plain CAB, so a skin section without CAB_VGA fails with FileNotFound there.
    const WStringView cabKey = device.highResolution ? u"CAB_VGA" : u"CAB";
    PackageEntry skin = ZTRY(readPackageWith(list, section, {}, std::span(&cabKey, 1), base));
    // The preview follows the same resolution choice as the CAB key.
    skin.preview = list.text(section, device.highResolution ? u"PreviewVGA" : u"Preview",
                             kAddressCapacity);
    return skin;
}

}  // namespace zavro::installer
