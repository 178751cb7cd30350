#pragma once

#include <optional>
#include <vector>

#include "installer/UpdateList.h"
#include "installer/UpdateRules.h"
#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The sections of the update list as records: "[General]", an application, a package of an
// application and a skin package.
namespace zavro::installer {

// This program's own version × 100; a list offering more offers to replace it.
inline constexpr int kOwnVersion = 110;
// Only the first packages of an application get a check box.
inline constexpr std::size_t kMaxPackages = 6;
// Fields as long as their buffers, terminator included.
inline constexpr std::size_t kNameCapacity = 64;
inline constexpr std::size_t kLanguageCapacity = 32;
inline constexpr std::size_t kPathCapacity = 260;
inline constexpr std::size_t kAddressCapacity = 1024;

inline constexpr WStringView kGeneralSection = u"[General]";

struct GeneralEntry {
    int version = kOwnVersion;
    WString selfUpdateAddress;
    std::vector<WString> applications;  // section names with their brackets
    std::vector<WString> languages;
};

struct ApplicationEntry {
    WString section;
    WString name;
    WString installName;
    int version = 100;
    WString versionRegKey;
    WString detectVersion;  // as written; parseDetectRule() reads it
    int lastOldVersion = 0;
    bool allowExplicitStorage = false;
    WString icon;
    WString iconVga;
    WString description;
    WString history;
    std::vector<WString> packages;  // at most kMaxPackages section names
};

// What the package choice depends on.
struct DeviceKind {
    bool xscale = false;
    int platformMajor = 5;
    bool highResolution = false;
};

struct PackageEntry {
    WString section;
    WString name;
    WString installName;
    WString address;  // full address of the CAB file for the device and language
    WString preview;  // skins only: the preview picture for the screen
};

[[nodiscard]] GeneralEntry readGeneral(const UpdateList& list);

// Fails with err::InvalidName when the install name is not safe as a file and key name.
[[nodiscard]] Result<ApplicationEntry> readApplication(const UpdateList& list, WStringView section);

// The package's address is "URL" + the language's part + the first CAB name present for the
// device, resolved against the base. Fails with err::InvalidName for an unsafe install name and
// err::FileNotFound when no CAB fits the device.
[[nodiscard]] Result<PackageEntry> readPackage(const UpdateList& list, WStringView section,
                                               WStringView language, const DeviceKind& device,
                                               WStringView base);

// A skin package: "CAB_VGA" on high-resolution screens, else "CAB", and its preview.
[[nodiscard]] Result<PackageEntry> readSkin(const UpdateList& list, WStringView section,
                                            const DeviceKind& device, WStringView base);

}  // namespace zavro::installer
