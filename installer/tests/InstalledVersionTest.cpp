// The installed-version rule on a test device: its registry and its files.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "installer/InstalledVersion.h"
#include "platform/registry/Settings.h"
#include "testing/TestDevice.h"

namespace zavro::installer {
namespace {

using registry::RootKey;

// 2024-02-01 00:00 UTC in seconds since 1970.
constexpr std::int64_t kFebruary2024 = 1706745600;

// Fixture giving each test a fresh test device and an application at version 125. Its older builds
// count as 110, and it is detected by Zavro.exe against the date 1.2.2024.
class InstalledVersionTest : public ::testing::Test {
protected:
    InstalledVersionTest() {
        m_app.installName = u"Zavro Explorer";
        m_app.version = 125;
        m_app.lastOldVersion = 110;
        m_app.detectVersion = u"Zavro.exe,1.2.2024";
    }

    // Puts a program file under \Program Files\Zavro on the device's store. It marks the
    // application installed in SOFTWARE\Apps\<installName> with Instl 1 and InstlDir set to
    // folder, which a relative detection file name is looked up against.
    void install(WStringView folder) {
        const std::string host = m_device.store().string() + "/Program Files/Zavro";
        zavro::testing::TestDevice::writeHostFile(host + "/Zavro.exe", "program");
        ASSERT_TRUE(registry::writeDword(RootKey::LocalMachine, u"SOFTWARE\\Apps\\Zavro Explorer",
                                         u"Instl", 1)
                        .ok());
        ASSERT_TRUE(registry::writeString(RootKey::LocalMachine, u"SOFTWARE\\Apps\\Zavro Explorer",
                                          u"InstlDir", folder)
                        .ok());
    }

    // Sets both the access and the modification time of the installed program, so the rule sees
    // the same date whichever it reads.
    void dateProgram(std::int64_t seconds) {
        const std::string file = m_device.store().string() + "/Program Files/Zavro/Zavro.exe";
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }

    zavro::testing::TestDevice m_device;
    ApplicationEntry m_app;
};

TEST_F(InstalledVersionTest, CommandLineAndVersionKeyComeFirst) {
    // A version given on the command line is returned as it is, before any registry lookup.
    EXPECT_EQ(installedVersion(m_app, 90).version, 90);

    m_app.versionRegKey = u"Software\\Zavro\\Explorer";
    EXPECT_EQ(installedVersion(m_app, std::nullopt).version, 0) << "a missing key means not installed";

    ASSERT_TRUE(registry::writeDword(RootKey::LocalMachine, m_app.versionRegKey, u"Version", 120).ok());
    ASSERT_TRUE(registry::writeString(RootKey::LocalMachine, m_app.versionRegKey, u"Language",
                                      u"Russian").ok());
    // Version and Language come from the named key under HKLM, and a value read there is exact,
    // not estimated.
    const InstalledVersion fromKey = installedVersion(m_app, std::nullopt);
    EXPECT_EQ(fromKey.version, 120);
    EXPECT_EQ(fromKey.language, u"Russian");
    EXPECT_FALSE(fromKey.estimated);
}

TEST_F(InstalledVersionTest, WithoutTheInstallersKeyNothingIsInstalled) {
    EXPECT_EQ(installedVersion(m_app, std::nullopt).version, 0);
    // An Instl value of 0 counts the same as no installer key at all.
    ASSERT_TRUE(registry::writeDword(RootKey::LocalMachine, u"SOFTWARE\\Apps\\Zavro Explorer",
                                     u"Instl", 0).ok());
    EXPECT_EQ(installedVersion(m_app, std::nullopt).version, 0);
}

TEST_F(InstalledVersionTest, DetectionFileDecidesAgainstItsDate) {
    install(u"\\Program Files\\Zavro");
    struct Case {
        const char* name;
        const char16_t* detect;
        std::int64_t fileTime;
        int version;
        bool estimated;
    };
    // Detection text is a file name and a day.month.year date, here the day of kFebruary2024. A
    // file one day newer gives version 125 exactly, and one day older gives lastOldVersion 110,
    // marked estimated. A missing file, the impossible 30.2.2024, a date of two numbers or a path
    // climbing out with '..' each give version 0.
    for (const Case& c : {
             Case{"newer", u"Zavro.exe,1.2.2024", kFebruary2024 + 86400, 125, false},
             Case{"older", u"Zavro.exe,1.2.2024", kFebruary2024 - 86400, 110, true},
             Case{"absolute", u"\\Program Files\\Zavro\\Zavro.exe,1.2.2024", kFebruary2024 + 60,
                  125, false},
             Case{"missing-file", u"Other.exe,1.2.2024", kFebruary2024 + 60, 0, false},
             Case{"invalid-date", u"Zavro.exe,30.2.2024", kFebruary2024 + 60, 0, false},
             Case{"two-numbers", u"Zavro.exe,2.2024", kFebruary2024 + 60, 0, false},
             Case{"climbs-out", u"..\\Zavro\\Zavro.exe,1.2.2024", kFebruary2024 + 60, 0, false},
         }) {
        SCOPED_TRACE(c.name);
        // The same program file is redated for each case, so no case depends on an earlier case's
        // time.
        dateProgram(c.fileTime);
        m_app.detectVersion = c.detect;
        const InstalledVersion found = installedVersion(m_app, std::nullopt);
        EXPECT_EQ(found.version, c.version);
        EXPECT_EQ(found.estimated, c.estimated);
    }
}

}  // namespace
}  // namespace zavro::installer
