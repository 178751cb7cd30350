/*
 * Exercise zip archives opened as folders through the core. Each test builds an archive in the
 * device store with Info-ZIP zip, then either reads it through the fixture's names() and item() or
 * runs core commands on paths inside it with invoke() and invokeInto(). The outcome is checked
 * against the folder listing, the host files left behind, and entry listings from peer tools.
 * Tests set m_answers before a command and read m_confirmed and m_messages after it. Two tests
 * damage an archive with a short Python script after building it.
 */
#include <algorithm>
#include <chrono>

#include "ArchiveFixture.h"
#include "ZipFolderFixture.h"
#include "ZipItem.h"
#include "core/CollectItems.h"
#include "core/FileOperationObject.h"
#include "core/ItemPath.h"
#include "platform/fs/FileFinder.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"
#include "zip/ZipEngine.h"

namespace zavro::zip::testing {
namespace {

using Names = std::vector<std::string>;
namespace cmd = core::command;

// Listing flag for folders alone; the last case below shows it drops the files and also the ".."
// item, even with ParentItem set.
constexpr std::uint32_t kFoldersOnly = shell::enumerate::Folders;

// One archive covers each way a folder arises: implied by deeper entry paths (a, a/b), named twice
// in different case (Dir, DIR), and given only as an explicit folder entry (x/), which is written
// because folderEntries is true.
TEST_F(ZipFolderTest, FoldersComeFromEntryPaths) {
    makeArchive("paths", {{"a/b/c.txt", "c"},
                          {"a/d.txt", "d"},
                          {"Dir/one", "1"},
                          {"DIR/two", "2"},
                          {"x/", ""},
                          {"top.txt", "t"}},
                true);
    // Each case lists one folder with its flags and expects these names in listing order.
    struct Case {
        const char16_t* folder;
        std::uint32_t flags;
        Names names;
    };
    // ParentItem puts ".." first, and the lookup of \paths.zip\dir finds the folder listed as Dir,
    // so paths inside an archive match without regard to case.
    const Case cases[] = {
        {u"\\paths.zip", 0xFFFF | shell::enumerate::ParentItem,
         {"..", "a", "Dir", "x", "top.txt"}},
        {u"\\paths.zip\\a", 0xFFFF | shell::enumerate::ParentItem, {"..", "b", "d.txt"}},
        {u"\\paths.zip\\a\\b", 0xFFFF, {"c.txt"}},
        // "Dir" and "DIR" are one folder, named after its first entry.
        {u"\\paths.zip\\dir", 0xFFFF, {"one", "two"}},
        // A folder entry alone is a folder with nothing inside.
        {u"\\paths.zip\\x", 0xFFFF | shell::enumerate::ParentItem, {".."}},
        {u"\\paths.zip", kFoldersOnly | shell::enumerate::ParentItem, {"a", "Dir", "x"}},
    };
    // The folder path goes with each failed expectation so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(names(c.folder, c.flags), c.names) << text::toUtf8(c.folder);
}

// Item texts come from the entry record: four bytes show as 1K, 5000 bytes (about 4.9K) as 4K, and
// a folder, which has no size, as an empty string.
TEST_F(ZipFolderTest, ItemsShowSizesPathsAndTheTimeExtractionGives) {
    makeArchive("facts", {{"small.txt", "tiny"},
                          {"folder/big.bin", std::string(5000, 'x')},
                          {"folder/run.exe", "MZ"}});
    const core::ItemPtr small = item(u"\\facts.zip\\small.txt");
    ASSERT_TRUE(small);
    // Reads one text of an item into a 300-character buffer; a null result becomes "(null)" so a
    // missing text fails the comparison instead of being converted.
    const auto text = [](const core::ItemPtr& item, std::uint32_t type) {
        char16_t buffer[300];
        const char16_t* t = item->folder->GetItemText(item.get(), type, buffer, 300);
        return t ? text::toUtf8(t) : std::string("(null)");
    };
    EXPECT_EQ(text(small, shell::itemText::Size), "1K");
    EXPECT_EQ(text(small, shell::itemText::FullPath), "\\facts.zip\\small.txt");
    EXPECT_EQ(text(small, shell::itemText::Extension), "txt");
    EXPECT_EQ(text(small, shell::itemText::DisplayName), "small");
    const core::ItemPtr big = item(u"\\facts.zip\\folder\\big.bin");
    ASSERT_TRUE(big);
    EXPECT_EQ(text(big, shell::itemText::Size), "4K");
    EXPECT_EQ(text(big, shell::itemText::ParentPath), "\\facts.zip\\folder");
    const core::ItemPtr folder = item(u"\\facts.zip\\folder");
    ASSERT_TRUE(folder);
    EXPECT_EQ(text(folder, shell::itemText::Size), "");

    // The listed time is the time the extracted file gets.
    ASSERT_EQ(invokeInto(cmd::Copy, {u"\\facts.zip\\small.txt"}, u"\\My Documents"), 0);
    // The extracted copy's last-write time, read back from the device file system, is what the
    // listed time must equal.
    fs::FindData extracted;
    ASSERT_TRUE(fs::FileFinder::findFirst(u"\\My Documents\\small.txt", extracted));
    const core::ItemPtr root = item(u"\\facts.zip");
    std::uint64_t listedTime = 0;
    // The entry time is taken from the listed ZipItem itself, found by its name text (type 7), so
    // both sides compare raw ticks rather than formatted text.
    for (core::ItemPtr& child : core::collectItems(*root, 0xFFFF)) {
        if (std::u16string_view(child->folder->GetItemText(child.get(), 7, nullptr, 0)) ==
            u"small.txt") {
            listedTime = static_cast<const ZipItem&>(*child).entryTime;
        }
    }
    EXPECT_EQ(listedTime, extracted.lastWriteTime.ticks);
}

// Each rewrite runs within the same second as the archive's creation, so each listing must follow
// the new content rather than a change in the file's time.
TEST_F(ZipFolderTest, OwnRewritesShowAtOnceEvenWithinTheSameSecond) {
    makeArchive("fresh", {{"old.txt", "o"}, {"other.txt", "x"}});
    EXPECT_EQ(names(u"\\fresh.zip", 0xFFFF), (Names{"old.txt", "other.txt"}));
    ASSERT_EQ(invoke(cmd::Rename, {u"\\fresh.zip\\old.txt"}, u"new.txt"), 0);
    EXPECT_EQ(names(u"\\fresh.zip", 0xFFFF), (Names{"new.txt", "other.txt"}));
    // AnswerYes settles the delete confirmation in advance, so no scripted answer is used.
    ASSERT_EQ(invoke(cmd::Delete, {u"\\fresh.zip\\other.txt"}, nullptr, core::fileop::AnswerYes),
              0);
    EXPECT_EQ(names(u"\\fresh.zip", 0xFFFF), (Names{"new.txt"}));
}

// The script finds the end record as the last "PK\x05\x06" and sets its two entry counts, at
// offsets 8 and 10, to three while two directory entries follow.
TEST_F(ZipFolderTest, ADirectoryShorterThanItsEndRecordSaysIsAWarning) {
    makeArchive("short", {{"a.txt", "a"}, {"b.txt", "b"}});
    // The end record claims three entries; the directory holds two.
    runPython(store(), R"(
import sys, pathlib
p = pathlib.Path(sys.argv[1]) / "short.zip"
data = bytearray(p.read_bytes())
end = data.rfind(b"PK\x05\x06")
data[end + 8] = 3
data[end + 10] = 3
p.write_bytes(bytes(data))
)");
    // A list run straight through the engine records each entry it reports; it returns FileErrors
    // for the count mismatch yet still reports both entries it found.
    std::vector<WString> listed;
    setArchiveEvent([&](int kind, char16_t* name, std::intptr_t) -> std::intptr_t {
        if (kind == event::ListEntry)
            listed.emplace_back(name);
        return 0;
    });
    EXPECT_EQ(UnzipRun(u"\\short.zip", mode::List, {}, {}, {}), unzip::FileErrors);
    // Clearing the handler ends the capture before the folder listing runs.
    setArchiveEvent({});
    EXPECT_EQ(listed, (std::vector<WString>{u"a.txt", u"b.txt"}));
    // What the directory holds is still shown.
    EXPECT_EQ(names(u"\\short.zip", 0xFFFF), (Names{"a.txt", "b.txt"}));
}

// Two of the three files already exist on the host, so extracting them raises overwrite questions,
// while c.txt goes out without one.
TEST_F(ZipFolderTest, CopyOutAndInKeepsWhatIsAnsweredNo) {
    makeArchive("out", {{"docs/a.txt", "new a"}, {"docs/b.txt", "new b"}, {"docs/c.txt", "new c"}});
    const auto docs = store() / "My Documents";
    std::filesystem::create_directories(docs / "docs");
    for (const char* name : {"a.txt", "b.txt"})
        zavro::testing::TestDevice::writeHostFile(docs / "docs" / name, "mine");
    // "Replace all" at the first question answers the rest of the extraction.
    m_answers = {core::Answer::YesToAll};
    // One YesToAll covers both collisions, so exactly one confirmation is recorded and b.txt and
    // c.txt end up with the archive's content.
    ASSERT_EQ(invokeInto(cmd::Copy, {u"\\out.zip\\docs"}, u"\\My Documents"), 0);
    EXPECT_EQ(m_confirmed.size(), 1u);
    EXPECT_EQ(zavro::testing::TestDevice::readHostFile(docs / "docs" / "b.txt"), "new b");
    EXPECT_EQ(zavro::testing::TestDevice::readHostFile(docs / "docs" / "c.txt"), "new c");

    // A move out leaves in the archive what was not extracted.
    zavro::testing::TestDevice::writeHostFile(docs / "docs" / "a.txt", "mine again");
    // Answers are taken in turn: No for a.txt and Yes for b.txt and c.txt, which now all collide.
    // The move then removes from the archive only the two entries it extracted.
    m_answers = {core::Answer::No, core::Answer::Yes, core::Answer::Yes};
    invokeInto(cmd::Move, {u"\\out.zip\\docs"}, u"\\My Documents");
    EXPECT_EQ(zavro::testing::TestDevice::readHostFile(docs / "docs" / "a.txt"), "mine again");
    EXPECT_EQ(names(u"\\out.zip\\docs", 0xFFFF), (Names{"a.txt"}));
}

// The script walks the local headers ("PK\x03\x04"), reads the name and extra-field lengths at
// offset 26, and flips bits in the first data byte of bad.txt, so its CRC check fails.
TEST_F(ZipFolderTest, MovingOutKeepsEntriesThatFailedToExtract) {
    makeArchive("damaged", {{"good.txt", "good data"}, {"bad.txt", "BADBADBAD"}});
    // The data of bad.txt no longer matches its CRC.
    runPython(store(), R"(
import sys, pathlib, struct
p = pathlib.Path(sys.argv[1]) / "damaged.zip"
data = bytearray(p.read_bytes())
at = 0
while True:
    at = data.find(b"PK\x03\x04", at)
    name_length, extra_length = struct.unpack_from("<HH", data, at + 26)
    if data[at + 30:at + 30 + name_length] == b"bad.txt":
        data[at + 30 + name_length + extra_length] ^= 0x55
        break
    at += 4
p.write_bytes(bytes(data))
)");
    // Both entries move in one command. good.txt is extracted and leaves the archive. bad.txt
    // fails, leaves no host file, stays in the archive, and a message is reported.
    invokeInto(cmd::Move, {u"\\damaged.zip\\good.txt", u"\\damaged.zip\\bad.txt"},
               u"\\My Documents");
    EXPECT_TRUE(std::filesystem::exists(store() / "My Documents" / "good.txt"));
    EXPECT_FALSE(std::filesystem::exists(store() / "My Documents" / "bad.txt"));
    EXPECT_EQ(names(u"\\damaged.zip", 0xFFFF), (Names{"bad.txt"}));
    EXPECT_FALSE(m_messages.empty());
}

// The folder moved in holds a one.txt without owner-write permission; the move must still remove
// the whole source folder once the archive holds it.
TEST_F(ZipFolderTest, MovingInDeletesOnlyWhatTheArchiveTook) {
    makeArchive("in", {{"keep.txt", "k"}});
    const auto docs = store() / "My Documents";
    std::filesystem::create_directories(docs / "pack" / "inner");
    zavro::testing::TestDevice::writeHostFile(docs / "pack" / "one.txt", "1");
    zavro::testing::TestDevice::writeHostFile(docs / "pack" / "inner" / "two.txt", "2");
    std::filesystem::permissions(docs / "pack" / "one.txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    ASSERT_EQ(invokeInto(cmd::Move, {u"\\My Documents\\pack"}, u"\\in.zip"), 0);
    EXPECT_FALSE(std::filesystem::exists(docs / "pack"));
    EXPECT_EQ(names(u"\\in.zip\\pack", 0xFFFF), (Names{"inner", "one.txt"}));
    // unzip -Z1 prints one entry name per line in archive order, showing that the move wrote the
    // folder entries pack/ and pack/inner/ beside the files.
    EXPECT_EQ(peerListing("in.zip", {"/usr/bin/unzip", "-Z1"}),
              "keep.txt\npack/\npack/inner/\npack/inner/two.txt\npack/one.txt\n");

    // Freshening takes only files the archive holds: the others stay where they are.
    ASSERT_TRUE(registry::writeDword(registry::RootKey::LocalMachine, u"Software\\Zavro\\Zip",
                                     u"UpdateMode", 1)
                    .ok());
    // With UpdateMode 1 written above, the next move freshens. keep.txt is dated an hour ahead so
    // it is newer than its entry, while stranger.txt has no entry at all.
    zavro::testing::TestDevice::writeHostFile(docs / "keep.txt", "newer");
    std::filesystem::last_write_time(docs / "keep.txt", std::filesystem::file_time_type::clock::now() +
                                                            std::chrono::hours(1));
    zavro::testing::TestDevice::writeHostFile(docs / "stranger.txt", "s");
    invokeInto(cmd::Move, {u"\\My Documents\\keep.txt", u"\\My Documents\\stranger.txt"},
               u"\\in.zip");
    // Only the file the archive took is deleted from the source.
    EXPECT_FALSE(std::filesystem::exists(docs / "keep.txt"));
    EXPECT_TRUE(std::filesystem::exists(docs / "stranger.txt"));
}

// Renames a file, a folder, and a folder inside the renamed one, then checks the stored names with
// three separate readers.
TEST_F(ZipFolderTest, RenamesEntriesAndFoldersAsPeerToolsSeeThem) {
    makeArchive("ren", {{"a/b/c.txt", "c"}, {"a/d.txt", "d"}, {"e.txt", "e"}});
    ASSERT_EQ(invoke(cmd::Rename, {u"\\ren.zip\\e.txt"}, u"f.txt"), 0);
    ASSERT_EQ(invoke(cmd::Rename, {u"\\ren.zip\\a"}, u"z"), 0);
    ASSERT_EQ(invoke(cmd::Rename, {u"\\ren.zip\\z\\b"}, u"y"), 0);
    // Its own name again touches nothing; a taken name or a bad character is refused.
    EXPECT_EQ(invoke(cmd::Rename, {u"\\ren.zip\\f.txt"}, u"f.txt"), 0);
    // z is refused because a folder of that name now exists.
    EXPECT_NE(invoke(cmd::Rename, {u"\\ren.zip\\f.txt"}, u"z"), 0);
    EXPECT_NE(invoke(cmd::Rename, {u"\\ren.zip\\f.txt"}, u"a:b"), 0);
    // Entries keep their first order (a/b/c.txt, a/d.txt, e.txt); only their path prefixes change.
    const std::string expected = "z/y/c.txt\nz/d.txt\nf.txt\n";
    EXPECT_EQ(peerListing("ren.zip", {"/usr/bin/unzip", "-Z1"}), expected);
    EXPECT_EQ(peerListing("ren.zip", {"/usr/bin/bsdtar", "-tf"}), expected);
    // 7z with -slt prints one "Path = " line per entry among other fields, so each path is
    // searched for rather than the whole output compared.
    const std::string sevenZip = peerListing("ren.zip", {"/usr/bin/7z", "l", "-ba", "-slt"});
    for (const char* path : {"Path = z/y/c.txt", "Path = z/d.txt", "Path = f.txt"})
        EXPECT_NE(sevenZip.find(path), std::string::npos) << path;
    // unzip -tq tests every entry's data, so the rewritten headers must still lead to intact data.
    runTool(store(), {"unzip", "-tq", "ren.zip"});
}

TEST_F(ZipFolderTest, MovesInsideOneArchive) {
    makeArchive("inside", {{"a/b/c.txt", "c"}, {"a/d.txt", "d"}, {"top.txt", "t"}});
    // A folder never goes into itself or below itself.
    EXPECT_NE(invokeInto(cmd::Move, {u"\\inside.zip\\a"}, u"\\inside.zip\\a\\b"), 0);
    EXPECT_EQ(names(u"\\inside.zip\\a", 0xFFFF), (Names{"b", "d.txt"}));
    // After top.txt goes into a\b and a\b moves to the root, the entries keep their order and only
    // their paths change.
    ASSERT_EQ(invokeInto(cmd::Move, {u"\\inside.zip\\top.txt"}, u"\\inside.zip\\a\\b"), 0);
    ASSERT_EQ(invokeInto(cmd::Move, {u"\\inside.zip\\a\\b"}, u"\\inside.zip"), 0);
    EXPECT_EQ(peerListing("inside.zip", {"/usr/bin/unzip", "-Z1"}),
              "b/c.txt\na/d.txt\nb/top.txt\n");
}

// The archive file is the source and a folder inside it is the target. The move is refused, and
// both the file and its content stay as they were.
TEST_F(ZipFolderTest, AnArchiveIsNeverMovedIntoItself) {
    makeArchive("self", {{"a/x.txt", "x"}});
    EXPECT_NE(invokeInto(cmd::Move, {u"\\self.zip"}, u"\\self.zip\\a"), 0);
    EXPECT_TRUE(std::filesystem::exists(store() / "self.zip"));
    EXPECT_EQ(names(u"\\self.zip\\a", 0xFFFF), (Names{"x.txt"}));
}

}  // namespace
}  // namespace zavro::zip::testing
