#include <gtest/gtest.h>

#include <fstream>

#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/MountTable.h"
#include "platform/fs/NetworkDrives.h"
#include "platform/net/SmbClient.h"
#include "testing/SambaServer.h"
#include "testing/TestDevice.h"

namespace zavro::fs {
namespace {

using zavro::testing::SambaServer;
using zavro::testing::TestDevice;

class NetworkDrivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.running())
            GTEST_SKIP() << "smbd cannot run here";
        net::smb::setPort(server.port());
        std::filesystem::create_directories(server.shareFolder() / "Reports");
        std::ofstream(server.shareFolder() / "Reports" / "may.txt") << "12345";
    }
    void TearDown() override { net::smb::setPort(0); }

    TestDevice device;
    SambaServer server;
};

TEST_F(NetworkDrivesTest, AConnectedShareIsAFolderOfTheNetworkFolderUntilDisconnected) {
    const auto folder = connectNetworkDrive(u"\\\\127.0.0.1\\pub\\", u"\\Network");
    ASSERT_TRUE(folder) << folder.error();
    EXPECT_EQ(*folder, u"\\Network\\pub");
    EXPECT_EQ(networkDriveAt(u"\\NETWORK\\PUB"), WString(u"\\\\127.0.0.1\\pub"));

    // Listed in the network folder, browsed through the share.
    const auto network = FileFinder::list(u"\\Network");
    ASSERT_TRUE(network) << network.error();
    ASSERT_EQ(network->size(), 1u);
    EXPECT_EQ(network->front().name, u"pub");
    EXPECT_TRUE(network->front().attributes & attr::Directory);
    const auto reports = FileFinder::list(u"\\Network\\pub\\Reports");
    ASSERT_TRUE(reports) << reports.error();
    ASSERT_EQ(reports->size(), 1u);
    EXPECT_EQ(reports->front().name, u"may.txt");
    EXPECT_EQ(reports->front().size, 5u);
    FindData found;
    EXPECT_TRUE(FileFinder::findFirst(u"\\Network\\pub\\Reports\\may.txt", found));

    // Kept in the device's table: another program (a fresh load) sees it.
    const auto reloaded = MountTable::load(MountTable::current()->deviceFolder(), false);
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(std::any_of(reloaded->mounts().begin(), reloaded->mounts().end(),
                            [](const Mount& m) { return m.remote == u"\\\\127.0.0.1\\pub"; }));

    // Connecting again keeps the folder.
    EXPECT_EQ(connectNetworkDrive(u"\\\\127.0.0.1\\PUB", u"\\Network").value(), *folder);
    ASSERT_EQ(networkDrives().size(), 1u);

    ASSERT_TRUE(disconnectNetworkDrive(*folder));
    EXPECT_TRUE(networkDrives().empty());
    EXPECT_TRUE(FileFinder::list(u"\\Network").value().empty());
    EXPECT_EQ(disconnectNetworkDrive(*folder).error(), err::NotConnected);
}

TEST_F(NetworkDrivesTest, FilesOfAShareAreCopiedOutWithTheirDetails) {
    ASSERT_TRUE(connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    EXPECT_EQ(getAttributes(u"\\Network\\pub\\Reports").value(), attr::Directory);
    EXPECT_EQ(getAttributes(u"\\Network\\pub\\Reports\\may.txt").value(), attr::Archive);
    EXPECT_EQ(getAttributes(u"\\Network\\pub\\nosuch").error(), err::PathNotFound);

    std::uint64_t told = 0;
    ASSERT_TRUE(copyFile(u"\\Network\\pub\\Reports\\may.txt", u"\\Temp\\may.txt", true,
                         [&](std::uint64_t bytes) {
                             told += bytes;
                             return true;
                         }));
    EXPECT_EQ(TestDevice::readHostFile(device.store() / "Temp" / "may.txt"), "12345");
    EXPECT_EQ(told, 5u);
    // An existing target stays when asked to, and a folder is no file to copy.
    EXPECT_EQ(copyFile(u"\\Network\\pub\\Reports\\may.txt", u"\\Temp\\may.txt", true).error(),
              err::FileExists);
    EXPECT_FALSE(copyFile(u"\\Network\\pub\\Reports", u"\\Temp\\Reports", true));
    EXPECT_FALSE(std::filesystem::exists(device.store() / "Temp" / "Reports"));
}

TEST_F(NetworkDrivesTest, PathsThatNameNoShareAreRefused) {
    struct Case {
        WStringView path;
        ErrorCode error;
    };
    const Case cases[] = {
        {u"\\\\127.0.0.1", err::NoNetOrBadPath},
        {u"127.0.0.1\\pub", err::NoNetOrBadPath},
        {u"\\\\127.0.0.1\\nosuch", err::BadNetName},
    };
    for (const Case& c : cases) {
        const auto connected = connectNetworkDrive(c.path, u"\\Network");
        ASSERT_FALSE(connected);
        EXPECT_EQ(connected.error(), c.error);
    }
    EXPECT_TRUE(networkDrives().empty());
}

}  // namespace
}  // namespace zavro::fs
