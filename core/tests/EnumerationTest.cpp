/*
 * Checks how a file-system folder's EnumItems turns flags, a filter argument and its data into the
 * items it yields. Each test builds "\F" on the device store with files carrying the system,
 * hidden and read-only attributes, two folders and a hidden "~Recycled". It then parses the device
 * root and "\F" into items the fixture owns. The names helper drains an enumerator one item at a
 * time, freeing each item, and the tests compare name order, icon data and Skip/Reset results.
 */
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestDevice.h"
#include "core/CoreExports.h"
#include "core/ShellFolder.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/text/Utf.h"

namespace zavro::core {
namespace {

using namespace shell::enumerate;
using testing::TestDevice;

// A folder "\F" with one item of each kind the flags tell apart.
class EnumerationTest : public ::testing::Test {
protected:
    // Attributes are set through device paths after the host files exist; a failed ASSERT ends
    // SetUp and so the test.
    void SetUp() override {
        const auto folder = m_device.store() / "F";
        for (const char* name : {"a.txt", "b.TXT", "lib.dll", "arch.zip", "readme", "system.bin",
                                 "hidden.txt", "ro.txt", "data.bin"}) {
            TestDevice::writeHostFile(folder / name, "data");
        }
        std::filesystem::create_directories(folder / "sub");
        std::filesystem::create_directories(folder / "rofolder");
        std::filesystem::create_directories(folder / "~Recycled");
        ASSERT_TRUE(fs::setAttributes(u"\\F\\system.bin", fs::attr::System).ok());
        ASSERT_TRUE(fs::setAttributes(u"\\F\\hidden.txt", fs::attr::Hidden).ok());
        ASSERT_TRUE(fs::setAttributes(u"\\F\\ro.txt", fs::attr::ReadOnly).ok());
        ASSERT_TRUE(fs::setAttributes(u"\\F\\rofolder", fs::attr::ReadOnly).ok());
        ASSERT_TRUE(fs::setAttributes(u"\\F\\~Recycled", fs::attr::Hidden).ok());
        Pidl* root = nullptr;
        // Special folder 0 gives the device root, whose folder parses "\F" into the item the tests
        // enumerate.
        ASSERT_EQ(ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, 0, &root), 0);
        m_root.reset(root);
        Pidl* item = nullptr;
        ASSERT_EQ(root->folder->ParsePath(u"\\F", nullptr, &item, nullptr), 0);
        m_folder.reset(item);
    }

    // filter and data go straight to EnumItems; what they mean depends on the flags (extension
    // table, pattern list or callback).
    std::vector<std::string> names(Pidl* folder, std::uint32_t flags, void* filter = nullptr,
                                   void* data = nullptr) {
        ZShellEnum* items = nullptr;
        EXPECT_EQ(folder->folder->EnumItems(folder, flags, &items, filter, data), 0);
        std::vector<std::string> out;
        // A null enumerator gives an empty list; the EXPECT above has already recorded the
        // failure.
        if (!items)
            return out;
        Pidl* item = nullptr;
        // Next returns 0 while it hands out an item; each item is freed after its name is read,
        // and the enumerator is released at the end.
        while (items->Next(1, &item, nullptr) == 0) {
            out.push_back(text::toUtf8(static_cast<FilePidl*>(item)->name()));
            freeItem(item);
        }
        items->Release();
        return out;
    }

    using Names = std::vector<std::string>;
    CoreTestDevice m_device;
    ItemPtr m_root;
    ItemPtr m_folder;
};

TEST_F(EnumerationTest, AttributeFlags) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        Names expected;
    };
    // Folders are kept out only by a missing folder flag; "~Recycled" never shows.
    const Case cases[] = {
        {"files and folders",
         Folders | Files,
         {"a.txt", "arch.zip", "b.TXT", "data.bin", "readme", "rofolder", "sub"}},
        {"read-only too",
         Folders | Files | ReadOnly,
         {"a.txt", "arch.zip", "b.TXT", "data.bin", "readme", "ro.txt", "rofolder", "sub"}},
        {"hidden and libraries",
         Files | Hidden,
         {"a.txt", "arch.zip", "b.TXT", "data.bin", "hidden.txt", "lib.dll", "readme"}},
        {"system",
         Files | System,
         {"a.txt", "arch.zip", "b.TXT", "data.bin", "readme", "system.bin"}},
        {"no filter",
         NoFilter,
         {"a.txt", "arch.zip", "b.TXT", "data.bin", "hidden.txt", "lib.dll", "readme", "ro.txt",
          "rofolder", "sub", "system.bin"}},
        {"folders only", Folders, {"rofolder", "sub"}},
        {"files only", Files, {"a.txt", "arch.zip", "b.TXT", "data.bin", "readme"}},
    };
    // Expected lists are in case-insensitive name order with folders mixed among files, e.g. b.TXT
    // after arch.zip and rofolder between ro.txt and sub. Hidden is what brings in lib.dll as well
    // as hidden.txt, and rofolder shows without ReadOnly.
    for (const Case& c : cases)
        EXPECT_EQ(names(m_folder.get(), c.flags), c.expected) << c.name;
}

TEST_F(EnumerationTest, ParentItemsAndFullPaths) {
    // ".." comes first and only with Files set: with Folders alone it is absent, and the root
    // never adds it, so its first item is "F".
    EXPECT_EQ(names(m_folder.get(), Files | ParentItem),
              (Names{"..", "a.txt", "arch.zip", "b.TXT", "data.bin", "readme"}));
    EXPECT_EQ(names(m_folder.get(), Folders | ParentItem),
              (Names{"rofolder", "sub"}));                                    // no files, no ".."
    EXPECT_EQ(names(m_root.get(), Folders | Files | ParentItem).at(0), "F");  // the root has none
    // FullPaths turns each name into the item's device path.
    EXPECT_EQ(names(m_folder.get(), Folders | FullPaths), (Names{"\\F\\rofolder", "\\F\\sub"}));
}

TEST_F(EnumerationTest, RomFilesOnlyWithTheRomFlag) {
    Pidl* windows = nullptr;
    ASSERT_EQ(m_root->folder->ParsePath(u"\\Windows", nullptr, &windows, nullptr), 0);
    ItemPtr windowsItem(windows);
    // The read-only files of "\Windows" stay out under Files | ReadOnly and show only once Rom is
    // added.
    EXPECT_EQ(names(windows, Files | ReadOnly), Names{});
    EXPECT_EQ(names(windows, Files | ReadOnly | Rom), (Names{"QuickView.exe"}));
}

TEST_F(EnumerationTest, ExtensionTableInFoldersOnlyMode) {
    // One row maps the extension zip to icon index 42, the number the test reads back from the
    // item.
    shell::ExtensionRow table[2] = {{1, 42, u"zip"}, {0, 0, u""}};
    // Even in folders-only mode, files whose extension is in the table are listed, so arch.zip
    // joins the two folders.
    EXPECT_EQ(names(m_folder.get(), Folders | ExtensionTable, table),
              (Names{"arch.zip", "rofolder", "sub"}));
    ZShellEnum* items = nullptr;
    m_folder->folder->EnumItems(m_folder.get(), Folders | ExtensionTable, &items, table, nullptr);
    Pidl* item = nullptr;
    ASSERT_EQ(items->Next(1, &item, nullptr), 0);
    // A table match fixes the item's icon: the index is set and FixedIcon marks it, so
    // standardIcon returns the same 42.
    EXPECT_EQ(item->iconIndex, 42);
    EXPECT_TRUE(item->attributes & pidl::FixedIcon);
    EXPECT_EQ(pidl::standardIcon(*item), 42);
    freeItem(item);
    items->Release();
}

TEST_F(EnumerationTest, PatternListsAndCallbacks) {
    // A writable array, because the NUL-separated pattern list is lower-cased in place; matching
    // ignores case, so *.TXT finds a.txt and READ* finds readme.
    char16_t patterns[] = u"*.TXT\0READ*\0";
    EXPECT_EQ(names(m_folder.get(), Files | PatternList, patterns),
              (Names{"a.txt", "b.TXT", "readme"}));
    EXPECT_EQ(WStringView(patterns), u"*.txt");  // lower-cased in place

    using FilterFn = int(const char16_t*, const fs::FindData*, void*);
    // The callback gets the folder path with a trailing backslash; 1 keeps the entry, 0 drops it,
    // and -1 ends the enumeration, here for any folder but "\F\".
    FilterFn* skipArchives = [](const char16_t* folder, const fs::FindData* found,
                                void* data) -> int {
        ++*static_cast<int*>(data);
        if (WStringView(folder) != u"\\F\\")
            return -1;
        return found->name == u"arch.zip" ? 0 : 1;
    };
    int calls = 0;
    EXPECT_EQ(
        names(m_folder.get(), Files | Callback, reinterpret_cast<void*>(skipArchives), &calls),
        (Names{"a.txt", "b.TXT", "data.bin", "readme"}));
    // Five calls: the callback sees only entries that already passed the Files flag (a.txt,
    // arch.zip, b.TXT, data.bin, readme).
    EXPECT_EQ(calls, 5);
    // Returning -1 at b.TXT drops it and everything after, leaving the two names that came
    // earlier.
    FilterFn* stopAtB = [](const char16_t*, const fs::FindData* found, void*) -> int {
        return found->name == u"b.TXT" ? -1 : 1;
    };
    EXPECT_EQ(names(m_folder.get(), Files | Callback, reinterpret_cast<void*>(stopAtB)),
              (Names{"a.txt", "arch.zip"}));
}

TEST_F(EnumerationTest, RecycleFoldersHideTheirIndexAndMarkTheirItems) {
    // The index file is kept out of the listing, so gone.txt is the only item and the following
    // Next returns -1.
    TestDevice::writeHostFile(m_device.store() / "F" / "~Recycled" / "~Recycle.zrb", "index");
    TestDevice::writeHostFile(m_device.store() / "F" / "~Recycled" / "gone.txt", "data");
    Pidl* bin = nullptr;
    ASSERT_EQ(m_root->folder->ParsePath(u"\\F\\~Recycled", nullptr, &bin, nullptr), 0);
    ItemPtr binItem(bin);
    ZShellEnum* items = nullptr;
    bin->folder->EnumItems(bin, NoFilter, &items, nullptr, nullptr);
    Pidl* item = nullptr;
    ASSERT_EQ(items->Next(1, &item, nullptr), 0);
    EXPECT_EQ(WStringView(static_cast<FilePidl*>(item)->name()), u"gone.txt");
    EXPECT_TRUE(item->attributes & pidl::RecycleItem);
    freeItem(item);
    EXPECT_EQ(items->Next(1, &item, nullptr), -1);
    items->Release();
}

TEST_F(EnumerationTest, SkipAndReset) {
    ZShellEnum* items = nullptr;
    m_folder->folder->EnumItems(m_folder.get(), Files, &items, nullptr, nullptr);
    // Files yields a.txt, arch.zip, b.TXT, data.bin, readme; skipping two makes b.TXT next.
    EXPECT_EQ(items->Skip(2), 0);
    Pidl* item = nullptr;
    ASSERT_EQ(items->Next(1, &item, nullptr), 0);
    EXPECT_EQ(WStringView(static_cast<FilePidl*>(item)->name()), u"b.TXT");
    freeItem(item);
    // Only data.bin and readme remain, so skipping ten returns -1; Reset then starts again at
    // a.txt.
    EXPECT_EQ(items->Skip(10), -1);
    EXPECT_EQ(items->Reset(), 0);
    ASSERT_EQ(items->Next(1, &item, nullptr), 0);
    EXPECT_EQ(WStringView(static_cast<FilePidl*>(item)->name()), u"a.txt");
    freeItem(item);
    items->Release();
}

}  // namespace
}  // namespace zavro::core
