/*
 * Tests the viewer's state outside the window against a simulated device. It covers command-line
 * parsing, registering the viewer for a file type, loading and saving settings in the registry,
 * deleting a viewed file together with its extraction folder, and loading a file into a
 * FileBuffer. Tests that touch the registry or files first construct a TestDevice. Its store()
 * folder is where device paths such as \Temp land on the host.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "FileBuffer.h"
#include "ViewerSettings.h"
#include "platform/fs/Attributes.h"
#include "platform/registry/Settings.h"
#include "testing/TestDevice.h"

namespace zavro::viewer {
namespace {

using testing::TestDevice;

// Options are a single letter in either case and may run straight into their argument or be
// followed by blanks. Quotes around a path are removed, and blanks inside them kept. An option
// with no argument, or an empty or blank line, gives no action.
TEST(CommandLineTest, Forms) {
    const struct {
        WStringView line;
        CommandAction action;
        WString argument;
    } cases[] = {
        {u"", CommandAction::None, u""},
        {u"   ", CommandAction::None, u""},
        {u"\\My Documents\\a.txt", CommandAction::View, u"\\My Documents\\a.txt"},
        {u"\"\\My Documents\\a b.txt\"", CommandAction::View, u"\\My Documents\\a b.txt"},
        {u"-t   \"\\Temp\\x.txt\"", CommandAction::ViewThenDelete, u"\\Temp\\x.txt"},
        {u"-T\\Temp\\x.txt", CommandAction::ViewThenDelete, u"\\Temp\\x.txt"},
        {u"-t", CommandAction::None, u""},
        {u"-I Software\\Types\\txt", CommandAction::Register, u"Software\\Types\\txt"},
        {u"-u  Key", CommandAction::Unregister, u"Key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::utf8(c.line));
        const Command command = parseCommandLine(c.line);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.argument, c.argument);
    }
}

TEST(ViewerStateTest, RegistrationAddsAndRemovesTheViewerKey) {
    TestDevice device;
    ASSERT_TRUE(registerViewer(u"Software\\Types\\txt", u"\\Windows\\QuickView.exe"));
    const WStringView key = u"Software\\Types\\txt\\Viewer";
    // Registering writes a Viewer subkey under the type key in the local-machine root. It holds
    // the program path as Library and Visible set to zero.
    EXPECT_EQ(registry::readString(registry::RootKey::LocalMachine, key, u"Library"),
              WString(u"\\Windows\\QuickView.exe"));
    EXPECT_EQ(registry::readDword(registry::RootKey::LocalMachine, key, u"Visible"), 0u);
    ASSERT_TRUE(unregisterViewer(u"Software\\Types\\txt"));
    // Unregistering removes the whole Viewer subkey, so it can no longer be opened.
    EXPECT_FALSE(registry::openKey(registry::RootKey::LocalMachine, key).ok());
    // Removing a registration that is not there fails.
    EXPECT_FALSE(unregisterViewer(u"Software\\Missing"));
}

TEST(ViewerStateTest, SettingsDefaultsAndRoundTrip) {
    TestDevice device;
    // With nothing stored, the face comes from the arguments. An empty name with 1 gives the
    // default face, size -10, fit to window and no wrap. A named face with 2 is kept as given.
    ViewerSettings settings = loadViewerSettings(u"", 1);
    EXPECT_EQ(settings.fontName, u"Tahoma");
    EXPECT_EQ(settings.fontSize, -10);
    EXPECT_EQ(settings.startupShrinkMode, ShrinkMode::FitToWindow);
    EXPECT_FALSE(settings.wrap);
    EXPECT_EQ(loadViewerSettings(u"DejaVu Sans", 2).fontName, u"DejaVu Sans");

    settings.fontName = WString(40, u'F');
    settings.fontSize = -14;
    settings.startupShrinkMode = ShrinkMode::OriginalSize;
    settings.wrap = true;
    ASSERT_TRUE(saveViewerSettings(settings));
    // Once saved, the stored values win over the arguments passed to loadViewerSettings.
    const ViewerSettings loaded = loadViewerSettings(u"Other", 1);
    // The 40-character face name comes back cut to kMaxFontName characters.
    EXPECT_EQ(loaded.fontName, WString(kMaxFontName, u'F'));
    EXPECT_EQ(loaded.fontSize, -14);
    EXPECT_EQ(loaded.startupShrinkMode, ShrinkMode::OriginalSize);
    EXPECT_TRUE(loaded.wrap);
    // Wrap is stored as WrapMode 1 under the viewer's settings key in the local-machine root.
    EXPECT_EQ(registry::readDword(registry::RootKey::LocalMachine, u"Software\\Zavro\\FileViewer",
                                  u"WrapMode"),
              1u);
}

// Deleting a viewed file removes its folder too, but only when that folder is an extraction folder
// under \Temp and has been left empty.
TEST(ViewerStateTest, DeletionAfterViewing) {
    TestDevice device;
    const auto temp = device.store() / "Temp";
    TestDevice::writeHostFile(temp / "$ZZipTmp$1" / "a.txt", "a");
    TestDevice::writeHostFile(temp / "$ZZipTmp$2" / "b.txt", "b");
    TestDevice::writeHostFile(temp / "$ZZipTmp$2" / "c.txt", "c");
    TestDevice::writeHostFile(device.store() / "Other" / "d.txt", "d");
    // Marked read-only, so the deletion below shows that the attribute does not stop it.
    ASSERT_TRUE(fs::setAttributes(u"\\Temp\\$ZZipTmp$1\\a.txt", fs::attr::ReadOnly));

    ASSERT_TRUE(deleteViewedFile(u"\\Temp\\$ZZipTmp$1\\a.txt"));
    EXPECT_FALSE(std::filesystem::exists(temp / "$ZZipTmp$1"));  // emptied folder goes too
    // Device paths compare without regard to case. A folder with another file left in it is kept.
    ASSERT_TRUE(deleteViewedFile(u"\\temp\\$zziptmp$2\\b.txt"));
    EXPECT_TRUE(std::filesystem::exists(temp / "$ZZipTmp$2" / "c.txt"));
    ASSERT_TRUE(deleteViewedFile(u"\\Other\\d.txt"));
    EXPECT_TRUE(std::filesystem::exists(device.store() / "Other"));  // only extraction folders
    // Deleting a file that does not exist reports failure.
    EXPECT_FALSE(deleteViewedFile(u"\\Other\\missing.txt"));
}

TEST(ViewerStateTest, FileBufferLoadsAndReportsFailures) {
    TestDevice device;
    TestDevice::writeHostFile(device.store() / "big.txt", std::string(5000, 'x'));
    TestDevice::writeHostFile(device.store() / "small.txt", "hello");
    FileBuffer buffer;
    ASSERT_EQ(buffer.load(u"\\big.txt"), OpenFailure::None);
    EXPECT_EQ(buffer.bytes().size(), 5000u);
    // Loading a smaller file after a larger one shrinks bytes() to the new size, with no bytes of
    // the old file left at the end.
    ASSERT_EQ(buffer.load(u"\\small.txt"), OpenFailure::None);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(buffer.bytes().data()), 5), "hello");
    EXPECT_EQ(buffer.bytes().size(), 5u);
    EXPECT_EQ(buffer.load(u"\\missing.txt"), OpenFailure::NotFound);

    // Access denied with attributes 0x2001 counts as a ROM module. File-not-found without
    // attributes stays not found. A sharing violation on an archive file is a plain cannot-open.
    EXPECT_EQ(classifyOpenFailure(err::AccessDenied, 0x2001), OpenFailure::RomModule);
    EXPECT_EQ(classifyOpenFailure(err::FileNotFound, std::nullopt), OpenFailure::NotFound);
    EXPECT_EQ(classifyOpenFailure(err::SharingViolation, fs::attr::Archive),
              OpenFailure::CannotOpen);
}

}  // namespace
}  // namespace zavro::viewer
