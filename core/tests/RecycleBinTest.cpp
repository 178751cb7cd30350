/*
 * Tests the device recycle bin on a test device whose store is a host folder. Each test writes
 * files on the host, recycles them with the recycle functions or a Recycler, then checks the host
 * files and the ~Recycle.zrb index read back through RecycleIndex. Several tests rely on the index
 * layout: a 16-byte head, a table of 12-byte slots, then UTF-16 paths. A Recycler groups recycles
 * into one operation whose index is synced only when it ends.
 */
#include <fstream>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../src/RecycleIndex.h"
#include "CoreTestDevice.h"
#include "core/CoreExports.h"
#include "core/RecycleBin.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/File.h"
#include "platform/text/Format.h"
#include "platform/text/Utf.h"

namespace zavro::core {
namespace {

using testing::TestDevice;

class RecycleBinTest : public ::testing::Test {
protected:
    // The main store's bin, as a host path.
    std::filesystem::path bin() const { return m_device.store() / "~Recycled"; }
    void write(const std::string& relative, const std::string& content = "data") {
        TestDevice::writeHostFile(m_device.store() / relative, content);
    }
    CoreTestDevice m_device;
};

TEST_F(RecycleBinTest, IndexLayout) {
    write("My Documents/Note.TXT", "12345");
    const auto disposal = recycle::recycleFile(u"\\My Documents\\Note.TXT");
    ASSERT_TRUE(disposal.ok()) << disposal.error();
    ASSERT_EQ(*disposal, recycle::Disposal::Recycled);
    // Both the bin folder and its index file are hidden.
    EXPECT_TRUE(*fs::getAttributes(u"\\~Recycled") & fs::attr::Hidden);
    EXPECT_TRUE(*fs::getAttributes(u"\\~Recycled\\~Recycle.zrb") & fs::attr::Hidden);
    const std::string index = TestDevice::readHostFile(bin() / "~Recycle.zrb");
    // Reads a little-endian 32-bit value at a byte offset of the index.
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(index[at]) |
                                          static_cast<unsigned char>(index[at + 1]) << 8 |
                                          static_cast<unsigned char>(index[at + 2]) << 16 |
                                          static_cast<unsigned char>(index[at + 3]) << 24);
    };
    const std::u16string path = u"\\My Documents\\Note.TXT";
    // A 16-byte head plus 256 slots × 12 = 3088 bytes come before the paths. They are followed by
    // this path's 22 UTF-16 units and a terminator at 2 bytes each: 3088 + 46.
    ASSERT_EQ(index.size(), 3088 + 2 * (path.size() + 1));
    EXPECT_EQ(u32(0), 0xEEBBCCAAu);
    // The head holds 1 entry, 256 slots and a total of 5 file bytes. The entry at 16 holds a name
    // CRC, the file's size and the offset of its path.
    EXPECT_EQ(u32(4), 1u);
    EXPECT_EQ(u32(8), 256u);
    EXPECT_EQ(u32(12), 5u);
    // CRC-32 of "note.txt" in UTF-16LE, computed independently.
    EXPECT_EQ(u32(16), 0xA624752Bu);
    // The CRC is taken over the name regardless of case, so NOTE.txt gives the same value.
    EXPECT_EQ(recycleNameCrc(u"NOTE.txt"), u32(16));
    EXPECT_EQ(u32(20), 5u);
    EXPECT_EQ(u32(24), 3088u);
    // The path starts right after the table, as little-endian UTF-16 beginning with a backslash.
    EXPECT_EQ(index.substr(3088, 4), std::string("\\\0M\0", 4));
}

TEST_F(RecycleBinTest, SameNameKeepsTheNewerFileAndRestoresItWhereItCameFrom) {
    write("My Documents/a.txt", "first");
    write("Temp/a.txt", "second");
    ASSERT_TRUE(recycle::recycleFile(u"\\My Documents\\a.txt").ok());
    ASSERT_TRUE(recycle::recycleFile(u"\\Temp\\a.txt").ok());
    // Files sit in the bin under their bare name, so the second recycle replaces the first.
    EXPECT_EQ(TestDevice::readHostFile(bin() / "a.txt"), "second");
    auto index = RecycleIndex::open(u"\\~Recycled");
    ASSERT_TRUE(index.ok());
    EXPECT_EQ(index->entries().size(), 1u);  // the replaced file's entry went with it
    // 6 is the size of "second"; the replaced "first" is no longer counted.
    EXPECT_EQ(index->totalSize(), 6u);
    EXPECT_EQ(*recycle::originalPath(u"\\~Recycled\\a.txt"), u"\\Temp\\a.txt");
    // Restoring returns the path it restored to and removes both the bin file and its entry.
    EXPECT_EQ(*recycle::restoreFile(u"\\~Recycled\\a.txt"), u"\\Temp\\a.txt");
    EXPECT_EQ(TestDevice::readHostFile(m_device.store() / "Temp" / "a.txt"), "second");
    EXPECT_FALSE(std::filesystem::exists(bin() / "a.txt"));
    EXPECT_TRUE(RecycleIndex::open(u"\\~Recycled")->entries().empty());
}

// Within one operation the bin keeps one file of a name whatever its case: one the bin held
// before, and one the operation itself put there.
TEST_F(RecycleBinTest, ARecyclerKeepsOneFileOfANameInAnyCase) {
    write("Temp/Note.txt", "old");
    // Before the operation starts, the bin already holds Note.txt.
    ASSERT_TRUE(recycle::recycleFile(u"\\Temp\\Note.txt").ok());
    write("My Documents/NOTE.TXT", "newer");
    write("Temp/x.txt", "1");
    write("My Documents/X.TXT", "2");
    const std::vector<std::u16string> paths = {u"\\My Documents\\NOTE.TXT", u"\\Temp\\x.txt",
                                               u"\\My Documents\\X.TXT"};
    {
        // The Recycler's scope is the operation. Inside it, NOTE.TXT replaces the bin's Note.txt,
        // and X.TXT replaces the x.txt that this same operation put there.
        recycle::Recycler recycler;
        for (const auto& path : paths)
            ASSERT_TRUE(recycler.recycle(path).ok()) << text::toUtf8(path);
    }
    std::map<std::string, std::string> held;
    for (const auto& item : std::filesystem::directory_iterator(bin())) {
        if (item.path().filename() != "~Recycle.zrb")
            held[item.path().filename().string()] = TestDevice::readHostFile(item.path());
    }
    // The bin file keeps the case of the newest file of that name.
    EXPECT_EQ(held, (std::map<std::string, std::string>{{"NOTE.TXT", "newer"}, {"X.TXT", "2"}}));
    auto index = RecycleIndex::open(u"\\~Recycled");
    ASSERT_TRUE(index.ok()) << index.error();
    std::vector<std::u16string> indexed;
    for (const RecycleEntry& entry : index->entries())
        indexed.push_back(entry.originalPath);
    // Entries stay in recycle order, less the replaced ones.
    EXPECT_EQ(indexed, (std::vector<std::u16string>{paths[0], paths[2]}));
}

// A bin emptied while an operation uses it (here, or by another program) is made again for the
// files that follow, whether the operation had put a file of the same name there or not.
TEST_F(RecycleBinTest, ARecyclerMakesItsBinAgainWhenItIsEmptiedMeanwhile) {
    recycle::Recycler recycler;
    write("Temp/a.txt", "first");
    ASSERT_TRUE(recycler.recycle(u"\\Temp\\a.txt").ok());
    // The bin is emptied either through the core or by removing its folder on the host.
    const std::function<void()> emptiers[] = {[] { recycle::emptyAll(); },
                                              [this] { std::filesystem::remove_all(bin()); }};
    for (const auto& [name, empty] :
         {std::pair{"b.txt", emptiers[0]}, {"b.txt", emptiers[1]}, {"c.txt", emptiers[1]}}) {
        write(std::string("Temp/") + name, "later");
        empty();
        // The bin folder must be gone before each recycle, so the recycle below has to make it
        // again.
        ASSERT_FALSE(std::filesystem::exists(bin()));
        const std::u16string path = u"\\Temp\\" + text::fromUtf8(name);
        const auto disposal = recycler.recycle(path);
        ASSERT_TRUE(disposal.ok()) << disposal.error();
        EXPECT_EQ(*disposal, recycle::Disposal::Recycled);
        EXPECT_EQ(TestDevice::readHostFile(bin() / name), "later");
        EXPECT_EQ(*recycle::originalPath(u"\\~Recycled\\" + text::fromUtf8(name)), path);
    }
}

TEST_F(RecycleBinTest, RestoreMakesMissingFoldersAndRefusesToOverwrite) {
    write("Deep/Er/x.txt", "x");
    ASSERT_TRUE(recycle::recycleFile(u"\\Deep\\Er\\x.txt").ok());
    std::filesystem::remove_all(m_device.store() / "Deep");
    std::vector<std::string> made;
    // The callback is handed each folder that the restore makes, outer first, with the context
    // pointer passed through unchanged.
    const auto restored = recycle::restoreFile(
        u"\\~Recycled\\x.txt",
        [](WStringView folder, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back(text::toUtf8(folder));
        },
        &made);
    ASSERT_TRUE(restored.ok());
    EXPECT_EQ(made, (std::vector<std::string>{"\\Deep", "\\Deep\\Er"}));

    // The file is recycled again from where the restore put it. The restore then meets a file at
    // that path, refuses, and leaves that file as it is.
    ASSERT_TRUE(recycle::recycleFile(u"\\Deep\\Er\\x.txt").ok());
    write("Deep/Er/x.txt", "new");
    EXPECT_EQ(recycle::restoreFile(u"\\~Recycled\\x.txt").error(), err::AlreadyExists);
    EXPECT_EQ(TestDevice::readHostFile(m_device.store() / "Deep" / "Er" / "x.txt"), "new");
}

TEST_F(RecycleBinTest, TheTableGrowsAndEveryFileStaysRestorable) {
    // 257 files are one more than the 256 slots the index starts with.
    for (int i = 1; i <= 257; ++i) {
        const std::string name = "f" + std::to_string(i) + ".bin";
        write("Temp/" + name);
        ASSERT_TRUE(recycle::recycleFile(text::fromUtf8("\\Temp\\" + name)).ok()) << i;
    }
    auto index = RecycleIndex::open(u"\\~Recycled");
    // The table doubled when the 257th entry arrived.
    EXPECT_EQ(index->slots(), 512u);
    EXPECT_EQ(index->entries().size(), 257u);
    // The oldest, newest and a middle entry all still resolve after the growth.
    EXPECT_EQ(*recycle::originalPath(u"\\~Recycled\\f1.bin"), u"\\Temp\\f1.bin");
    EXPECT_EQ(*recycle::restoreFile(u"\\~Recycled\\f257.bin"), u"\\Temp\\f257.bin");
    EXPECT_EQ(*recycle::restoreFile(u"\\~Recycled\\f100.bin"), u"\\Temp\\f100.bin");
}

// An operation's removals close the table up in place and leave the removed paths in the file
// until the index is synced. A process that dies before then leaves an index that reads back with
// every entry it had made; the next operation writes it compact again.
TEST_F(RecycleBinTest, AnIndexLeftUnsyncedByADeadProcessReadsBackWhole) {
    // a.txt and b.txt are each recycled twice, from Temp and then from My Documents, so the later
    // copies replace the earlier ones. c.txt is recycled once. The kept sizes total 3 + 4 + 5 =
    // 12.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Temp/a.txt", "1"},
        {"Temp/b.txt", "22"},
        {"Temp/c.txt", "333"},
        {"My Documents/b.txt", "4444"},
        {"My Documents/a.txt", "55555"}};
    for (const auto& [path, content] : files)
        write(path, content);
    // A child process is used so its exit can skip the Recycler's destructor; the parent reads the
    // index afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        recycle::Recycler recycler;
        for (const auto& file : files) {
            const std::string path = "\\" + file.first;
            // Any failed recycle exits with status 1, which the parent's check catches.
            if (!recycler.recycle(text::fromUtf8(path)))
                _exit(1);
        }
        _exit(0);  // no destructors: the index is neither synced nor compacted
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::vector<std::u16string> kept = {u"\\Temp\\c.txt", u"\\My Documents\\b.txt",
                                              u"\\My Documents\\a.txt"};
    const auto compactSize = [](const std::vector<std::u16string>& paths) {
        // 16 + 256 × 12 = 3088 bytes of head and table, plus each path's units and terminator: the
        // size of an index with no leftover paths.
        std::size_t size = 16 + 256 * 12;
        for (const auto& path : paths)
            size += 2 * (path.size() + 1);
        return size;
    };
    const auto expectEntries = [&](const std::vector<std::u16string>& paths, std::uint32_t total) {
        auto index = RecycleIndex::open(u"\\~Recycled");
        ASSERT_TRUE(index.ok()) << index.error();
        std::vector<std::u16string> indexed;
        for (const RecycleEntry& entry : index->entries())
            indexed.push_back(entry.originalPath);
        EXPECT_EQ(indexed, paths);
        EXPECT_EQ(index->totalSize(), total);
    };
    expectEntries(kept, 12);
    // The paths of removed entries are still in the unsynced file, making it longer than the
    // compact size.
    EXPECT_GT(std::filesystem::file_size(bin() / "~Recycle.zrb"), compactSize(kept));
    // The bin holds the later b.txt.
    EXPECT_EQ(TestDevice::readHostFile(bin() / "b.txt"), "4444");
    EXPECT_EQ(*recycle::restoreFile(u"\\~Recycled\\c.txt"), u"\\Temp\\c.txt");

    write("Temp/d.txt", "666666");
    ASSERT_TRUE(recycle::recycleFile(u"\\Temp\\d.txt").ok());
    const std::vector<std::u16string> after = {kept[1], kept[2], u"\\Temp\\d.txt"};
    expectEntries(after, 15);
    // The new operation writes the index compact. After c.txt was restored, it holds b, a and d,
    // with sizes 4 + 5 + 6 = 15.
    EXPECT_EQ(std::filesystem::file_size(bin() / "~Recycle.zrb"), compactSize(after));
}

TEST_F(RecycleBinTest, TrimmingRemovesTheOldestFirst) {
    for (const char* name : {"old.bin", "mid.bin", "new.bin"}) {
        write(std::string("Temp/") + name, std::string(100, 'x'));
        ASSERT_TRUE(recycle::recycleFile(text::fromUtf8(std::string("\\Temp\\") + name)).ok());
    }
    // 3 × 100 = 300 bytes exceed the limit of 250. Removing the oldest file leaves 200, within it.
    recycle::trimBin(u"\\~Recycled", 250);
    EXPECT_FALSE(std::filesystem::exists(bin() / "old.bin"));
    EXPECT_TRUE(std::filesystem::exists(bin() / "mid.bin"));
    EXPECT_TRUE(std::filesystem::exists(bin() / "new.bin"));
    EXPECT_EQ(RecycleIndex::open(u"\\~Recycled")->totalSize(), 200u);
}

TEST_F(RecycleBinTest, DeletingFromTheBinDestroysAndADamagedIndexIsDropped) {
    write("Temp/a.txt");
    ASSERT_TRUE(recycle::recycleFile(u"\\Temp\\a.txt").ok());
    // Recycling a file that is already in the bin destroys it and removes its entry.
    EXPECT_EQ(*recycle::recycleFile(u"\\~Recycled\\a.txt"), recycle::Disposal::Destroyed);
    EXPECT_TRUE(RecycleIndex::open(u"\\~Recycled")->entries().empty());

    write("Temp/b.txt");
    ASSERT_TRUE(recycle::recycleFile(u"\\Temp\\b.txt").ok());
    // The index is overwritten with 8 bytes that do not form a valid index.
    TestDevice::writeHostFile(bin() / "~Recycle.zrb", "garbage!");
    // The lookup finds no entry. The damaged index is deleted, and the file it described stays in
    // the bin.
    EXPECT_EQ(recycle::originalPath(u"\\~Recycled\\b.txt").error(), err::FileNotFound);
    EXPECT_FALSE(std::filesystem::exists(bin() / "~Recycle.zrb"));
    EXPECT_TRUE(std::filesystem::exists(bin() / "b.txt"));  // kept, without an entry
}

// An index held where it cannot be read now is not damaged: nothing of it goes.
TEST_F(RecycleBinTest, AnIndexThatCannotBeReadNowIsKept) {
    write("Temp/c.txt");
    ASSERT_TRUE(recycle::recycleFile(u"\\Temp\\c.txt").ok());
    {
        // Opening with no sharing makes the index unreadable for others. Once the handle closes,
        // the lookup works, which shows the index was kept.
        auto held = fs::File::open(u"\\~Recycled\\~Recycle.zrb", fs::access::Read, fs::share::None,
                                   fs::Disposition::OpenExisting);
        ASSERT_TRUE(held.ok());
        EXPECT_EQ(RecycleIndex::open(u"\\~Recycled").error(), err::SharingViolation);
    }
    EXPECT_EQ(recycle::originalPath(u"\\~Recycled\\c.txt").value(), u"\\Temp\\c.txt");
}

TEST_F(RecycleBinTest, AnIndexWhoseEntriesShareOnePathIsDamaged) {
    // 40000 entries all naming one path of 30000 characters: read as it stands, 2.4 GB of
    // paths out of a 1.4 MB file.
    constexpr std::uint32_t kEntries = 40000;
    // 16 + 40000 × 12 = 480016 is the first byte after the entry table, where the single shared
    // path sits.
    constexpr std::uint32_t kPathOffset = 16 + kEntries * 12;
    std::string index;
    const auto put32 = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            index.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // The head gives 40000 as both the entry and the slot count, and 0 as the total. Every entry
    // then holds CRC 0, size 1 and the same path offset.
    for (const std::uint32_t value : {0xEEBBCCAAu, kEntries, kEntries, 0u})
        put32(value);
    for (std::uint32_t i = 0; i < kEntries; ++i) {
        for (const std::uint32_t value : {0u, 1u, kPathOffset})
            put32(value);
    }
    index.append(2 * 30000, 'x');
    index.append(2, '\0');
    TestDevice::writeHostFile(bin() / "~Recycle.zrb", index);
    // The index is rejected as invalid data and deleted.
    EXPECT_EQ(RecycleIndex::open(u"\\~Recycled").error(), err::InvalidData);
    EXPECT_FALSE(std::filesystem::exists(bin() / "~Recycle.zrb"));
}

TEST_F(RecycleBinTest, StorageCardsHaveTheirOwnBinAndTheRootShowsEveryBin) {
    const auto card = m_device.hostFolder("card");
    // The card's host folder is mounted at \Card, and its own bin lives inside that folder.
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Card", card, false, true, false}).ok());
    TestDevice::writeHostFile(card / "photo.jpg", "jpeg");
    write("Temp/note.txt");
    ASSERT_TRUE(recycle::recycleFile(u"\\Card\\photo.jpg").ok());
    ASSERT_TRUE(recycle::recycleFile(u"\\Temp\\note.txt").ok());
    EXPECT_TRUE(std::filesystem::exists(card / "~Recycled" / "photo.jpg"));
    // The main store's bin is listed first, then the card's.
    EXPECT_EQ(recycle::existingBins(),
              (std::vector<WString>{u"\\~Recycled", u"\\Card\\~Recycled"}));

    Pidl* root = nullptr;
    // Enumerating this special folder lists the recycled files of both bins, each flagged as a
    // recycle item and named by its full device path.
    ASSERT_EQ(ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, 10, &root), 0);
    ItemPtr rootItem(root);
    ZShellEnum* items = nullptr;
    root->folder->EnumItems(root, 0, &items, nullptr, nullptr);
    ASSERT_NE(items, nullptr);
    std::vector<std::string> names;
    Pidl* item = nullptr;
    while (items->Next(1, &item, nullptr) == 0) {
        EXPECT_TRUE(item->attributes & pidl::RecycleItem);
        names.push_back(text::toUtf8(static_cast<FilePidl*>(item)->name()));
        // Each item is freed after use, and the enumerator is released after the loop.
        freeItem(item);
    }
    items->Release();
    EXPECT_EQ(names,
              (std::vector<std::string>{"\\~Recycled\\note.txt", "\\Card\\~Recycled\\photo.jpg"}));

    // Emptying returns 1 and removes every bin, so none are left to list.
    EXPECT_EQ(ZShellEmptyRecycleBin(), 1);
    EXPECT_TRUE(recycle::existingBins().empty());
}

TEST_F(RecycleBinTest, DisabledRecyclingEmptiesTheBinsOnTrim) {
    write("Temp/a.txt");
    ASSERT_TRUE(recycle::recycleFile(u"\\Temp\\a.txt").ok());
    // Settings saved with `disabled` set to true read back as disabled, and trimAll then removes
    // the whole bin folder.
    ASSERT_TRUE((recycle::Settings{true, 10}).save().ok());
    EXPECT_TRUE(recycle::Settings::load().disabled);
    recycle::trimAll();
    EXPECT_FALSE(std::filesystem::exists(bin()));
}

}  // namespace
}  // namespace zavro::core
