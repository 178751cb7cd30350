// Installing packages built with gcab into a test device, by the engine and by wceload.exe.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "TestPackage.h"
#include "installer/CabInstall.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Shortcut.h"
#include "testing/RunProgram.h"
#include "testing/TestDevice.h"

namespace zavro::installer {
namespace {

using registry::RootKey;
using zavro::testing::TestDevice;

// Each test gets its own TestDevice. Its store, temp and install folders are where the helpers
// below build packages and where the assertions look.
class CabInstallTest : public ::testing::Test {
protected:
    // Writes name.cab under the device's temp packages folder from the given setup XML. Every cab
    // holds the same two files, README~1.001 with "read me" and MAIN~1.002 with "program", and the
    // setup maps these stored names to real file names.
    std::filesystem::path cab(const std::string& name, const std::string& setup) {
        const std::filesystem::path file = m_device.temp() / "packages" / (name + ".cab");
        testing::buildCab(file, setup, {{"README~1.001", "read me"}, {"MAIN~1.002", "program"}});
        return file;
    }

    // Every file and folder of the store but the staging folders of \Temp.
    std::set<std::string> storeContents() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_device.store())) {
            const std::string name = entry.path().lexically_relative(m_device.store()).string();
            // rfind from position 0 matches only at the start, so this is a prefix test on the
            // path relative to the store.
            if (name.rfind("Temp", 0) != 0)
                names.insert(name);
        }
        return names;
    }

    TestDevice m_device;
};

TEST_F(CabInstallTest, PutsTheFilesShortcutsAndRegistryValuesInPlace) {
    // The expectations below show that %CE1% maps to \Program Files. The shortcut added under
    // %CE11% lands in \Windows\Start Menu\Programs.
    std::string setup = testing::setupXml("Zavro Test", "%CE1%\\Zavro Test",
                                          {{"README~1.001", "readme.txt"}, {"MAIN~1.002", "main.exe"}});
    // The shortcut block is inserted just before the file characteristic closes and the Registry
    // one opens, so it depends on the exact text setupXml emits.
    setup.insert(setup.find("  </characteristic>\n  <characteristic type=\"Registry\">"),
                 "    <characteristic type=\"%CE11%\"><characteristic type=\"Zavro Test.lnk\">"
                 "<characteristic type=\"Shortcut\"><parm name=\"Source\" value=\"%InstallDir%\\main.exe\"/>"
                 "</characteristic></characteristic></characteristic>\n");
    const auto package = cab("test", setup);
    const auto installed = installCab(package);
    ASSERT_TRUE(installed.ok()) << installed.error();
    EXPECT_EQ(installed->appName, u"Zavro Test");
    EXPECT_EQ(installed->installDir, u"\\Program Files\\Zavro Test");
    // Both stored files were extracted, so the count is 2.
    EXPECT_EQ(installed->files, 2u);
    const auto folder = m_device.store() / "Program Files" / "Zavro Test";
    EXPECT_EQ(TestDevice::readHostFile(folder / "readme.txt"), "read me");
    EXPECT_EQ(TestDevice::readHostFile(folder / "main.exe"), "program");
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, u"Software\\Zavro\\Zavro Test", u"Version"),
              125u);
    EXPECT_EQ(registry::readString(RootKey::LocalMachine, u"Software\\Zavro\\Zavro Test", u"Path"),
              u"\\Program Files\\Zavro Test");
    // SOFTWARE\Apps holds the install record: Instl 1 and InstlDir. These are the values
    // offeredSkins reads to decide whether something is already installed.
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, u"SOFTWARE\\Apps\\Zavro Test", u"Instl"), 1u);
    EXPECT_EQ(registry::readString(RootKey::LocalMachine, u"SOFTWARE\\Apps\\Zavro Test", u"InstlDir"),
              u"\\Program Files\\Zavro Test");
    const auto shortcut = sys::readShortcut(u"\\Windows\\Start Menu\\Programs\\Zavro Test.lnk");
    ASSERT_TRUE(shortcut.ok()) << shortcut.error();
    EXPECT_EQ(shortcut->target, u"\\Program Files\\Zavro Test\\main.exe");
    // The executable is only a file now: nothing of the package ran, and nothing is executable.
    EXPECT_EQ(std::filesystem::status(folder / "main.exe").permissions() &
                  std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
}

TEST_F(CabInstallTest, RegistryValuesKeepTheirTypes) {
    // withValues places the given parm elements in an HKCU\Software\Types key, inserted just
    // before the setup's outer characteristic closes.
    const auto withValues = [](const std::string& values) {
        std::string setup = testing::setupXml("Zavro Test", "%CE1%\\Zavro Test", {{"README~1.001", "a.txt"}});
        const std::string key = "<characteristic type=\"HKCU\\Software\\Types\">" + values +
                                "</characteristic>";
        setup.insert(setup.find("  </characteristic>\n</wap-provisioningdoc>"), key);
        return setup;
    };
    const auto installed = installCab(cab("types", withValues(
        "<parm name=\"Bytes\" value=\"0aFF00\" datatype=\"binary\"/>"
        "<parm name=\"List\" value=\"one&#xF000;%InstallDir%\" datatype=\"multiplestring\"/>"
        "<parm name=\"Path\" value=\"%CE5%\\x\" datatype=\"expandstring\"/>"
        "<parm name=\"Big\" value=\"4294967295\" datatype=\"integer\"/>")));
    ASSERT_TRUE(installed.ok()) << installed.error();
    const auto key = registry::openKey(RootKey::CurrentUser, u"Software\\Types");
    ASSERT_TRUE(key.ok());
    const auto bytes = key->queryValue(u"Bytes");
    EXPECT_EQ(bytes->type, registry::type::Binary);
    // Binary values are read as hex pairs, one byte per two digits with case ignored, so "0aFF00"
    // gives the bytes 0A FF 00.
    EXPECT_EQ(bytes->data, (std::vector<std::byte>{std::byte{0x0A}, std::byte{0xFF}, std::byte{0}}));
    const auto list = key->queryValue(u"List");
    // In a multiplestring value, the character U+F000 splits the strings, and %InstallDir% is
    // expanded within each one.
    EXPECT_EQ(list->type, registry::type::MultiSz);
    // Each string ends in a terminator, and the list in one more.
    std::u16string expected = u"one";
    expected += u'\0';
    expected += u"\\Program Files\\Zavro Test";
    expected.append(2, u'\0');
    // The data is UTF-16, so its size in bytes is twice the count of code units.
    EXPECT_EQ(list->data.size(), expected.size() * 2);
    EXPECT_EQ(std::memcmp(list->data.data(), expected.data(), list->data.size()), 0);
    EXPECT_EQ(key->queryValue(u"Path")->type, registry::type::ExpandSz);
    // 4294967295 is the largest value a 32-bit DWORD holds, so it is kept whole. One more is
    // refused in the loop below.
    EXPECT_EQ(registry::readDword(*key, u"Big"), 4294967295u);

    // A value that is not what its type says refuses the whole package.
    ASSERT_TRUE(registry::openKey(RootKey::LocalMachine, u"SOFTWARE\\Apps")->deleteKey(u"Zavro Test").ok());
    // The earlier record is deleted first, so the check below shows that each refused package
    // leaves no record. The cases are: text after the digits, a value over 32 bits, an odd count
    // of hex digits, characters that are not hex, and an unknown type.
    for (const char* bad : {"<parm name=\"N\" value=\"12x\" datatype=\"integer\"/>",
                            "<parm name=\"N\" value=\"4294967296\" datatype=\"integer\"/>",
                            "<parm name=\"B\" value=\"abc\" datatype=\"binary\"/>",
                            "<parm name=\"B\" value=\"zz\" datatype=\"binary\"/>",
                            "<parm name=\"U\" value=\"1\" datatype=\"unknown\"/>"}) {
        EXPECT_EQ(installCab(cab("bad", withValues(bad))).error(), err::InvalidData) << bad;
        // No Apps record means refusal happens before any install record is written.
        EXPECT_FALSE(registry::openKey(RootKey::LocalMachine, u"SOFTWARE\\Apps\\Zavro Test").ok()) << bad;
    }
}

TEST_F(CabInstallTest, ADestinationTakesThePlaceOfTheInstallFolder) {
    const auto package = cab("dest", testing::setupXml("Zavro Test", "%CE1%\\Zavro Test",
                                                       {{"README~1.001", "readme.txt"}}));
    // The destination replaces the setup's own folder entirely, and nothing is created under
    // \Program Files.
    const auto installed = installCab(package, u"\\My Documents\\Zavro Test");
    ASSERT_TRUE(installed.ok()) << installed.error();
    EXPECT_TRUE(std::filesystem::exists(m_device.store() / "My Documents" / "Zavro Test" / "readme.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_device.store() / "Program Files" / "Zavro Test"));
}

TEST_F(CabInstallTest, PackagesNamingPlacesOutsideTheirFoldersWriteNothing) {
    // Each case names a file, folder, install folder, shortcut or application that would land
    // outside its folder, or uses an absolute device folder or a host folder. Every case must fail
    // with InvalidName.
    const struct {
        const char* what;
        std::string setup;
    } cases[] = {
        {"a file name climbing out",
         testing::setupXml("Zavro Test", "%CE1%\\Zavro Test", {{"README~1.001", "..\\..\\evil.txt"}})},
        {"a file name with a folder",
         testing::setupXml("Zavro Test", "%CE1%\\Zavro Test", {{"README~1.001", "a\\evil.txt"}})},
        {"an absolute folder",
         testing::setupXml("Zavro Test", "%CE1%\\Zavro Test", {{"README~1.001", "evil.txt"}}, "\\Temp")},
        {"a host folder",
         testing::setupXml("Zavro Test", "%CE1%\\Zavro Test", {{"README~1.001", "evil.txt"}}, "/tmp")},
        {"a folder climbing out",
         testing::setupXml("Zavro Test", "%CE1%\\Zavro Test", {{"README~1.001", "evil.txt"}},
                           "%InstallDir%\\..\\..\\..")},
        {"an install folder climbing out",
         testing::setupXml("Zavro Test", "%CE1%\\..\\..", {{"README~1.001", "evil.txt"}})},
        {"a shortcut name climbing out",
         [] {
             // The shortcut case is built in a lambda because it patches the generated setup
             // rather than passing an argument.
             std::string setup = testing::setupXml("Zavro Test", "%CE1%\\Zavro Test", {{"README~1.001", "a.txt"}});
             setup.insert(setup.find("  </characteristic>\n  <characteristic type=\"Registry\">"),
                          "<characteristic type=\"%CE11%\"><characteristic type=\"..\\..\\x.lnk\">"
                          "<characteristic type=\"Shortcut\"><parm name=\"Source\" value=\"%InstallDir%\\a.txt\"/>"
                          "</characteristic></characteristic></characteristic>");
             return setup;
         }()},
        {"an application name with a separator",
         testing::setupXml("..\\Zavro", "%CE1%\\Zavro Test", {{"README~1.001", "evil.txt"}})},
    };
    // The store is recorded once, so after every refused case it must still match. No case, and no
    // earlier case, may leave a file or folder behind.
    const std::set<std::string> before = storeContents();
    int index = 0;
    for (const auto& [what, setup] : cases) {
        // A separate cab name per case keeps each build in its own file.
        const auto result = installCab(cab("refused" + std::to_string(index++), setup));
        EXPECT_EQ(result.error(), err::InvalidName) << what;
        EXPECT_EQ(storeContents(), before) << what;
    }
    // Neither registry key exists afterwards, so no refused case wrote any registry value.
    EXPECT_FALSE(registry::openKey(RootKey::LocalMachine, u"SOFTWARE\\Apps").ok());
    EXPECT_FALSE(registry::openKey(RootKey::LocalMachine, u"Software\\Zavro").ok());
}

TEST_F(CabInstallTest, AFailedWriteTakesBackTheFilesWritten) {
    // The second file goes into the read-only \Windows.
    std::string setup = testing::setupXml("Zavro Test", "%CE1%\\Zavro Test",
                                          {{"README~1.001", "readme.txt"}});
    // A second file is placed under %CE2%, the folder checked through m_device.install() below.
    // Writing it fails after readme.txt is already written.
    setup.insert(setup.find("  </characteristic>\n  <characteristic type=\"Registry\">"),
                 "    <characteristic type=\"%CE2%\"><characteristic type=\"main.exe\">"
                 "<characteristic type=\"Extract\"><parm name=\"Source\" value=\"MAIN~1.002\"/>"
                 "</characteristic></characteristic></characteristic>\n");
    const auto result = installCab(cab("windows", setup));
    EXPECT_FALSE(result.ok());
    // The readme.txt already written, its folder and the install record are all gone, so the
    // failed install is rolled back completely.
    EXPECT_FALSE(std::filesystem::exists(m_device.store() / "Program Files" / "Zavro Test"));
    EXPECT_FALSE(std::filesystem::exists(m_device.install() / "main.exe"));
    EXPECT_FALSE(registry::openKey(RootKey::LocalMachine, u"SOFTWARE\\Apps\\Zavro Test").ok());
}

TEST_F(CabInstallTest, WceloadInstallsTheWaitingPackagesWhereTheUpdaterChose) {
    // wceload takes the cabs waiting in \Windows\AppMgr\Install of the device store.
    const std::filesystem::path waiting = m_device.store() / "Windows" / "AppMgr" / "Install";
    ASSERT_TRUE(std::filesystem::is_directory(waiting)) << "the device keeps a writable package folder";
    std::filesystem::copy_file(
        cab("one", testing::setupXml("Zavro One", "%CE1%\\Zavro One", {{"README~1.001", "readme.txt"}})),
        waiting / "Zavro One.cab");
    std::filesystem::copy_file(
        cab("two", testing::setupXml("Zavro Two", "%CE1%\\Zavro Two", {{"README~1.001", "readme.txt"}})),
        waiting / "Zavro Two.cab");
    // kDestinationsKey maps a waiting cab's device path to its install folder. Only Zavro Two gets
    // an entry, so Zavro One goes to its setup's own folder.
    ASSERT_TRUE(registry::writeString(RootKey::LocalMachine, kDestinationsKey,
                                      u"\\Windows\\AppMgr\\Install\\Zavro Two.cab",
                                      u"\\My Documents\\Zavro Two")
                    .ok());
    // wceload runs as a separate process against the device folder under temp.
    const auto run = zavro::testing::runProgram(
        zavro::testing::builtProgram("wceload.exe"),
        {"--device", (m_device.temp() / "device").string(), "/noaskdest"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(m_device.store() / "Program Files" / "Zavro One" / "readme.txt"));
    EXPECT_TRUE(std::filesystem::exists(m_device.store() / "My Documents" / "Zavro Two" / "readme.txt"));
    // Each installed cab is removed from the waiting folder.
    EXPECT_TRUE(std::filesystem::is_empty(waiting)) << "installed packages are removed";
}

TEST_F(CabInstallTest, WceloadTakesDeviceAndHostPathsAndKeepsTheUsersOwnFile) {
    const auto outside = cab("outside", testing::setupXml("Zavro Out", "%CE1%\\Zavro Out",
                                                          {{"README~1.001", "readme.txt"}}));
    const auto inside = m_device.store() / "Temp" / "inside.cab";
    std::filesystem::copy_file(cab("inside", testing::setupXml("Zavro In", "%CE1%\\Zavro In",
                                                               {{"README~1.001", "readme.txt"}})),
                               inside);
    // A host path and a device path are mixed in one run, after /noui.
    const auto run = zavro::testing::runProgram(
        zavro::testing::builtProgram("wceload.exe"),
        {"--device", (m_device.temp() / "device").string(), "/noui", outside.string(),
         "\\Temp\\inside.cab"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* app : {"Zavro Out", "Zavro In"})
        EXPECT_TRUE(std::filesystem::exists(m_device.store() / "Program Files" / app / "readme.txt")) << app;
    // A cab given by host path is left where it was.
    EXPECT_TRUE(std::filesystem::exists(outside)) << "a file outside the device stays";
    // A cab given by device path is deleted once installed.
    EXPECT_FALSE(std::filesystem::exists(inside)) << "an installed package of the device goes";

    const auto missing = zavro::testing::runProgram(
        zavro::testing::builtProgram("wceload.exe"),
        {"--device", (m_device.temp() / "device").string(), "\\Temp\\missing.cab"});
    // A device path naming no file makes wceload exit with 1.
    EXPECT_EQ(missing.exitCode, 1);
}

}  // namespace
}  // namespace zavro::installer
