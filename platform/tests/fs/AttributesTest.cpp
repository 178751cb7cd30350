/*
 * Tests how file attributes map onto the host: stored in an extended attribute in the device
 * folder, or, on a mount that keeps none, read from the owner write bit and from the name alone.
 * Each TEST_P test runs once per mode, and m_folder points at that run's folder, so path() and
 * hostPath() name the same item in both modes. The fixed items under \Windows are checked as
 * read-only ROM, while the start menu below it stays writable.
 */
#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include "platform/fs/Attributes.h"
#include "platform/fs/File.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/MountTable.h"
#include "testing/TestDevice.h"

namespace zavro::fs {
namespace {

using zavro::testing::TestDevice;

// The same device folder once with extended attributes and once from a mount that keeps none.
class AttributesTest : public ::testing::TestWithParam<bool> {
protected:
    TestDevice m_device;
    WString m_folder = u"\\My Documents";

    // With the parameter true, a mount \Plain on a fresh host folder replaces \My Documents as the
    // folder under test.
    void SetUp() override {
        if (GetParam()) {
            ASSERT_TRUE(
                MountTable::addMount({u"\\Plain", m_device.hostFolder("plain"), false, false, true})
                    .ok());
            m_folder = u"\\Plain";
        }
    }
    bool keepsStoredBits() const { return !GetParam(); }
    WString path(WStringView name) const { return m_folder + u"\\" + WString(name); }
    std::filesystem::path hostPath(WStringView name) const {
        // Going through the mount table makes the host path match whichever folder the run uses.
        return MountTable::current()->resolve(path(name))->hostPath;
    }
};

TEST_P(AttributesTest, RoundTripsWhatTheHostCanKeep) {
    TestDevice::writeHostFile(hostPath(u"a.txt"), "a");
    struct Case {
        std::uint32_t set;
        std::uint32_t withXattr;
        std::uint32_t without;
    };
    // Without extended attributes, only ReadOnly survives, kept as the owner write bit; Hidden,
    // System and Archive read back as Normal.
    const Case cases[] = {
        {attr::ReadOnly, attr::ReadOnly, attr::ReadOnly},
        {attr::Hidden | attr::System, attr::Hidden | attr::System, attr::Normal},
        {attr::Archive | attr::ReadOnly, attr::Archive | attr::ReadOnly, attr::ReadOnly},
        // Bits that describe the item are not set by the caller.
        {attr::Directory | attr::InRom | attr::Temporary, attr::Normal, attr::Normal},
        {attr::Normal, attr::Normal, attr::Normal},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setAttributes(path(u"a.txt"), c.set).ok());
        // Reading back as A.TXT shows that names match regardless of case.
        EXPECT_EQ(*getAttributes(path(u"A.TXT")), keepsStoredBits() ? c.withXattr : c.without)
            << std::hex << c.set;
    }
    // The last case was Normal, so the write bit is back and no stored value is left.
    struct stat info;
    ASSERT_EQ(stat(hostPath(u"a.txt").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
    char value[16];
    // getxattr returns a negative value when the attribute is absent.
    EXPECT_LT(getxattr(hostPath(u"a.txt").c_str(), "user.zavro.attrib", value, sizeof value), 0)
        << "nothing is left stored once the bits are cleared";
}

TEST_P(AttributesTest, ReadOnlyIsTheOwnersWriteBit) {
    TestDevice::writeHostFile(hostPath(u"r.txt"), "r");
    ASSERT_TRUE(setAttributes(path(u"r.txt"), attr::ReadOnly).ok());
    struct stat info;
    ASSERT_EQ(stat(hostPath(u"r.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IWUSR, 0u);
    // A chmod made outside the device shows at the next read: the host mode, not a stored value,
    // decides ReadOnly.
    chmod(hostPath(u"r.txt").c_str(), 0644);
    EXPECT_EQ(*getAttributes(path(u"r.txt")), attr::Normal);
}

TEST_P(AttributesTest, LeadingDotIsHiddenEitherWay) {
    TestDevice::writeHostFile(hostPath(u".profile"), "p");
    // Hidden comes from the leading dot, so setting Normal cannot clear it.
    EXPECT_EQ(*getAttributes(path(u".profile")), attr::Hidden);
    ASSERT_TRUE(setAttributes(path(u".profile"), attr::Normal).ok());
    EXPECT_EQ(*getAttributes(path(u".profile")), attr::Hidden);
}

TEST_P(AttributesTest, CreateFileStoresTheGivenAttributes) {
    auto file = File::open(path(u"new.txt"), access::Write, share::None, Disposition::CreateNew,
                           attr::System | attr::ReadOnly);
    ASSERT_TRUE(file.ok());
    // The handle that made a read-only file may still write it.
    const std::byte data[] = {std::byte{1}};
    EXPECT_TRUE(file->write(data).ok());
    // Without extended attributes, System is dropped, while ReadOnly stays through the write bit.
    EXPECT_EQ(*getAttributes(path(u"new.txt")),
              keepsStoredBits() ? (attr::System | attr::ReadOnly) : attr::ReadOnly);
}

// The run with false is named "Xattr" and the run with true "NoXattr".
INSTANTIATE_TEST_SUITE_P(Host, AttributesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NoXattr" : "Xattr"; });

TEST(Attributes, MissingItemsAreNotFound) {
    TestDevice device;
    // A missing item in an existing folder gives FileNotFound; a missing folder on the path gives
    // PathNotFound.
    EXPECT_EQ(getAttributes(u"\\My Documents\\none").error(), err::FileNotFound);
    EXPECT_EQ(getAttributes(u"\\None\\none").error(), err::PathNotFound);
    EXPECT_EQ(setAttributes(u"\\None\\none", attr::Hidden).error(), err::PathNotFound);
}

TEST(Attributes, WindowsIsReadOnlyRom) {
    TestDevice device;
    // QuickView.exe is the file TestDevice put in its install folder, which shows here as
    // \Windows.
    EXPECT_EQ(*getAttributes(u"\\Windows\\QuickView.exe"), attr::ReadOnly | attr::InRom);
    EXPECT_EQ(*getAttributes(u"\\Windows"), attr::Directory | attr::ReadOnly);
    EXPECT_EQ(setAttributes(u"\\Windows\\QuickView.exe", attr::Normal).error(), err::AccessDenied);

    // Root is not stopped by host permissions, so the device must refuse by itself.
    EXPECT_EQ(File::open(u"\\Windows\\QuickView.exe", access::Write, share::Read,
                         Disposition::OpenExisting)
                  .error(),
              err::AccessDenied);
    EXPECT_EQ(File::open(u"\\Windows\\new.txt", access::Write, share::None, Disposition::CreateNew)
                  .error(),
              err::AccessDenied);
    EXPECT_TRUE(File::open(u"\\Windows\\QuickView.exe", access::Read, share::Read,
                           Disposition::OpenExisting)
                    .ok());
    EXPECT_EQ(deleteFile(u"\\Windows\\QuickView.exe").error(), err::AccessDenied);
    EXPECT_EQ(moveFile(u"\\Windows\\QuickView.exe", u"\\Temp\\q.exe").error(), err::AccessDenied);
    // Moving a folder into \Windows is refused, just as moving a file out of it is.
    EXPECT_EQ(moveFile(u"\\Temp", u"\\Windows\\Temp").error(), err::AccessDenied);
    EXPECT_EQ(createDirectory(u"\\Windows\\Sub").error(), err::AccessDenied);
    // The refused calls left the host file in place.
    EXPECT_TRUE(std::filesystem::exists(device.install() / "QuickView.exe"));

    // The start menu beneath \Windows belongs to the device and stays writable.
    EXPECT_TRUE(createDirectory(u"\\Windows\\Start Menu\\Games").ok());
    ASSERT_TRUE(copyFile(u"\\Windows\\QuickView.exe", u"\\Temp\\q.exe", true).ok());
    // A copy taken out of \Windows no longer carries InRom.
    EXPECT_EQ(*getAttributes(u"\\Temp\\q.exe") & attr::InRom, 0u);
}

}  // namespace
}  // namespace zavro::fs
