/*
 * Exercises the path-level operations (copy, move, replace, delete, folder creation and removal,
 * space queries) on files TestDevice places in the host store. Each test checks the platform error
 * code of every failure and what is left on the host afterwards. The fixture's describe reads
 * attributes and times through FileFinder, and setTimes stamps known times through a File handle,
 * so tests can confirm that a copy or move carries them over. FolderCopy, opened once on a source
 * and a target folder, copies single files by name and is held to the same results as copyFile.
 */
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/fs/Attributes.h"
#include "platform/fs/File.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/FolderCopy.h"
#include "platform/fs/MountTable.h"
#include "testing/TestDevice.h"

namespace zavro::fs {
namespace {

using zavro::testing::TestDevice;

class FileOperationsTest : public ::testing::Test {
protected:
    TestDevice m_device;
    std::filesystem::path docs() const { return m_device.store() / "My Documents"; }

    // When findFirst finds nothing, this records a test failure carrying the last error but still
    // returns the record.
    static FindData describe(WStringView path) {
        FindData data;
        EXPECT_TRUE(FileFinder::findFirst(path, data)) << lastError();
        return data;
    }

    // Opens for writing without sharing and passes the write time as the access time too. A failed
    // assertion ends only this helper, not the calling test.
    static void setTimes(WStringView path, sys::FileTime creation, sys::FileTime write) {
        auto file = File::open(path, access::Write, share::None, Disposition::OpenExisting);
        ASSERT_TRUE(file.ok());
        ASSERT_TRUE(file->setTimes(creation, write, write).ok());
    }
};

TEST_F(FileOperationsTest, CopyKeepsContentTimesAndAttributes) {
    TestDevice::writeHostFile(docs() / "a.txt", "content");
    // Distinct creation and write times show whether each one is copied in its own right.
    const sys::FileTime created = sys::fileTimeFromUnix(1000000000);
    const sys::FileTime written = sys::fileTimeFromUnix(1200000000);
    setTimes(u"\\My Documents\\a.txt", created, written);
    ASSERT_TRUE(setAttributes(u"\\My Documents\\a.txt", attr::Hidden | attr::ReadOnly).ok());

    // The third argument is failIfExists.
    ASSERT_TRUE(copyFile(u"\\My Documents\\a.txt", u"\\Temp\\b.txt", true).ok());
    EXPECT_EQ(TestDevice::readHostFile(m_device.store() / "Temp" / "b.txt"), "content");
    const FindData copy = describe(u"\\Temp\\b.txt");
    EXPECT_EQ(copy.attributes, attr::Hidden | attr::ReadOnly);
    EXPECT_EQ(copy.creationTime, created);
    EXPECT_EQ(copy.lastWriteTime, written);

    struct Case {
        WStringView target;
        bool failIfExists;
        ErrorCode error;
    };
    TestDevice::writeHostFile(docs() / "exists.txt", "old");
    // Each failure must leave the source and any existing target unchanged. A read-only target or
    // a folder gives AccessDenied, and copying onto the source itself under another case gives
    // SharingViolation.
    const Case cases[] = {
        {u"\\My Documents\\exists.txt", true, err::FileExists},
        {u"\\Temp\\b.txt", false, err::AccessDenied},  // the earlier copy is read-only
        {u"\\My Documents\\A.TXT", false, err::SharingViolation},
        {u"\\Nowhere\\c.txt", false, err::PathNotFound},
        {u"\\Temp", false, err::AccessDenied},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(copyFile(u"\\My Documents\\a.txt", c.target, c.failIfExists).error(), c.error)
            << zavro::testing::utf8(c.target);
    }
    EXPECT_EQ(TestDevice::readHostFile(docs() / "exists.txt"), "old");
    EXPECT_EQ(TestDevice::readHostFile(docs() / "a.txt"), "content");
    // With failIfExists false, a writable existing target is overwritten.
    ASSERT_TRUE(copyFile(u"\\My Documents\\a.txt", u"\\My Documents\\exists.txt", false).ok());
    EXPECT_EQ(TestDevice::readHostFile(docs() / "exists.txt"), "content");
    EXPECT_EQ(copyFile(u"\\My Documents\\none", u"\\Temp\\x", false).error(), err::FileNotFound);
}

// Both ends are tried as spelled first; one spelled in another case than the host's is still
// found, and a name that is taken or a source that is missing fails as it did without that try.
TEST_F(FileOperationsTest, CopyFindsEndsSpelledInAnotherCase) {
    TestDevice::writeHostFile(docs() / "a.txt", "content");
    std::filesystem::create_directories(m_device.store() / "Temp" / "New");
    TestDevice::writeHostFile(m_device.store() / "Temp" / "New" / "taken.txt", "old");
    struct Case {
        WStringView source;
        WStringView target;
        ErrorCode error;
        const char* made;  // the host file the copy made, under Temp/New
    };
    const Case cases[] = {
        {u"\\MY DOCUMENTS\\A.TXT", u"\\Temp\\New\\b.txt", err::Success, "b.txt"},
        {u"\\My Documents\\a.txt", u"\\temp\\NEW\\c.txt", err::Success, "c.txt"},
        {u"\\My Documents\\a.txt", u"\\Temp\\New\\taken.txt", err::FileExists, nullptr},
        {u"\\My Documents\\none.txt", u"\\Temp\\New\\e.txt", err::FileNotFound, nullptr},
    };
    for (const Case& c : cases) {
        // Every case passes NewName::InNewFolder, and the braces pass a value-initialised fourth
        // argument.
        const auto copied = copyFile(c.source, c.target, true, {}, NewName::InNewFolder);
        EXPECT_EQ(copied.ok() ? err::Success : copied.error(), c.error)
            << zavro::testing::utf8(c.target);
        if (c.made) {
            EXPECT_EQ(TestDevice::readHostFile(m_device.store() / "Temp" / "New" / c.made),
                      "content");
        }
    }
    // The refused copy onto taken.txt must not have touched it.
    EXPECT_EQ(TestDevice::readHostFile(m_device.store() / "Temp" / "New" / "taken.txt"), "old");
}

// Files copied between two open folders carry what a copy by path carries, and what is not as a
// listing found it fails as a copy by path does, leaving nothing behind.
TEST_F(FileOperationsTest, FolderCopiesFilesAsCopiesByPathDo) {
    std::filesystem::create_directories(docs() / "From" / "sub");
    std::filesystem::create_directories(m_device.store() / "Temp" / "To");
    for (const char* name : {"kept.txt", "plain.txt", "taken.txt", "locked.txt"})
        TestDevice::writeHostFile(docs() / "From" / name, name);
    TestDevice::writeHostFile(m_device.store() / "Temp" / "To" / "taken.txt", "old");
    const sys::FileTime created = sys::fileTimeFromUnix(1000000000);
    const sys::FileTime written = sys::fileTimeFromUnix(1200000000);
    setTimes(u"\\My Documents\\From\\kept.txt", created, written);
    ASSERT_TRUE(setAttributes(u"\\My Documents\\From\\kept.txt", attr::Hidden | attr::ReadOnly));
    const FindData plain = describe(u"\\My Documents\\From\\plain.txt");
    // Held open for writing with no sharing, so FolderCopy's read of it is refused.
    const auto locked = File::open(u"\\My Documents\\From\\locked.txt", access::Write, share::None,
                                   Disposition::OpenExisting);
    ASSERT_TRUE(locked.ok());

    // open takes the source folder, then the target, and returns an empty handle when it cannot
    // serve them.
    auto folder = FolderCopy::open(u"\\My Documents\\From", u"\\Temp\\To");
    ASSERT_TRUE(folder);
    struct Case {
        WStringView name;
        ErrorCode error;
        const char* content;  // of the target afterwards; nullptr for none
    };
    const Case cases[] = {
        {u"kept.txt", err::Success, "kept.txt"},          // stored attributes and times
        {u"plain.txt", err::Success, "plain.txt"},        // the host's creation time
        {u"taken.txt", err::FileExists, "old"},           // a name taken in the target
        {u"gone.txt", err::FileNotFound, nullptr},        // gone since it was listed
        {u"sub", err::AccessDenied, nullptr},             // a folder is no file
        {u"locked.txt", err::SharingViolation, nullptr},  // open without sharing reading
    };
    for (const Case& c : cases) {
        const auto copied = folder->copyFile(c.name);
        EXPECT_EQ(copied.ok() ? err::Success : copied.error(), c.error)
            << zavro::testing::utf8(c.name);
        // The host target is checked whatever the outcome. A failed copy must leave no file,
        // except taken.txt, which must keep its old content.
        const auto target = m_device.store() / "Temp" / "To" / zavro::testing::utf8(c.name);
        if (c.content)
            EXPECT_EQ(TestDevice::readHostFile(target), c.content);
        else
            EXPECT_FALSE(std::filesystem::exists(target)) << target;
    }
    // kept.txt carries the attributes and times set above. plain.txt was never stamped, so it must
    // carry the source's own host times.
    const FindData kept = describe(u"\\Temp\\To\\kept.txt");
    EXPECT_EQ(kept.attributes, attr::Hidden | attr::ReadOnly);
    EXPECT_EQ(kept.creationTime, created);
    EXPECT_EQ(kept.lastWriteTime, written);
    const FindData copy = describe(u"\\Temp\\To\\plain.txt");
    EXPECT_EQ(copy.creationTime, plain.creationTime);
    EXPECT_EQ(copy.lastWriteTime, plain.lastWriteTime);

    // Nothing is made in ROM: those folders are left to the copy by path, which refuses.
    EXPECT_FALSE(FolderCopy::open(u"\\My Documents\\From", u"\\Windows"));
    // A missing source folder also yields no FolderCopy.
    EXPECT_FALSE(FolderCopy::open(u"\\My Documents\\Nowhere", u"\\Temp\\To"));
}

// A target differing from an existing name only in case counts as taken. A folder cannot move into
// its own subtree. A whole store folder moves away and back.
TEST_F(FileOperationsTest, MovesAndRenames) {
    TestDevice::writeHostFile(docs() / "a.txt", "a");
    TestDevice::writeHostFile(docs() / "b.txt", "b");
    std::filesystem::create_directories(docs() / "Folder" / "Sub");

    // B.txt differs from the existing b.txt only in case, so it is reported as AlreadyExists and
    // not replaced.
    EXPECT_EQ(moveFile(u"\\My Documents\\a.txt", u"\\My Documents\\B.txt").error(),
              err::AlreadyExists);
    EXPECT_EQ(moveFile(u"\\My Documents\\none", u"\\Temp\\none").error(), err::FileNotFound);
    EXPECT_EQ(moveFile(u"\\My Documents\\a.txt", u"\\Nowhere\\a.txt").error(), err::PathNotFound);
    // Named exactly, in a folder taken to be there: the same answers, without a search of it.
    EXPECT_EQ(moveFile(u"\\My Documents\\a.txt", u"\\Nowhere\\a.txt", NewName::InNewFolder).error(),
              err::PathNotFound);
    // b.txt exists exactly as spelled, so InNewFolder still detects it.
    EXPECT_EQ(
        moveFile(u"\\My Documents\\a.txt", u"\\My Documents\\b.txt", NewName::InNewFolder).error(),
        err::AlreadyExists);
    EXPECT_EQ(moveFile(u"\\My Documents\\Folder", u"\\My Documents\\Folder\\Sub\\F").error(),
              err::AccessDenied);
    EXPECT_EQ(moveFile(u"\\My Documents", u"\\Temp\\Docs").error(), err::Success)
        << "an ordinary store folder moves";
    ASSERT_TRUE(moveFile(u"\\Temp\\Docs", u"\\My Documents").ok());

    // A change of case only renames the item.
    ASSERT_TRUE(moveFile(u"\\My Documents\\a.txt", u"\\My Documents\\A.TXT").ok());
    EXPECT_TRUE(std::filesystem::exists(docs() / "A.TXT"));
    EXPECT_FALSE(std::filesystem::exists(docs() / "a.txt"));
    ASSERT_TRUE(moveFile(u"\\My Documents\\Folder", u"\\Temp\\Moved").ok());
    EXPECT_TRUE(std::filesystem::is_directory(m_device.store() / "Temp" / "Moved" / "Sub"));
}

// A move between host file systems cannot be a rename, so it must copy the tree with its times and
// attributes, then delete the source. The test skips unless /dev/shm exists on a different device
// from the store.
TEST_F(FileOperationsTest, MoveAcrossHostFileSystemsCopiesAndDeletes) {
    // /dev/shm is a tmpfs; the temporary folder of the tests normally is not.
    char pattern[] = "/dev/shm/zavro-test-XXXXXX";
    if (!std::filesystem::is_directory("/dev/shm") || !mkdtemp(pattern)) {
        GTEST_SKIP() << "no /dev/shm";
    }
    const std::filesystem::path shm(pattern);
    // Removes the temporary folder when the test ends, also after a failed assertion or a skip.
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{shm};
    struct stat a, b;
    ASSERT_EQ(stat(shm.c_str(), &a), 0);
    ASSERT_EQ(stat(m_device.store().c_str(), &b), 0);
    // Equal st_dev values mean a single file system, where the move would be a rename and the
    // copying path would go untested.
    if (a.st_dev == b.st_dev)
        GTEST_SKIP() << "/dev/shm and the store share one file system";
    // Mounting the folder as \Shm lets device paths reach the other file system.
    ASSERT_TRUE(MountTable::addMount({u"\\Shm", shm}).ok());

    TestDevice::writeHostFile(docs() / "Tree" / "one.txt", "1");
    TestDevice::writeHostFile(docs() / "Tree" / "Inner" / "two.txt", "22");
    const sys::FileTime written = sys::fileTimeFromUnix(1300000000);
    setTimes(u"\\My Documents\\Tree\\Inner\\two.txt", written, written);
    ASSERT_TRUE(
        setAttributes(u"\\My Documents\\Tree\\one.txt", attr::System | attr::ReadOnly).ok());

    ASSERT_TRUE(moveFile(u"\\My Documents\\Tree", u"\\Shm\\Tree").ok());
    EXPECT_FALSE(std::filesystem::exists(docs() / "Tree"));
    EXPECT_EQ(TestDevice::readHostFile(shm / "Tree" / "Inner" / "two.txt"), "22");
    EXPECT_EQ(describe(u"\\Shm\\Tree\\Inner\\two.txt").lastWriteTime, written);
    // The creation time was set equal to the write time, so finding it here proves the creation
    // time crossed too.
    EXPECT_EQ(describe(u"\\Shm\\Tree\\Inner\\two.txt").creationTime, written);
    EXPECT_EQ(*getAttributes(u"\\Shm\\Tree\\one.txt"), attr::System | attr::ReadOnly);

    // A single file moves back across the boundary in the same way.
    ASSERT_TRUE(moveFile(u"\\Shm\\Tree\\Inner\\two.txt", u"\\Temp\\two.txt").ok());
    EXPECT_EQ(describe(u"\\Temp\\two.txt").lastWriteTime, written);
    EXPECT_FALSE(std::filesystem::exists(shm / "Tree" / "Inner" / "two.txt"));

    TestDevice::writeHostFile(shm / "replacement", "across");
    // A replace across file systems also consumes its source. Temp then holds only two.txt, so
    // nothing temporary is left behind.
    ASSERT_TRUE(replaceFile(u"\\Shm\\replacement", u"\\Temp\\two.txt").ok());
    EXPECT_EQ(TestDevice::readHostFile(m_device.store() / "Temp" / "two.txt"), "across");
    EXPECT_FALSE(std::filesystem::exists(shm / "replacement"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_device.store() / "Temp"),
                            std::filesystem::directory_iterator()),
              1);
}

// A missing target gives FileNotFound, a read-only one AccessDenied, and an open one
// SharingViolation. A target spelled in another case is matched. A read-only target keeps its
// content.
TEST_F(FileOperationsTest, ReplacesAFileInOneStep) {
    TestDevice::writeHostFile(docs() / "new.txt", "new");
    TestDevice::writeHostFile(docs() / "old.txt", "old");
    TestDevice::writeHostFile(docs() / "locked.txt", "locked");
    ASSERT_TRUE(setAttributes(u"\\My Documents\\locked.txt", attr::ReadOnly).ok());
    EXPECT_EQ(replaceFile(u"\\My Documents\\new.txt", u"\\My Documents\\none.txt").error(),
              err::FileNotFound);
    EXPECT_EQ(replaceFile(u"\\My Documents\\new.txt", u"\\My Documents\\locked.txt").error(),
              err::AccessDenied);
    {
        // Scoped so the handle closes before the successful replace below.
        auto held = File::open(u"\\My Documents\\old.txt", access::Read, share::Read,
                               Disposition::OpenExisting);
        EXPECT_EQ(replaceFile(u"\\My Documents\\new.txt", u"\\My Documents\\old.txt").error(),
                  err::SharingViolation);
    }
    ASSERT_TRUE(replaceFile(u"\\My Documents\\new.txt", u"\\My Documents\\OLD.TXT").ok());
    EXPECT_EQ(TestDevice::readHostFile(docs() / "old.txt"), "new");
    EXPECT_FALSE(std::filesystem::exists(docs() / "new.txt"));
    EXPECT_EQ(TestDevice::readHostFile(docs() / "locked.txt"), "locked");
}

TEST_F(FileOperationsTest, DeletesOnlyWhatMayGo) {
    TestDevice::writeHostFile(docs() / "plain.txt", "p");
    TestDevice::writeHostFile(docs() / "locked.txt", "l");
    TestDevice::writeHostFile(docs() / "open.txt", "o");
    ASSERT_TRUE(setAttributes(u"\\My Documents\\locked.txt", attr::ReadOnly).ok());
    auto held = File::open(u"\\My Documents\\open.txt", access::Read, share::Read,
                           Disposition::OpenExisting);
    struct Case {
        WStringView path;
        ErrorCode error;
    };
    // Cases run in order. The first deletes plain.txt through another case, so the second finds it
    // gone. A folder is refused with AccessDenied.
    const Case cases[] = {
        {u"\\My Documents\\PLAIN.txt", err::Success},
        {u"\\My Documents\\plain.txt", err::FileNotFound},
        {u"\\Nowhere\\plain.txt", err::PathNotFound},
        {u"\\My Documents\\locked.txt", err::AccessDenied},
        {u"\\My Documents\\open.txt", err::SharingViolation},
        {u"\\My Documents", err::AccessDenied},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deleteFile(c.path).error(), c.error) << zavro::testing::utf8(c.path);
    }
    // A handle opened without share::Delete blocks a move just as it blocks a delete.
    EXPECT_EQ(moveFile(u"\\My Documents\\open.txt", u"\\Temp\\open.txt").error(),
              err::SharingViolation);
    // The new handle opens before the assignment drops the old one. Because it shares deletion,
    // deleteFile succeeds while it is still open.
    held = File::open(u"\\My Documents\\open.txt", access::Read, share::Read | share::Delete,
                      Disposition::OpenExisting);
    EXPECT_TRUE(deleteFile(u"\\My Documents\\open.txt").ok());
}

TEST_F(FileOperationsTest, CreatesAndRemovesFolders) {
    struct Step {
        bool create;
        WStringView path;
        ErrorCode error;
    };
    // Steps run in order and depend on each other. The new folder is found again under another
    // case, must be emptied before it can be removed, and is missing once removed. Windows exists
    // but may not be removed, and neither may the root.
    const Step steps[] = {
        {true, u"\\My Documents\\New", err::Success},
        {true, u"\\my documents\\NEW", err::AlreadyExists},
        {true, u"\\My Documents\\A\\B", err::PathNotFound},
        {true, u"\\Windows", err::AlreadyExists},
        {true, u"\\My Documents\\New\\Inner", err::Success},
        {false, u"\\My Documents\\New", err::DirNotEmpty},
        {false, u"\\My Documents\\New\\Inner", err::Success},
        {false, u"\\My Documents\\New", err::Success},
        {false, u"\\My Documents\\New", err::FileNotFound},
        {false, u"\\Windows", err::AccessDenied},
        {false, u"\\", err::AccessDenied},
    };
    for (const Step& s : steps) {
        const auto result = s.create ? createDirectory(s.path) : removeDirectory(s.path);
        EXPECT_EQ(result.error(), s.error)
            << (s.create ? "create " : "remove ") << zavro::testing::utf8(s.path);
    }
    TestDevice::writeHostFile(docs() / "file", "");
    EXPECT_EQ(removeDirectory(u"\\My Documents\\file").error(), err::Directory);
}

TEST_F(FileOperationsTest, ReportsSpaceAndTheTemporaryFolder) {
    // The queried path need not exist yet; the query still succeeds.
    const auto space = diskSpace(u"\\My Documents\\not yet there\\x");
    ASSERT_TRUE(space.ok());
    EXPECT_GT(space->totalBytes, 0u);
    EXPECT_LE(space->totalFreeBytes, space->totalBytes);
    EXPECT_LE(space->freeBytesAvailable, space->totalFreeBytes);
    // The temporary path ends with a separator and names an existing folder.
    EXPECT_EQ(tempPath(), u"\\Temp\\");
    EXPECT_EQ(*getAttributes(tempPath()), attr::Directory);
}

}  // namespace
}  // namespace zavro::fs
