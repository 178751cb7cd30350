// Packages downloaded from a loopback server into the device's waiting folder and installed by
// wceload.exe with the destination chosen.

#include <gtest/gtest.h>

#include "TestPackage.h"
#include "installer/CabInstall.h"
#include "installer/PackageDownloads.h"
#include "platform/fs/MountTable.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"
#include "testing/HttpTestServer.h"
#include "testing/RunProgram.h"
#include "testing/TempDir.h"
#include "testing/TestDevice.h"

namespace zavro::installer {
namespace {

using registry::RootKey;
using zavro::testing::TestDevice;

// Fixture with a fresh device, a \Card mount backed by a host folder, a loopback server over a
// temporary folder, and this build's wceload.exe in the device's Windows folder.
class PackageDownloadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.running());
        ASSERT_TRUE(fs::MountTable::addMount({u"\\Card", m_device.hostFolder("card"), false, true}).ok());
        // The device's \Windows gets the package installer of this build.
        std::filesystem::create_symlink(zavro::testing::builtProgram("wceload.exe"),
                                        m_device.install() / "wceload.exe");
    }

    // Builds <appName>.cab, whose setup extracts readme.txt into %CE1%\<appName>. Returns an entry
    // with section [<appName>], appName in the next two fields and the cabinet's address on the
    // server.
    PackageEntry package(const std::string& appName) {
        testing::buildCab(m_files.path() / (appName + ".cab"),
                          testing::setupXml(appName, "%CE1%\\" + appName, {{"README~1.001", "readme.txt"}}),
                          {{"README~1.001", "read me"}});
        return {u"[" + text::fromUtf8(appName) + u"]", text::fromUtf8(appName), text::fromUtf8(appName),
                text::fromUtf8(m_server.url("/files/" + appName + ".cab")), {}};
    }

    // The device's waiting folder, where downloaded packages stay until wceload installs them.
    std::filesystem::path waiting() const { return m_device.store() / "Windows" / "AppMgr" / "Install"; }

    TestDevice m_device;
    zavro::testing::TempDir m_files;
    zavro::testing::HttpTestServer m_server{m_files.path()};
    std::vector<WString> m_failed;
    // Records the file name of each package whose download failed.
    std::function<void(WStringView)> m_onFailed = [this](WStringView file) { m_failed.emplace_back(file); };
};

TEST_F(PackageDownloadsTest, DownloadedPackagesAreInstalledOnTheChosenCard) {
    const PackageEntry packages[] = {package("ZavroOne"), package("ZavroTwo")};
    // A package of an earlier run is no part of this one.
    TestDevice::writeHostFile(waiting() / "Old.cab", "old");
    // Clearing removes packages left by an earlier run, so Old.cab is neither counted nor
    // installed.
    clearWaitingPackages();

    std::vector<std::uint64_t> reports;
    // The progress callback records each received count and returns true to go on; the comma
    // operator does both in one expression.
    const DownloadOutcome outcome = downloadPackages(
        packages, u"\\Card\\",
        [&](WStringView, std::uint64_t received, std::uint64_t) { return reports.push_back(received), true; },
        m_onFailed);
    EXPECT_EQ(outcome.arrived, 2u);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_TRUE(m_failed.empty());
    EXPECT_FALSE(reports.empty());
    EXPECT_EQ(registry::readString(RootKey::LocalMachine, kDestinationsKey,
                                   u"\\Windows\\AppMgr\\Install\\ZavroOne.cab"),
              u"\\Card\\ZavroOne");

    // wceload installs every waiting package in one run, and the test expects exit code 0 within
    // the wait of 20000.
    auto installer = startPackageInstaller();
    ASSERT_TRUE(installer.ok()) << installer.error();
    ASSERT_TRUE(installer->wait(20000));
    EXPECT_EQ(installer->exitCode(), 0u);
    for (const char* app : {"ZavroOne", "ZavroTwo"}) {
        EXPECT_EQ(TestDevice::readHostFile(m_device.hostFolder("card") / app / "readme.txt"), "read me");
        EXPECT_EQ(registry::readString(RootKey::LocalMachine, u"SOFTWARE\\Apps\\" + text::fromUtf8(app),
                                       u"InstlDir"),
                  u"\\Card\\" + text::fromUtf8(app));
        EXPECT_EQ(registry::readDword(RootKey::LocalMachine, u"Software\\Zavro\\" + text::fromUtf8(app),
                                      u"Version"),
                  125u);
    }
    // Installed packages are removed from the waiting folder.
    EXPECT_TRUE(std::filesystem::is_empty(waiting()));
    // The card is proposed for the next update of these applications.
    EXPECT_EQ(proposedStorageCard(packages), u"Card");
    // The mounted \Card is the one storage card the device lists.
    EXPECT_EQ(storageCardNames(), (std::vector<WString>{u"Card"}));
}

TEST_F(PackageDownloadsTest, ADroppedConnectionLeavesNoPartialFile) {
    // The address is replaced by one whose download stops before the whole file arrives.
    PackageEntry cut = package("ZavroOne");
    cut.address = text::fromUtf8(m_server.url("/short/100000"));
    // A span of one entry, with no destination and no progress callback. The failed download is
    // reported by file name and leaves nothing behind in the waiting folder.
    const DownloadOutcome outcome = downloadPackages({&cut, 1}, {}, {}, m_onFailed);
    EXPECT_EQ(outcome.arrived, 0u);
    EXPECT_EQ(m_failed, (std::vector<WString>{u"ZavroOne.cab"}));
    EXPECT_TRUE(std::filesystem::is_empty(waiting()));
}

TEST_F(PackageDownloadsTest, CancellingForgetsEveryPackageOfTheRun) {
    const PackageEntry packages[] = {package("ZavroOne"), package("ZavroTwo")};
    // The last package comes first and arrives; the first is cancelled.
    bool firstArrived = false;
    // The callback lets the first package to start run to its end. It returns false at the next
    // report, which cancels the other package.
    const DownloadOutcome outcome = downloadPackages(
        packages, u"\\Card\\",
        [&](WStringView, std::uint64_t received, std::uint64_t total) {
            if (firstArrived)
                return false;
            firstArrived = received == total;
            return true;
        },
        m_onFailed);
    EXPECT_TRUE(firstArrived);
    EXPECT_TRUE(outcome.cancelled);
    // A cancelled run counts nothing as arrived, removes the completed package as well, and leaves
    // no destinations key at all.
    EXPECT_EQ(outcome.arrived, 0u);
    EXPECT_TRUE(std::filesystem::is_empty(waiting()));
    EXPECT_FALSE(registry::openKey(RootKey::LocalMachine, kDestinationsKey).ok());
}

}  // namespace
}  // namespace zavro::installer
