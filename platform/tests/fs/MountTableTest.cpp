/*
 * Tests the mount table that maps device paths onto host folders. A TestDevice gives each test a
 * fresh store, install folder and device folder. MountTable::current, load, parse and defaults
 * build tables; addMount and removeMount change the current table and save it. resolve maps device
 * paths to host paths and toDevicePath maps back. The tests also check that storage cards come
 * from mounts flagged as cards or from volume folders, and that the mounts file survives format
 * and parse.
 */
#include <optional>

#include <gtest/gtest.h>

#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/MountTable.h"
#include "platform/fs/StorageCards.h"
#include "testing/TestDevice.h"

namespace zavro::fs {
namespace {

using zavro::testing::TestDevice;
using zavro::testing::utf8;

// Collects the names FileFinder lists in a device folder. When listing fails it records a test
// failure naming the folder and the error code, and returns an empty list. Callers compare the
// result against alphabetical lists, so they rely on the order the finder returns.
std::vector<WString> namesIn(WStringView folder) {
    std::vector<WString> names;
    auto items = FileFinder::list(folder);
    EXPECT_TRUE(items.ok()) << utf8(folder) << " error " << items.error();
    if (items) {
        for (const FindData& item : *items)
            names.push_back(item.name);
    }
    return names;
}

// A fresh device mounts the store at the root and the install folder at \Windows. Two further
// mounts under \Windows lead back into the store. The store holds the standard folders, and
// mounts.ini is written in the temp device folder.
TEST(MountTable, NewDeviceHasItsStoreAndWindowsOnly) {
    TestDevice device;
    const auto table = MountTable::current();
    std::vector<WString> mounted;
    for (const Mount& mount : table->mounts())
        mounted.push_back(mount.devicePath);
    EXPECT_EQ(mounted, (std::vector<WString>{u"\\", u"\\Windows", u"\\Windows\\Start Menu",
                                             u"\\Windows\\AppMgr\\Install"}));
    for (const char* folder : {"My Documents", "Temp", "Program Files",
                               "Windows/Start Menu/Programs", "Windows/AppMgr/Install"}) {
        EXPECT_TRUE(std::filesystem::is_directory(device.store() / folder)) << folder;
    }
    EXPECT_TRUE(std::filesystem::exists(device.temp() / "device" / "mounts.ini"));
    EXPECT_EQ(namesIn(u"\\"),
              (std::vector<WString>{u"My Documents", u"Program Files", u"Temp", u"Windows"}));
    // The expected \Windows listing has Start Menu, the mount one level down, but no AppMgr, whose
    // mount lies two levels down.
    EXPECT_EQ(namesIn(u"\\Windows"), (std::vector<WString>{u"QuickView.exe", u"Start Menu"}));
}

// A mounts file that names only the root and \Windows is loaded with false as the second argument.
// It still ends up with the two writable mounts under \Windows added after its own two.
TEST(MountTable, ADeviceFromBeforeTheWritablePlacesUnderWindowsGetsThem) {
    TestDevice device;
    const std::filesystem::path folder = device.temp() / "older";
    TestDevice::writeHostFile(folder / "mounts.ini",
                              "[\\]\nhost = store\n[\\Windows]\nhost = {install}\noptions = rom\n");
    const auto table = MountTable::load(folder, false);
    ASSERT_TRUE(table.ok());
    std::vector<WString> mounted;
    for (const Mount& mount : table->mounts())
        mounted.push_back(mount.devicePath);
    EXPECT_EQ(mounted, (std::vector<WString>{u"\\", u"\\Windows", u"\\Windows\\Start Menu",
                                             u"\\Windows\\AppMgr\\Install"}));
}

// Sets up overlapping mounts: \Card, flagged as a card, and \card\docs\Deep inside it. The mount
// with the longest matching device folder wins, whatever the case, so \Card\Docs\deep\X.TXT lands
// in inner while \CARD\docs\report.txt lands in cards. Existing host names are found with their
// own case (Docs, Report.TXT). Parts that do not exist keep the spelling given (new
// folder\new.txt).
TEST(MountTable, LongestDeviceFolderWinsAndNamesMatchWithoutCase) {
    TestDevice device;
    const auto cards = device.hostFolder("cards");
    const auto inner = device.hostFolder("inner");
    TestDevice::writeHostFile(cards / "Docs" / "Report.TXT", "r");
    TestDevice::writeHostFile(inner / "x.txt", "x");
    ASSERT_TRUE(MountTable::addMount({u"\\Card", cards, false, true}).ok());
    ASSERT_TRUE(MountTable::addMount({u"\\card\\docs\\Deep", inner}).ok());
    const auto table = MountTable::current();

    struct Case {
        WStringView device;
        std::filesystem::path host;
    };
    const Case cases[] = {
        {u"\\CARD\\docs\\report.txt", cards / "Docs" / "Report.TXT"},
        {u"\\Card\\Docs\\deep\\X.TXT", inner / "x.txt"},
        {u"\\card\\docs\\new folder\\new.txt", cards / "Docs" / "new folder" / "new.txt"},
        {u"\\my documents", device.store() / "My Documents"},
        {u"\\windows\\quickview.exe", device.install() / "QuickView.exe"},
        {u"\\Windows\\Start Menu\\Programs",
         device.store() / "Windows" / "Start Menu" / "Programs"},
    };
    for (const Case& c : cases) {
        const auto location = table->resolve(c.device);
        ASSERT_TRUE(location.ok()) << utf8(c.device);
        EXPECT_EQ(location->hostPath, c.host) << utf8(c.device);
    }
    // A path under a missing folder still resolves, with parentExists false. Only the mount's own
    // folder counts as a storage card, not folders beneath it. Climbing above the root with .. is
    // refused as an invalid name.
    const auto missingParent = table->resolve(u"\\card\\nowhere\\a.txt");
    EXPECT_FALSE(missingParent->parentExists);
    EXPECT_TRUE(table->resolve(u"\\Card")->isStorageCard);
    EXPECT_FALSE(table->resolve(u"\\Card\\Docs")->isStorageCard);
    EXPECT_EQ(table->resolve(u"\\card\\..\\..\\etc").error(), err::InvalidName);
}

// Mapping back picks the mount with the longest host folder. A file under outer/nested therefore
// goes to \Nested, even though \Outer also contains it. Host paths are normalized first, so
// outer/nested/../c maps under \Outer. A host path outside every mount gives nullopt.
TEST(MountTable, HostPathsMapBackThroughTheLongestHostFolder) {
    TestDevice device;
    const auto outer = device.hostFolder("outer");
    std::filesystem::create_directories(outer / "nested" / "sub");
    ASSERT_TRUE(MountTable::addMount({u"\\Outer", outer}).ok());
    ASSERT_TRUE(MountTable::addMount({u"\\Nested", outer / "nested"}).ok());
    const auto table = MountTable::current();

    EXPECT_EQ(table->toDevicePath(outer / "a.txt"), u"\\Outer\\a.txt");
    EXPECT_EQ(table->toDevicePath(outer / "nested" / "sub" / "b.txt"), u"\\Nested\\sub\\b.txt");
    EXPECT_EQ(table->toDevicePath(outer / "nested" / ".." / "c"), u"\\Outer\\c");
    EXPECT_EQ(table->toDevicePath(device.store() / "Temp"), u"\\Temp");
    EXPECT_EQ(table->toDevicePath(device.store()), u"\\");
    EXPECT_EQ(table->toDevicePath(device.install() / "QuickView.exe"), u"\\Windows\\QuickView.exe");
    EXPECT_EQ(table->toDevicePath("/usr/share"), std::nullopt);
}

// Mounting a host folder at \* turns each of its subfolders into a card at the root, named as on
// the host. The plain file not-a-volume turns into nothing. The root listing then merges store
// folders, the \Home card and both volumes in sorted order.
TEST(MountTable, VolumeFoldersBecomeStorageCards) {
    TestDevice device;
    const auto media = device.hostFolder("media");
    std::filesystem::create_directories(media / "SD Card");
    std::filesystem::create_directories(media / "USB");
    TestDevice::writeHostFile(media / "not-a-volume", "");
    const auto home = device.hostFolder("home");
    ASSERT_TRUE(MountTable::addMount({u"\\Home", home, false, true}).ok());
    ASSERT_TRUE(MountTable::addMount({u"\\*", media, false, true}).ok());

    EXPECT_EQ(namesIn(u"\\"), (std::vector<WString>{u"Home", u"My Documents", u"Program Files",
                                                    u"SD Card", u"Temp", u"USB", u"Windows"}));
    EXPECT_EQ(MountTable::current()->resolve(u"\\sd card\\a")->hostPath, media / "SD Card" / "a");
    EXPECT_EQ(MountTable::current()->toDevicePath(media / "USB" / "f"), u"\\USB\\f");

    // The storage card finder walks every card mount and volume, and each one carries both
    // Directory and Temporary. It ends with NoMoreFiles as the last error. An ordinary store
    // folder has no Temporary bit.
    std::vector<WString> cards;
    FindData data;
    auto finder = StorageCardFinder::findFirst(data);
    ASSERT_TRUE(finder);
    do {
        EXPECT_EQ(data.attributes & (attr::Directory | attr::Temporary),
                  attr::Directory | attr::Temporary);
        cards.push_back(data.name);
    } while (finder->findNext(data));
    EXPECT_EQ(lastError(), err::NoMoreFiles);
    EXPECT_EQ(cards, (std::vector<WString>{u"Home", u"SD Card", u"USB"}));
    EXPECT_EQ(*getAttributes(u"\\My Documents") & attr::Temporary, 0u);
}

// storageCardOf returns the card's device folder spelled as in the input, case included (\sd
// card), and accepts forward slashes. Matching uses whole path parts and is done after .. is
// applied. An empty path and the root lie on no card. Card Reader is made as a real store folder,
// so its name prefix must not match \Card.
TEST(MountTable, TellsWhichStorageCardAPathLiesOn) {
    TestDevice device;
    const auto media = device.hostFolder("media");
    std::filesystem::create_directories(media / "SD Card" / "deep" / "er");
    ASSERT_TRUE(MountTable::addMount({u"\\Card", device.hostFolder("card"), false, true}).ok());
    ASSERT_TRUE(MountTable::addMount({u"\\*", media, false, true}).ok());
    std::filesystem::create_directories(device.store() / "Card Reader");
    const struct {
        std::u16string path;
        std::optional<std::u16string> card;
    } cases[] = {
        {u"\\", std::nullopt},
        {u"", std::nullopt},
        {u"\\My Documents\\a.txt", std::nullopt},
        {u"\\Windows", std::nullopt},
        {u"\\Windows\\QuickView.exe", std::nullopt},
        {u"\\Card", u"\\Card"},
        {u"\\Card\\", u"\\Card"},
        {u"\\Card\\new.txt", u"\\Card"},
        {u"\\SD Card\\deep\\er\\file.bin", u"\\SD Card"},
        {u"/SD Card/deep", u"\\SD Card"},
        {u"\\sd card\\DEEP", u"\\sd card"},
        // Names that only begin like a card are folders of the store.
        {u"\\Card Reader\\a.txt", std::nullopt},
        {u"\\Cards", std::nullopt},
        {u"\\SD", std::nullopt},
        // Where a path ends up counts, not how it is written.
        {u"\\Card\\..\\Windows", std::nullopt},
        {u"\\My Documents\\..\\Card\\a", u"\\Card"},
        {u"\\Card\\..\\..", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storageCardOf(c.path), c.card) << utf8(c.path);
}

// defaults reads the user-dirs file under HOME, with XDG_CONFIG_HOME unset. \My Documents
// therefore maps to the Dokumente folder the file names, and \Home maps to the home folder as a
// card. HOME is restored right after each call so later code sees the real value.
TEST(MountTable, TheUsersDefaultDeviceShowsDocumentsHomeAndVolumes) {
    TestDevice device;
    const auto home = device.hostFolder("home");
    std::filesystem::create_directories(home / "Dokumente");
    TestDevice::writeHostFile(home / ".config" / "user-dirs.dirs",
                              "# written by xdg-user-dirs-update\n"
                              "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                              "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    const MountTable table = MountTable::defaults(device.temp() / "user", true);
    setenv("HOME", savedHome.c_str(), 1);

    ASSERT_GE(table.mounts().size(), 5u);
    EXPECT_EQ(table.resolve(u"\\My Documents\\a")->hostPath, home / "Dokumente" / "a");
    EXPECT_EQ(table.resolve(u"\\Home\\.config")->hostPath, home / ".config");
    EXPECT_TRUE(table.resolve(u"\\Home")->isStorageCard);
    const auto volumes = std::count_if(table.mounts().begin(), table.mounts().end(),
                                       [](const Mount& m) { return m.isVolumeFolder(); });
    EXPECT_EQ(volumes, 2);
    // Without a documents folder the store keeps its own.
    std::filesystem::remove_all(home / "Dokumente");
    setenv("HOME", home.c_str(), 1);
    const MountTable bare = MountTable::defaults(device.temp() / "user", true);
    setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(bare.resolve(u"\\My Documents")->hostPath,
              device.temp() / "user" / "store" / "My Documents");
}

// With no card mounts, findFirst returns null and sets NoMoreFiles as the last error.
TEST(MountTable, NoStorageCardsOnANewDevice) {
    TestDevice device;
    FindData data;
    EXPECT_EQ(StorageCardFinder::findFirst(data), nullptr);
    EXPECT_EQ(lastError(), err::NoMoreFiles);
}

// The text mixes a comment, a blank line, a section without a host and a stray line. parse keeps
// only the two complete sections and appends the store mount last, even though the text never
// names the root. The host placeholder {install} becomes the install folder, and options is a
// comma list of flags.
TEST(MountTable, FileIsHumanEditableAndSurvivesARoundTrip) {
    TestDevice device;
    const auto photos = device.hostFolder("photos");
    const std::string text =
        "# my mounts\n"
        "[\\Photos]\n"
        "host = " +
        photos.string() +
        "\n"
        "options = card, noxattr\n"
        "\n"
        "[\\Windows]\n"
        "host = {install}\n"
        "options = rom\n"
        "[bad section without host]\n"
        "garbage line\n";
    const MountTable table = MountTable::parse(text, device.temp() / "device");
    ASSERT_EQ(table.mounts().size(), 3u);  // the store is always there
    const Mount& photosMount = table.mounts()[0];
    EXPECT_EQ(photosMount.devicePath, u"\\Photos");
    EXPECT_EQ(photosMount.hostFolder, photos);
    EXPECT_TRUE(photosMount.storageCard);
    EXPECT_TRUE(photosMount.noXattr);
    EXPECT_FALSE(photosMount.rom);
    EXPECT_EQ(table.mounts()[1].hostFolder, device.install());
    EXPECT_TRUE(table.mounts()[1].rom);
    EXPECT_EQ(table.mounts()[2].hostFolder, device.temp() / "device" / "store");

    // format writes the install and store folders back as the placeholders {install} and store,
    // not as absolute paths. Parsing the output against the same device folder therefore gives the
    // same mounts in the same order.
    const std::string written = table.format();
    EXPECT_NE(written.find("host = {install}"), std::string::npos);
    EXPECT_NE(written.find("host = store"), std::string::npos);
    const MountTable again = MountTable::parse(written, device.temp() / "device");
    ASSERT_EQ(again.mounts().size(), table.mounts().size());
    for (std::size_t i = 0; i < again.mounts().size(); ++i) {
        EXPECT_EQ(again.mounts()[i].devicePath, table.mounts()[i].devicePath);
        EXPECT_EQ(again.mounts()[i].hostFolder, table.mounts()[i].hostFolder);
        EXPECT_EQ(again.mounts()[i].storageCard, table.mounts()[i].storageCard);
        EXPECT_EQ(again.mounts()[i].noXattr, table.mounts()[i].noXattr);
    }
}

// addMount saves to the device folder, so a fresh load already resolves the new mount. A host
// folder that does not exist is refused with PathNotFound. After removeMount, which matches
// without case, the same path falls back into the store root.
TEST(MountTable, AddedMountsAreSavedForTheNextStart) {
    TestDevice device;
    const auto extra = device.hostFolder("extra");
    ASSERT_TRUE(MountTable::addMount({u"\\Extra", extra}).ok());
    auto reloaded = MountTable::load(device.temp() / "device", false);
    ASSERT_TRUE(reloaded.ok());
    EXPECT_EQ(reloaded->resolve(u"\\extra\\f")->hostPath, extra / "f");
    EXPECT_EQ(MountTable::addMount({u"\\Gone", device.temp() / "missing"}).error(),
              err::PathNotFound);
    ASSERT_TRUE(MountTable::removeMount(u"\\EXTRA").ok());
    EXPECT_EQ(MountTable::current()->resolve(u"\\Extra\\f")->hostPath,
              device.store() / "Extra" / "f");
}

}  // namespace
}  // namespace zavro::fs
