/*
 * Builds test cabinets. setupXml writes a provisioning document that makes the install folder,
 * extracts the listed files into it and writes Version and Path registry values. buildCab stores
 * that document as _setup.xml together with the given files and packs them with gcab. It then
 * tests the result with cabextract, so a broken cabinet fails the test where it is built rather
 * than later during installation.
 */
#include "TestPackage.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/RunProgram.h"
#include "testing/TestDevice.h"

namespace zavro::installer::testing {

// Each entry of files becomes one Extract under the folder characteristic, which defaults to
// %InstallDir%.
std::string setupXml(const std::string& appName, const std::string& installDir,
                     const std::map<std::string, std::string>& files, const std::string& folder) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<wap-provisioningdoc>\n"
                      "  <characteristic type=\"Install\">\n"
                      "    <parm name=\"InstallPhase\" value=\"install\" />\n"
                      "    <parm name=\"AppName\" value=\"" + appName + "\" />\n"
                      "    <parm name=\"InstallDir\" value=\"" + installDir +
                      "\" translation=\"install\" />\n"
                      "  </characteristic>\n"
                      "  <characteristic type=\"FileOperation\">\n"
                      "    <characteristic type=\"" + folder + "\" translation=\"install\">\n"
                      "      <characteristic type=\"MakeDir\" />\n";
    // Keys are cabinet member names and values are device file names. For example, {"a.bin" →
    // "App.exe"} extracts member a.bin as App.exe. std::map iteration emits the entries in key
    // order.
    for (const auto& [source, name] : files) {
        xml += "      <characteristic type=\"" + name + "\" translation=\"install\">\n"
               "        <characteristic type=\"Extract\">\n"
               "          <parm name=\"Source\" value=\"" + source + "\" />\n"
               "        </characteristic>\n"
               "      </characteristic>\n";
    }
    // Version is always written as 125, whatever appName is. Path takes %InstallDir%, so the
    // registry records the folder chosen at install time.
    xml += "    </characteristic>\n  </characteristic>\n"
           "  <characteristic type=\"Registry\">\n"
           "    <characteristic type=\"HKLM\\Software\\Zavro\\" + appName + "\">\n"
           "      <parm name=\"Version\" value=\"125\" datatype=\"integer\" />\n"
           "      <parm name=\"Path\" value=\"%InstallDir%\" datatype=\"string\" />\n"
           "    </characteristic>\n  </characteristic>\n</wap-provisioningdoc>\n";
    return xml;
}

void buildCab(const std::filesystem::path& cab, const std::string& setup,
              const std::map<std::string, std::string>& contents) {
    // Source files go into a sibling folder named after the cabinet's stem, so /t/app.cab uses
    // /t/app.files. Several cabinets in one folder therefore don't overwrite each other's members.
    const std::filesystem::path folder = cab.parent_path() / (cab.stem().string() + ".files");
    std::filesystem::create_directories(folder);
    // For gcab, -c creates the cabinet, -z compresses it, and -n stores members by base name
    // without their host folder.
    std::vector<std::string> args{"-c", "-z", "-n", cab.string()};
    // _setup.xml is written and added before any content file.
    zavro::testing::TestDevice::writeHostFile(folder / "_setup.xml", setup);
    args.push_back((folder / "_setup.xml").string());
    for (const auto& [name, content] : contents) {
        zavro::testing::TestDevice::writeHostFile(folder / name, content);
        args.push_back((folder / name).string());
    }
    // A failed ASSERT in a void function only returns from buildCab. The caller keeps running
    // unless it checks HasFatalFailure.
    const auto made = zavro::testing::runProgram("/usr/bin/gcab", args);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // cabextract -t tests the archive without extracting it. Its output is shown when the check
    // fails.
    const auto checked = zavro::testing::runProgram("/usr/bin/cabextract", {"-t", cab.string()});
    ASSERT_EQ(checked.exitCode, 0) << checked.out << checked.err;
}

}  // namespace zavro::installer::testing
