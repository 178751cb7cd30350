#pragma once

#include <filesystem>
#include <map>
#include <string>

// Test packages: cabinets built with gcab from a setup file and the files it names, checked
// with cabextract.
namespace zavro::installer::testing {

// A "_setup.xml" that puts each file of `files` (cabinet name → device file name) into the
// install folder, and sets "HKLM\Software\Zavro\<appName>" "Version" to 125.
std::string setupXml(const std::string& appName, const std::string& installDir,
                     const std::map<std::string, std::string>& files,
                     const std::string& folder = "%InstallDir%");

// Builds `cab` from the setup file and the cabinet files with their contents; fails the test
// when gcab or cabextract does not accept it.
void buildCab(const std::filesystem::path& cab, const std::string& setup,
              const std::map<std::string, std::string>& contents);

}  // namespace zavro::installer::testing
