/*
 * Checks the file items the shell folder builds from paths on a test device: their recorded size,
 * the offsets of the name and extension inside the stored path, their kind and icon fields, and
 * the special folder locations. Most tests turn a path into an item through the parse helper,
 * which resolves it through the root folder's ParsePath. The tests then read the file-specific
 * fields through a static cast to FilePidl. Later steps rename items through SetItemName and
 * compare the block sizes and offsets that result.
 */
#include <gtest/gtest.h>

#include "CoreTestDevice.h"
#include "core/CoreExports.h"
#include "core/ShellFolder.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Utf.h"
#include "support/SpecialFolders.h"

namespace zavro::core {
namespace {

using testing::TestDevice;

// Returns a null ItemPtr if either the root location or ParsePath fails. Otherwise it returns an
// owning pointer to the parsed item. The root item is wrapped so that it is freed when the helper
// returns, on both the failure and the success path.
ItemPtr parse(WStringView path) {
    Pidl* item = nullptr;
    ZShellFolder* folder = nullptr;
    Pidl* root = nullptr;
    if (ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, 0, &root) != 0)
        return nullptr;
    folder = root->folder;
    ItemPtr rootItem(root);
    if (folder->ParsePath(WString(path).c_str(), nullptr, &item, nullptr) != 0)
        return nullptr;
    return ItemPtr(item);
}

// The cast is unchecked, so the item must be non-null and a file-system item. Every caller here
// asserts the item first or gets it from a successful parse.
const FilePidl& file(const ItemPtr& item) {
    return static_cast<const FilePidl&>(*item);
}

class FileItemsTest : public ::testing::Test {
protected:
    CoreTestDevice m_device;
};

TEST_F(FileItemsTest, SizesAndOffsets) {
    // Both files are written only so that ParsePath has something to resolve; their contents do
    // not matter.
    TestDevice::writeHostFile(m_device.store() / "My Documents" / "a.b.txt", "x");
    TestDevice::writeHostFile(m_device.store() / "My Documents" / "plain", "x");
    struct Case {
        WStringView path;
        std::uint32_t nameOffset;
        std::uint32_t extOffset;
    };
    // Offsets count characters from the start of the stored path. In \My Documents\a.b.txt the
    // leading backslash and 12 letters end at index 12 and the second backslash sits at 13, so the
    // name starts at 14. The extension offset 17 is the last dot, not the first. Zero marks a name
    // without an extension.
    const Case cases[] = {
        {u"\\My Documents\\a.b.txt", 14, 17},
        {u"\\My Documents\\plain", 14, 0},
        {u"\\My Documents", 1, 0},
    };
    for (const Case& c : cases) {
        const ItemPtr item = parse(c.path);
        ASSERT_TRUE(item) << text::toUtf8(c.path);
        // The size is the header plus two bytes per character plus four. For the 21-character
        // first path that is header + 46, matching fileItemSize below.
        EXPECT_EQ(item->size, pidl::kFileHeaderSize + 2 * c.path.size() + 4)
            << text::toUtf8(c.path);
        EXPECT_EQ(file(item).nameOffset, c.nameOffset) << text::toUtf8(c.path);
        EXPECT_EQ(file(item).extOffset, c.extOffset) << text::toUtf8(c.path);
        EXPECT_EQ(item->kind, pidl::FileSystem | pidl::FullPath);
        EXPECT_EQ(item->iconIndex, pidl::kNoIcon);
        EXPECT_EQ(file(item).overlayIndex, pidl::kNoOverlay);
    }
    // The size a name of n characters records: header, name, terminator and two spare bytes.
    EXPECT_EQ(pidl::fileItemSize(10), pidl::kFileHeaderSize + 24);
}

// Location id 0 gives the device root, 10 gives the recycle bin and 18 gives the network folder,
// as the kinds checked below show.
TEST_F(FileItemsTest, SpecialFolderLocations) {
    Pidl* root = nullptr;
    ASSERT_EQ(ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, 0, &root), 0);
    ItemPtr rootItem(root);
    EXPECT_EQ(root->kind, pidl::FileSystem | pidl::FullPath | pidl::Root);
    EXPECT_TRUE(root->attributes & fs::attr::Directory);
    EXPECT_EQ(pidl::standardIcon(*root), pidl::icon::DeviceRoot);

    Pidl* bin = nullptr;
    ASSERT_EQ(ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, 10, &bin), 0);
    ItemPtr binItem(bin);
    EXPECT_EQ(bin->attributes, 0x10000010u);
    EXPECT_EQ(bin->iconIndex, 15);
    EXPECT_EQ(bin->kind, pidl::FileSystem | pidl::FullPath | pidl::RecycleBinRoot);
    // The recycle bin is stored as a full path with a leading backslash, unlike the enumerated
    // computer name in the next test.
    EXPECT_EQ(WStringView(static_cast<FilePidl*>(bin)->name()), u"\\Корзина");

    Pidl* network = nullptr;
    ASSERT_EQ(ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, 18, &network), 0);
    ItemPtr networkItem(network);
    EXPECT_EQ(network->kind, pidl::FileSystem | pidl::FullPath | pidl::Network | pidl::Root);
    EXPECT_EQ(network->attributes, fs::attr::Directory);
    // The redirector registered as a file-system root hides it.
    ASSERT_TRUE(
        registry::writeDword(registry::RootKey::LocalMachine, u"Comm\\Redir", u"RegisterFSRoot", 1)
            .ok());
    // After the registry value is set, the same request fails with -1 and also clears the out
    // pointer that still held the earlier network item. That earlier item remains owned by
    // networkItem.
    EXPECT_EQ(ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, 18, &network), -1);
    EXPECT_EQ(network, nullptr);
    EXPECT_EQ(ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, 5, &network), -1);

    ZShellMalloc* allocator = nullptr;
    // ZShellGetMalloc reports 1 rather than 0 on success and hands out the process-wide
    // shellMalloc allocator.
    EXPECT_EQ(ZShellGetMalloc(&allocator), 1);
    EXPECT_EQ(allocator, &shellMalloc());
}

TEST_F(FileItemsTest, ComputersOfTheNetworkFolderAreNamedLikeServerOnLan) {
    Pidl* network = nullptr;
    ASSERT_EQ(ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, 18, &network), 0);
    ItemPtr networkItem(network);
    ASSERT_TRUE(
        std::filesystem::create_directories(m_device.store() / "Network" / "SERVER ON lan"));
    ZShellEnum* items = nullptr;
    network->folder->EnumItems(network, 0xFFFF, &items, nullptr, nullptr);
    ASSERT_NE(items, nullptr);
    Pidl* computer = nullptr;
    // Only one directory exists under Network, so the first Next call yields that computer.
    ASSERT_EQ(items->Next(1, &computer, nullptr), 0);
    ItemPtr computerItem(computer);
    items->Release();
    EXPECT_EQ(WStringView(static_cast<FilePidl*>(computer)->name()), u"Server on LAN");
    EXPECT_EQ(computer->kind & (pidl::Network | pidl::Share), pidl::Network | pidl::Share);
    EXPECT_EQ(pidl::standardIcon(*computer), pidl::icon::Computer);
}

// An item gets the archive flag only while the archive module is registered and its library file
// exists in the install folder. The flag is re-checked on every parse, so removing the file clears
// it again. The extension match is case-insensitive, and it also accepts .zipx, while .txt stays
// unflagged.
TEST_F(FileItemsTest, ArchiveFlagFollowsTheArchiveModulesLibraryFile) {
    TestDevice::writeHostFile(m_device.store() / "a.ZIP", "x");
    TestDevice::writeHostFile(m_device.store() / "b.zipx", "x");
    TestDevice::writeHostFile(m_device.store() / "c.txt", "x");
    const auto archiveFlags = [&] {
        std::vector<bool> flags;
        for (WStringView path : {u"\\a.ZIP", u"\\b.zipx", u"\\c.txt"}) {
            flags.push_back(parse(path)->attributes & pidl::ArchiveItem);
        }
        return flags;
    };
    EXPECT_EQ(archiveFlags(), (std::vector<bool>{false, false, false}));
    CoreTestDevice::registerModule(u"ZIPShell", u"\\Windows\\Archive.dll", 0x40, 0, 0);
    EXPECT_EQ(archiveFlags(), (std::vector<bool>{false, false, false}));  // no file yet
    TestDevice::writeHostFile(m_device.install() / "Archive.dll", "library");
    EXPECT_EQ(archiveFlags(), (std::vector<bool>{true, true, false}));
    std::filesystem::remove(m_device.install() / "Archive.dll");
    EXPECT_EQ(archiveFlags(), (std::vector<bool>{false, false, false}));
}

TEST_F(FileItemsTest, ParsePathMakeFullPathItemAndSetItemName) {
    TestDevice::writeHostFile(m_device.store() / "My Documents" / "report.doc", "12345");
    // Parsing ignores case: the lower-case folder and upper-case file name still resolve to
    // report.doc. Missing files, relative paths and wildcards all yield null.
    const ItemPtr item = parse(u"\\my documents\\REPORT.DOC");
    ASSERT_TRUE(item);
    EXPECT_EQ(file(item).fileSize, 5u);
    EXPECT_FALSE(parse(u"\\My Documents\\missing"));
    EXPECT_FALSE(parse(u"relative\\path"));
    EXPECT_FALSE(parse(u"\\My Documents\\*.doc"));

    Pidl* full = nullptr;
    ASSERT_EQ(item->folder->MakeFullPathItem(item.get(), &full), 0);
    ItemPtr fullItem(full);
    // The full-path copy has a size that does not depend on its name's length and has no parent.
    EXPECT_EQ(full->size, pidl::kFileHeaderSize + 4 + 4096);
    EXPECT_EQ(full->parent, nullptr);
    EXPECT_TRUE(full->kind & pidl::FullPath);

    // Renaming a small item to a longer name moves it to a larger block.
    ItemPtr small = parse(u"\\My Documents\\report.doc");
    Pidl* renamed = nullptr;
    // The new 40-character path gives extOffset 36. The 14 characters before the name plus the 22
    // characters of a much longer new name put the dot at 36, and the block grows to
    // fileItemSize(40).
    ASSERT_EQ(small->folder->SetItemName(small.get(), u"\\My Documents\\a much longer new name.txt",
                                         nullptr, &renamed),
              0);
    // Once SetItemName returns the renamed item, ItemPtr gives up the old one without freeing it,
    // and only the renamed item is owned from here on.
    small.release();
    ItemPtr renamedItem(renamed);
    const auto& renamedFile = static_cast<const FilePidl&>(*renamed);
    EXPECT_EQ(WStringView(renamedFile.name()), u"\\My Documents\\a much longer new name.txt");
    EXPECT_EQ(renamedFile.extOffset, 36u);
    EXPECT_EQ(renamed->size, pidl::fileItemSize(40));

    // A plain name, as a label edited in place gives it, keeps the item in its folder.
    const WString before(static_cast<const FilePidl&>(*fullItem).name());
    // Without a leading backslash, the new name replaces only the part after the last backslash.
    // The folder part is kept exactly as stored, so nameOffset stays 14.
    ASSERT_EQ(fullItem->folder->SetItemName(fullItem.get(), u"notes.txt", nullptr, &renamed), 0);
    fullItem.release();
    fullItem.reset(renamed);
    EXPECT_EQ(WStringView(static_cast<const FilePidl&>(*renamed).name()),
              before.substr(0, before.rfind(u'\\') + 1) + u"notes.txt");
    EXPECT_EQ(static_cast<const FilePidl&>(*renamed).nameOffset, 14u);
}

}  // namespace
}  // namespace zavro::core
