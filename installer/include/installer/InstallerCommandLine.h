#pragma once

#include <optional>

#include "platform/base/WString.h"

namespace zavro::installer {

// What the program was started for.
enum class Face {
    UpdateWindow,     // the update window of one application
    ApplicationList,  // every offered application
    SkinList,         // the home panel's skins
};

enum class SelfUpdateStep {
    None,
    Replace,       // "/update": the downloaded copy replaces the program
    DeleteCopy,    // "/delnew": the replaced program removes the downloaded copy
};

struct InstallerCommandLine {
    SelfUpdateStep selfUpdate = SelfUpdateStep::None;
    WString appSection;  // "[name]", empty without -app= or -file
    WString language;    // from -lang= or the -file name's prefix
    std::optional<int> installedVersion;  // × 100, only together with an application
    bool showAll = false;
    bool skins = false;
    bool oem = false;

    [[nodiscard]] Face face() const noexcept;
};

// Reads the program's command line: "/update" and "/delnew" as whole lines; "-app=", "-lang=",
// "-version=", "-showall", "-skins", "-file NAME" and "-OEM" anywhere in it.
[[nodiscard]] InstallerCommandLine parseInstallerCommandLine(WStringView line);

}  // namespace zavro::installer
