#include <array>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include "platform/fs/Attributes.h"
#include "platform/fs/File.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/MountTable.h"
#include "platform/fs/NetworkDrives.h"
#include "platform/net/SmbClient.h"
#include "platform/sys/OpenItem.h"
#include "testing/SambaServer.h"
#include "testing/TestDevice.h"

namespace zavro::fs {
namespace {

using zavro::testing::SambaServer;
using zavro::testing::TestDevice;

// Every test here is skipped when smbd cannot run. The client port is set in SetUp and reset to 0
// in TearDown, so it does not carry over to other tests.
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

    // Declared before server, so the device is built first and destroyed last.
    TestDevice device;
    SambaServer server;
};

TEST_F(NetworkDrivesTest, AConnectedShareIsAFolderOfTheNetworkFolderUntilDisconnected) {
    // The trailing backslash is dropped and the folder is named after the share. networkDriveAt
    // matches that folder without case and returns the remote path without the trailing backslash.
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
    // Still one drive after the second connect, so the share name was matched without case and no
    // duplicate was added.
    ASSERT_EQ(networkDrives().size(), 1u);

    // Disconnecting removes the folder from the network listing. A second disconnect of the same
    // folder fails with NotConnected.
    ASSERT_TRUE(disconnectNetworkDrive(*folder));
    EXPECT_TRUE(networkDrives().empty());
    EXPECT_TRUE(FileFinder::list(u"\\Network").value().empty());
    EXPECT_EQ(disconnectNetworkDrive(*folder).error(), err::NotConnected);
}

TEST_F(NetworkDrivesTest, FilesOfAShareAreCopiedOutWithTheirDetails) {
    ASSERT_TRUE(connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    // Share items report attributes the way local ones do: a folder has only Directory, and a
    // plain file has Archive. A missing leaf gives FileNotFound, but a missing parent folder gives
    // PathNotFound.
    EXPECT_EQ(getAttributes(u"\\Network\\pub\\Reports").value(), attr::Directory);
    EXPECT_EQ(getAttributes(u"\\Network\\pub\\Reports\\may.txt").value(), attr::Archive);
    EXPECT_EQ(getAttributes(u"\\Network\\pub\\nosuch").error(), err::FileNotFound);
    EXPECT_EQ(getAttributes(u"\\Network\\pub\\nosuch\\x.txt").error(), err::PathNotFound);

    // The progress callback receives byte counts that must add up to the file size. Returning true
    // lets the copy continue.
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

TEST_F(NetworkDrivesTest, FilesAreCopiedIntoAShareWhole) {
    ASSERT_TRUE(connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    // Several pieces, so that progress and a stop in the middle are seen.
    std::string content(300 * 1024, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 % 251);
    const std::filesystem::path local = device.store() / "Temp" / "local.bin";
    TestDevice::writeHostFile(local, content);
    // The source's modification time is set to a fixed second, and the copy on the share must
    // carry the same st_mtime.
    const utimbuf stamp{1'500'000'000, 1'500'000'000};
    ASSERT_EQ(::utime(local.c_str(), &stamp), 0);
    const std::filesystem::path reports = server.shareFolder() / "Reports";

    std::uint64_t told = 0;
    int pieces = 0;
    const auto count = [&](std::uint64_t bytes) {
        told += bytes;
        ++pieces;
        return true;
    };
    auto copied = copyFile(u"\\Temp\\local.bin", u"\\Network\\pub\\Reports\\copy.bin", true, count);
    ASSERT_TRUE(copied) << copied.error();
    EXPECT_EQ(TestDevice::readHostFile(reports / "copy.bin"), content);
    EXPECT_EQ(told, content.size());
    EXPECT_GT(pieces, 1);
    struct stat info {};
    ASSERT_EQ(::stat((reports / "copy.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, stamp.modtime);

    // An existing target stays when asked to, and is replaced otherwise.
    TestDevice::writeHostFile(reports / "copy.bin", "old");
    EXPECT_EQ(copyFile(u"\\Temp\\local.bin", u"\\Network\\pub\\Reports\\copy.bin", true).error(),
              err::FileExists);
    EXPECT_EQ(TestDevice::readHostFile(reports / "copy.bin"), "old");
    ASSERT_TRUE(copyFile(u"\\Temp\\local.bin", u"\\Network\\pub\\Reports\\copy.bin", false));
    EXPECT_EQ(TestDevice::readHostFile(reports / "copy.bin"), content);

    // From one folder of a share to another, and back out of the share.
    ASSERT_TRUE(copyFile(u"\\Network\\pub\\Reports\\copy.bin", u"\\Network\\pub\\again.bin", true));
    EXPECT_EQ(TestDevice::readHostFile(server.shareFolder() / "again.bin"), content);
    // Copying a file onto itself, spelled in another case, fails with SharingViolation and leaves
    // its content untouched.
    EXPECT_EQ(copyFile(u"\\Network\\pub\\again.bin", u"\\Network\\pub\\AGAIN.bin", false).error(),
              err::SharingViolation);
    EXPECT_EQ(TestDevice::readHostFile(server.shareFolder() / "again.bin"), content);

    // A copy stopped halfway, or into a folder that is not there, leaves nothing.
    pieces = 0;
    // stopAtSecond returns false on its second call, cancelling the copy after one piece. Both the
    // copy from the store and the copy within the share must then leave no partial stopped.bin.
    const auto stopAtSecond = [&](std::uint64_t) { return ++pieces < 2; };
    EXPECT_EQ(
        copyFile(u"\\Temp\\local.bin", u"\\Network\\pub\\stopped.bin", true, stopAtSecond).error(),
        err::Cancelled);
    pieces = 0;
    EXPECT_EQ(
        copyFile(u"\\Network\\pub\\again.bin", u"\\Network\\pub\\stopped.bin", true, stopAtSecond)
            .error(),
        err::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(server.shareFolder() / "stopped.bin"));
    EXPECT_EQ(copyFile(u"\\Temp\\local.bin", u"\\Network\\pub\\nosuch\\x.bin", true).error(),
              err::PathNotFound);
    // The share's own folder is no file.
    EXPECT_EQ(copyFile(u"\\Temp\\local.bin", u"\\Network\\pub", false).error(), err::AccessDenied);
}

TEST_F(NetworkDrivesTest, ItemsOfAShareAreMadeRenamedAndRemoved) {
    ASSERT_TRUE(connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    const std::filesystem::path root = server.shareFolder();

    // NewName::InNewFolder is passed for a folder inside the one just made. Making an existing
    // folder, or the share's own folder, gives AlreadyExists.
    ASSERT_TRUE(createDirectory(u"\\Network\\pub\\New"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "New"));
    ASSERT_TRUE(createDirectory(u"\\Network\\pub\\New\\Inner", NewName::InNewFolder));
    EXPECT_TRUE(std::filesystem::is_directory(root / "New" / "Inner"));
    EXPECT_EQ(createDirectory(u"\\Network\\pub\\New").error(), err::AlreadyExists);
    EXPECT_EQ(createDirectory(u"\\Network\\pub").error(), err::AlreadyExists);

    // Renamed and moved within the share; an item in the way stays.
    ASSERT_TRUE(moveFile(u"\\Network\\pub\\Reports\\may.txt", u"\\Network\\pub\\New\\june.txt"));
    EXPECT_EQ(TestDevice::readHostFile(root / "New" / "june.txt"), "12345");
    EXPECT_FALSE(std::filesystem::exists(root / "Reports" / "may.txt"));
    TestDevice::writeHostFile(root / "New" / "july.txt", "7");
    // A move onto an existing file is refused, and both files keep their content.
    EXPECT_EQ(moveFile(u"\\Network\\pub\\New\\june.txt", u"\\Network\\pub\\New\\july.txt").error(),
              err::AlreadyExists);
    EXPECT_EQ(TestDevice::readHostFile(root / "New" / "june.txt"), "12345");
    EXPECT_EQ(TestDevice::readHostFile(root / "New" / "july.txt"), "7");
    // A rename that only changes case is allowed, unlike the move onto july.txt.
    ASSERT_TRUE(moveFile(u"\\Network\\pub\\New\\june.txt", u"\\Network\\pub\\New\\JUNE.txt"));
    EXPECT_TRUE(std::filesystem::exists(root / "New" / "JUNE.txt"));
    ASSERT_TRUE(moveFile(u"\\Network\\pub\\Reports", u"\\Network\\pub\\New\\Old reports"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "New" / "Old reports"));

    struct Case {
        const char* what;
        Result<void> result;
        ErrorCode error;
    };
    TestDevice::writeHostFile(device.store() / "Temp" / "here.txt", "h");
    // Each refused call runs while the array is built, in order, before any check. The checks
    // after the loop then show that none of them touched the share or the store. Moving, removing
    // or deleting the share's own folder gives AccessDenied.
    const Case refused[] = {
        {"move in over", moveFile(u"\\Temp\\here.txt", u"\\Network\\pub\\New\\july.txt"),
         err::AlreadyExists},
        {"move out over", moveFile(u"\\Network\\pub\\New\\july.txt", u"\\Temp\\here.txt"),
         err::AlreadyExists},
        {"move into nothing", moveFile(u"\\Temp\\here.txt", u"\\Network\\pub\\nosuch\\here.txt"),
         err::PathNotFound},
        {"move share", moveFile(u"\\Network\\pub", u"\\Network\\pub2"), err::AccessDenied},
        {"remove full", removeDirectory(u"\\Network\\pub\\New"), err::DirNotEmpty},
        {"remove file", removeDirectory(u"\\Network\\pub\\New\\july.txt"), err::Directory},
        {"remove share", removeDirectory(u"\\Network\\pub"), err::AccessDenied},
        {"delete folder", deleteFile(u"\\Network\\pub\\New\\Inner"), err::AccessDenied},
        {"delete missing", deleteFile(u"\\Network\\pub\\New\\nosuch.txt"), err::FileNotFound},
    };
    for (const Case& c : refused) {
        ASSERT_FALSE(c.result) << c.what;
        EXPECT_EQ(c.result.error(), c.error) << c.what;
    }
    EXPECT_TRUE(std::filesystem::exists(root / "New" / "july.txt"));
    EXPECT_EQ(TestDevice::readHostFile(device.store() / "Temp" / "here.txt"), "h");
    EXPECT_EQ(TestDevice::readHostFile(root / "New" / "july.txt"), "7");
    EXPECT_FALSE(std::filesystem::exists(root / "nosuch"));

    // Cleans up in dependency order: files first, then the now-empty inner folders, then New. The
    // share root must end up empty.
    for (const WStringView file :
         {u"\\Network\\pub\\New\\july.txt", u"\\Network\\pub\\New\\JUNE.txt"})
        ASSERT_TRUE(deleteFile(file));
    ASSERT_TRUE(removeDirectory(u"\\Network\\pub\\New\\Inner"));
    ASSERT_TRUE(removeDirectory(u"\\Network\\pub\\New\\Old reports"));
    ASSERT_TRUE(removeDirectory(u"\\Network\\pub\\New"));
    EXPECT_TRUE(std::filesystem::is_empty(root));
}

TEST_F(NetworkDrivesTest, ItemsAreMovedIntoAndOutOfAShareWhole) {
    ASSERT_TRUE(connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    const std::filesystem::path temp = device.store() / "Temp";
    std::filesystem::create_directories(temp / "Trip" / "Day 1");
    TestDevice::writeHostFile(temp / "Trip" / "Day 1" / "notes.txt", "notes");
    TestDevice::writeHostFile(temp / "Trip" / "route.txt", "route");
    ASSERT_TRUE(setAttributes(u"\\Temp\\Trip\\route.txt", attr::ReadOnly));

    // A folder with what it holds goes into the share, and leaves the device.
    auto moved = moveFile(u"\\Temp\\Trip", u"\\Network\\pub\\Trip");
    ASSERT_TRUE(moved) << moved.error();
    EXPECT_FALSE(std::filesystem::exists(temp / "Trip"));
    const std::filesystem::path trip = server.shareFolder() / "Trip";
    EXPECT_EQ(TestDevice::readHostFile(trip / "Day 1" / "notes.txt"), "notes");
    EXPECT_EQ(TestDevice::readHostFile(trip / "route.txt"), "route");

    // And a file comes back out of it.
    moved = moveFile(u"\\Network\\pub\\Trip\\route.txt", u"\\Temp\\route.txt");
    ASSERT_TRUE(moved) << moved.error();
    EXPECT_EQ(TestDevice::readHostFile(temp / "route.txt"), "route");
    EXPECT_FALSE(std::filesystem::exists(trip / "route.txt"));
    // Moving the device root into the share is refused with AccessDenied.
    EXPECT_EQ(moveFile(u"\\", u"\\Network\\pub\\All").error(), err::AccessDenied);
}

TEST_F(NetworkDrivesTest, PathsThatNameNoShareAreRefused) {
    struct Case {
        WStringView path;
        ErrorCode error;
    };
    // A path with no share part, or without the leading double backslash, gives NoNetOrBadPath. A
    // server that answers but has no such share gives BadNetName. No failed attempt leaves a drive
    // behind.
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

TEST_F(NetworkDrivesTest, AttributesTravelIntoAndOutOfAShare) {
    ASSERT_TRUE(connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    TestDevice::writeHostFile(device.store() / "Temp" / "kept.txt", "k");
    // ReadOnly and Hidden set on a local file must survive a copy into the share. They must show
    // up both in getAttributes and in a wildcard listing, and must survive the copy back out.
    const std::uint32_t kept = attr::ReadOnly | attr::Hidden;
    ASSERT_TRUE(setAttributes(u"\\Temp\\kept.txt", kept));

    const auto copied = copyFile(u"\\Temp\\kept.txt", u"\\Network\\pub\\kept.txt", true);
    ASSERT_TRUE(copied) << copied.error();
    EXPECT_EQ(getAttributes(u"\\Network\\pub\\kept.txt").value(), kept);
    const auto listed = FileFinder::list(u"\\Network\\pub", u"kept.*");
    ASSERT_TRUE(listed) << listed.error();
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().attributes, kept);

    ASSERT_TRUE(copyFile(u"\\Network\\pub\\kept.txt", u"\\Temp\\back.txt", true));
    EXPECT_EQ(getAttributes(u"\\Temp\\back.txt").value(), kept);

    // Set on the share itself, down to none; the share's own folder is no item to change.
    ASSERT_TRUE(setAttributes(u"\\Network\\pub\\kept.txt", attr::System));
    EXPECT_EQ(getAttributes(u"\\Network\\pub\\kept.txt").value(), attr::System);
    // Setting no attributes on a share file reads back as Archive, the same as a plain file. The
    // share's own folder refuses changes, and a missing item gives FileNotFound.
    ASSERT_TRUE(setAttributes(u"\\Network\\pub\\kept.txt", 0));
    EXPECT_EQ(getAttributes(u"\\Network\\pub\\kept.txt").value(), attr::Archive);
    EXPECT_EQ(setAttributes(u"\\Network\\pub", attr::Hidden).error(), err::AccessDenied);
    EXPECT_EQ(setAttributes(u"\\Network\\pub\\nosuch", attr::Hidden).error(), err::FileNotFound);
}

TEST_F(NetworkDrivesTest, AFileOfAShareOpensToBeReadAnywhereButNotWritten) {
    ASSERT_TRUE(connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    const auto may = server.shareFolder() / "Reports" / "may.txt";
    // The share file's write time is set on the host, so the opened file's lastWrite can be
    // checked against the same stamp run through fileTimeFromTimespec.
    const timespec stamp{1700000000, 0};
    const timespec stamps[2] = {stamp, stamp};
    ASSERT_EQ(utimensat(AT_FDCWD, may.c_str(), stamps, 0), 0);

    // Opened for reading, the file reports its size and reads its five bytes into a larger buffer.
    // Its descriptor supports pread at any offset: 2 bytes at offset 3 give 45.
    auto opened = File::open(u"\\Network\\pub\\Reports\\may.txt", access::Read, share::Read,
                             Disposition::OpenExisting);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->size().value(), 5u);
    std::array<std::byte, 8> buffer{};
    EXPECT_EQ(opened->read(buffer).value(), 5u);
    EXPECT_EQ(std::memcmp(buffer.data(), "12345", 5), 0);
    // Read at any place, as archives are.
    ASSERT_EQ(pread(opened->descriptor(), buffer.data(), 2, 3), 2);
    EXPECT_EQ(std::memcmp(buffer.data(), "45", 2), 0);
    EXPECT_EQ(opened->times().value().lastWrite, sys::fileTimeFromTimespec(stamp));
    // Writing through a handle opened only for reading fails with AccessDenied.
    EXPECT_EQ(opened->write(std::as_bytes(std::span("x", 1))).error(), err::AccessDenied);

    struct Case {
        const char* what;
        WStringView path;
        std::uint32_t access;
        Disposition disposition;
        ErrorCode error;
    };
    // Opening for write, creating a new file and opening a folder are all refused with
    // AccessDenied. Only a missing file gives FileNotFound.
    const Case refused[] = {
        {"written", u"\\Network\\pub\\Reports\\may.txt", access::Write, Disposition::OpenExisting,
         err::AccessDenied},
        {"made", u"\\Network\\pub\\Reports\\june.txt", access::Read, Disposition::CreateNew,
         err::AccessDenied},
        {"a folder", u"\\Network\\pub\\Reports", access::Read, Disposition::OpenExisting,
         err::AccessDenied},
        {"missing", u"\\Network\\pub\\Reports\\nosuch.txt", access::Read, Disposition::OpenExisting,
         err::FileNotFound},
    };
    for (const Case& c : refused) {
        const auto file = File::open(c.path, c.access, share::Read, c.disposition);
        ASSERT_FALSE(file) << c.what;
        EXPECT_EQ(file.error(), c.error) << c.what;
    }
    // The share's file itself is as it was.
    EXPECT_EQ(TestDevice::readHostFile(may), "12345");
}

// A document on a share is handed to xdg-open as an smb URL carrying the host, the server's port
// and the percent-encoded path. In that path the space becomes %20 and the percent sign becomes
// %25. A recorder script named xdg-open is put first on PATH to capture the argument. PATH is
// restored before any assertion can return early.
TEST_F(NetworkDrivesTest, ADocumentOfAShareOpensOnTheDesktopByItsAddress) {
    ASSERT_TRUE(connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    std::ofstream(server.shareFolder() / "Reports" / "plan 100%.html") << "<p>";
    const auto bin = device.hostFolder("bin");
    const auto recorded = device.temp() / "desktop.out";
    TestDevice::writeArgumentRecorder(bin / "xdg-open", recorded);
    const std::string savedPath = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    auto opened = sys::openItem(u"\\Network\\pub\\Reports\\plan 100%.html");
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(opened) << opened.error();
    // Waits for the recorder to exit, so its output file is complete before it is read.
    ASSERT_TRUE(opened->wait(10000));
    EXPECT_EQ(
        TestDevice::readHostFile(recorded),
        "smb://127.0.0.1:" + std::to_string(server.port()) + "/pub/Reports/plan%20100%25.html\n");
}

}  // namespace
}  // namespace zavro::fs
