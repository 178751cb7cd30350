/*
 * Tests for writing, reading and restoring file associations, for the remembered open handlers and
 * for classifying files by extension. Each test works on the ClassesRoot registry of a fresh
 * TestDevice. SetUp places three programs in the device's install folder, and the tests refer to
 * them by \Windows paths. A test writes through the association API, then reads the raw values
 * back with read() or queries them through associatedProgram and recommendedHandlers.
 */
#include <gtest/gtest.h>

#include "FileAssociations.h"
#include "FileRunner.h"
#include "OpenHandlers.h"
#include "platform/registry/Settings.h"
#include "testing/TestDevice.h"

namespace zavro::explorer {
namespace {

using registry::RootKey;

class FileAssociationsTest : public ::testing::Test {
protected:
    // The writer refuses programs that do not exist, such as Missing.exe below, so each program a
    // test associates is created here first.
    void SetUp() override {
        testing::TestDevice::writeHostFile(device.install() / "Editor.exe", "x");
        testing::TestDevice::writeHostFile(device.install() / "Other Tool.exe", "x");
        testing::TestDevice::writeHostFile(device.install() / "Explorer.exe", "x");
    }
    // An empty name reads the key's default value, and an absent key or value gives an empty
    // optional, as the backup test relies on.
    static std::optional<WString> read(WStringView key, WStringView name = {}) {
        return registry::readString(RootKey::ClassesRoot, key, name);
    }
    testing::TestDevice device;
};

TEST_F(FileAssociationsTest, TheWriterRefusesProgramsThatCannotBeRight) {
    // The prefix is 15 characters, so with 250 letters and ".exe" this path is 269 characters
    // long.
    const WString tooLong = u"\\Program Files\\" + WString(250, u'a') + u".exe";
    // The rejected programs are a folder, an absent file, a file that does not end in .exe, and an
    // over-long path.
    for (WStringView program : {WStringView(u"\\Windows"), WStringView(u"\\Windows\\Missing.exe"),
                                WStringView(u"\\Windows\\Editor.txt"), WStringView(tooLong)}) {
        EXPECT_FALSE(writeAssociation({u"abc", program, AssociationForm::Plain, {}, 0}))
            << testing::utf8(program);
    }
    // Not one of the refused writes created the extension key.
    EXPECT_FALSE(registry::openKey(RootKey::ClassesRoot, u".abc").ok());
}

TEST_F(FileAssociationsTest, ThePlainFormQuotesTheFileAndTheReaderFindsTheProgram) {
    // Given with a dot and in upper case, the extension is stored as ".abc" with the class
    // "abcfile". With no description, the class is named "ABC File".
    ASSERT_TRUE(
        writeAssociation({u".ABC", u"\\Windows\\Other Tool.exe", AssociationForm::Plain, {}, 0}));
    EXPECT_EQ(read(u".abc"), WString(u"abcfile"));
    EXPECT_EQ(read(u"abcfile"), WString(u"ABC File"));
    // The icon entry is the program followed by ",-" and the icon number, which is 0 here.
    EXPECT_EQ(read(u"abcfile\\DefaultIcon"), WString(u"\\Windows\\Other Tool.exe,-0"));
    EXPECT_EQ(read(u"abcfile\\Shell\\Open\\Command"),
              WString(u"\"\\Windows\\Other Tool.exe\" \"%1\""));
    EXPECT_EQ(associatedProgram(u"abc"), WString(u"\\Windows\\Other Tool.exe"));
    // A bare program name is looked for in \Windows.
    ASSERT_TRUE(registry::writeString(RootKey::ClassesRoot, u"abcfile\\Shell\\Open\\Command", {},
                                      u"Editor.exe %1")
                    .ok());
    EXPECT_EQ(associatedProgram(u".abc"), WString(u"\\Windows\\Editor.exe"));
}

// The extension already belongs to "archiver" and has a content type, both of which the backup
// form must set aside and restore intact.
TEST_F(FileAssociationsTest, TheBackupFormGivesTheExtensionBackToItsOwner) {
    ASSERT_TRUE(registry::writeString(RootKey::ClassesRoot, u".zip", {}, u"archiver").ok());
    ASSERT_TRUE(
        registry::writeString(RootKey::ClassesRoot, u".zip", u"Content Type", u"application/zip")
            .ok());
    ASSERT_TRUE(writeAssociation(
        {u"zip", u"\\Windows\\Explorer.exe", AssociationForm::Backup, u"Zip Archives", 219}));
    // The default value is saved under ZavroPVBackup, and the content type is removed while the
    // association is in place.
    EXPECT_EQ(read(u".zip"), WString(u"Zavro_zipfile"));
    EXPECT_EQ(read(u".zip", u"ZavroPVBackup"), WString(u"archiver"));
    EXPECT_FALSE(read(u".zip", u"Content Type"));
    ASSERT_TRUE(restoreAssociation(u"zip"));
    EXPECT_EQ(read(u".zip"), WString(u"archiver"));
    EXPECT_EQ(read(u".zip", u"Content Type"), WString(u"application/zip"));
    EXPECT_FALSE(read(u".zip", u"ZavroPVBackup"));
}

// "zip" is already taken by Editor. The ".reg" class runs an Explorer.exe from another folder,
// which counts as the program's own. "zxf" is free.
TEST_F(FileAssociationsTest, OwnAssociationsTakeOnlyFreeOnesOrAnEarlierCopyOfTheProgram) {
    ASSERT_TRUE(
        writeAssociation({u"zip", u"\\Windows\\Editor.exe", AssociationForm::Plain, {}, 0}));
    ASSERT_TRUE(registry::writeString(RootKey::ClassesRoot, u".reg", {}, u"oldreg").ok());
    ASSERT_TRUE(registry::writeString(RootKey::ClassesRoot, u"oldreg\\Shell\\Open\\Command", {},
                                      u"\"\\Program Files\\Zavro\\Explorer.exe\" %1")
                    .ok());
    registerOwnAssociations(u"\\Windows\\Explorer.exe");
    EXPECT_EQ(associatedProgram(u"zxf"), WString(u"\\Windows\\Explorer.exe"));
    EXPECT_EQ(read(u"zxffile"), WString(u"Encrypted Files"));
    // A free extension and one held by the same program name are taken over; the one held by
    // Editor is left alone.
    EXPECT_EQ(associatedProgram(u"zip"), WString(u"\\Windows\\Editor.exe"));
    EXPECT_EQ(associatedProgram(u"reg"), WString(u"\\Windows\\Explorer.exe"));
}

TEST_F(FileAssociationsTest, HandlersAreRememberedWithinTheirLimits) {
    // The refusals are: an empty extension, a 64-character name, and a 260-character path.
    EXPECT_FALSE(addOpenHandler({}, u"Editor", u"\\Windows\\Editor.exe"));
    EXPECT_FALSE(addOpenHandler(u"txt", WString(64, u'n'), u"\\Windows\\Editor.exe"));
    EXPECT_FALSE(addOpenHandler(u"txt", u"Long", u"\\" + WString(259, u'p')));
    ASSERT_TRUE(addOpenHandler(u"TXT", u"My Editor", u"\\Windows\\Editor.exe"));
    // A handler for a missing program is still stored; it is only dropped when handlers are
    // listed.
    ASSERT_TRUE(addOpenHandler(u"txt", u"Gone", u"\\Windows\\Gone.exe"));
    ASSERT_TRUE(
        writeAssociation({u"txt", u"\\Windows\\Other Tool.exe", AssociationForm::Plain, {}, 0}));
    ASSERT_TRUE(addOpenHandler(u"txt", u"Tool", u"\\Windows\\Other Tool.exe"));
    // The association comes first and takes its handler's name; a missing program is skipped.
    const auto handlers = recommendedHandlers(u"txt");
    // There are two entries because Gone.exe is skipped and "Tool" is not listed a second time.
    // "TXT" and "txt" share one list.
    ASSERT_EQ(handlers.size(), 2u);
    EXPECT_EQ(handlers[0].path, u"\\Windows\\Other Tool.exe");
    EXPECT_EQ(handlers[0].name, u"Tool");
    EXPECT_EQ(handlers[1].name, u"My Editor");
}

TEST(FileRunnerTest, FilesAreClassifiedByExtension) {
    struct Case {
        const char16_t* path;
        bool useOpenDoc;
        FileKind kind;
    };
    const Case cases[] = {
        {u"\\a.EXE", false, FileKind::Program}, {u"\\a.lnk", true, FileKind::Program},
        {u"\\a.txt", true, FileKind::Document}, {u"\\a.txt", false, FileKind::Plain},
        {u"\\a.doc", true, FileKind::Document}, {u"\\a.png", true, FileKind::Plain},
        {u"\\README", true, FileKind::Plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyFile(c.path, c.useOpenDoc), c.kind) << testing::utf8(c.path);
}

}  // namespace
}  // namespace zavro::explorer
