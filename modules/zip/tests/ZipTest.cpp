/*
 * Drive the zip engine's entry points directly on one archive, t.zip in My Documents, built from
 * files in the fixture's src folder. Results are checked three ways: by the engine's own list,
 * test and extract runs, whose events the fixture's m_log records; by the raw archive bytes; and
 * by Info-ZIP unzip, 7z and bsdtar run on the host file. Tests that must answer the engine's
 * questions or stop it install their own handler with setArchiveEvent; some then restore m_log's
 * receiver or clear it. The helpers fix both paths, so tests name entries relative to src.
 */
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/MountTable.h"
#include "testing/RunProgram.h"

namespace zavro::zip::testing {
namespace {

using zavro::testing::runProgram;
using zavro::testing::TestDevice;

// Device paths of the archive and of the source folder; the same archive on the host is docs() /
// "t.zip".
const WString kArchive = u"\\My Documents\\t.zip";
const WString kSource = u"\\My Documents\\src";

class ZipTest : public ArchiveTest {
protected:
    // Adds names from kSource to kArchive. `into` is the folder inside the archive that the
    // entries go under. Level 5 with no password is what most tests use.
    ZipEngineResult add(std::vector<WString> names, int action = action::Add, int level = 5,
                        const char16_t* password = nullptr, const WString& into = {}) {
        return ZipAddFiles(kArchive, kSource, names, into, action, level, true, true, password,
                           nullptr);
    }
    // Returns the entry names of a list run in the order the engine reports them. m_log.listed is
    // cleared first so only this run's entries count, and the run itself must succeed.
    std::vector<WString> listing() {
        m_log.listed.clear();
        EXPECT_EQ(unzipRun(kArchive, mode::List), unzip::Ok);
        std::vector<WString> names;
        for (const auto& listed : m_log.listed)
            names.push_back(listed.name);
        return names;
    }
    // Finds an entry by exact name in a fresh listing. The pointer points into m_log.listed and
    // holds only until the next listing clears it. It is null when no entry has that name.
    const EventLog::Listed* listed(WStringView name) {
        listing();
        for (const auto& entry : m_log.listed) {
            if (entry.name == name)
                return &entry;
        }
        return nullptr;
    }
    std::string archiveBytes() { return TestDevice::readHostFile(docs() / "t.zip"); }
    // Expects exit code 0 from unzip -tq and 7z t on the host archive, passing the first password
    // to both when one is given. bsdtar lists the archive only when there is no password.
    void expectPeersAccept(const std::vector<std::string>& password = {}) {
        const std::string path = (docs() / "t.zip").string();
        std::vector<std::string> unzipArgs = {"-tq"}, sevenArgs = {"t", "-bd"};
        if (!password.empty()) {
            unzipArgs.insert(unzipArgs.end(), {"-P", password[0]});
            sevenArgs.push_back("-p" + password[0]);
        }
        unzipArgs.push_back(path);
        sevenArgs.push_back(path);
        const auto unzipped = runProgram("/usr/bin/unzip", unzipArgs);
        EXPECT_EQ(unzipped.exitCode, 0) << unzipped.out << unzipped.err;
        const auto seven = runProgram("/usr/bin/7z", sevenArgs);
        EXPECT_EQ(seven.exitCode, 0) << seven.out << seven.err;
        if (password.empty()) {
            const auto tar = runProgram("/usr/bin/bsdtar", {"-tf", path});
            EXPECT_EQ(tar.exitCode, 0) << tar.out << tar.err;
        }
    }
};

// The sorted listing shows the source tree: a.txt, sub with b.bin and deeper/c.txt, and an empty
// folder. Each folder has its own entry ending in a backslash.
TEST_F(ZipTest, WritesArchivesThePeerToolsAccept) {
    ASSERT_EQ(add({u"a.txt", u"sub", u"empty"}), zipresult::Ok);
    expectPeersAccept();
    auto names = listing();
    // Sorting removes any reliance on the order the engine writes entries in.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<WString>{u"a.txt", u"empty\\", u"sub\\", u"sub\\b.bin",
                                           u"sub\\deeper\\", u"sub\\deeper\\c.txt"}));
    const auto* big = listed(u"sub\\b.bin");
    ASSERT_NE(big, nullptr);
    // b.bin must have been deflated: its packed size is below its size.
    EXPECT_LT(big->record.packedSize, big->record.size);

    // Info-ZIP's unzip gets the same bytes and times back.
    const auto out = m_device.temp() / "peer";
    const auto unzipped =
        runProgram("/usr/bin/unzip", {"-q", (docs() / "t.zip").string(), "-d", out.string()});
    ASSERT_EQ(unzipped.exitCode, 0) << unzipped.err;
    EXPECT_EQ(TestDevice::readHostFile(out / "sub" / "b.bin"), m_bigContent);
    // The time unzip restores equals the source file's time, so the stored time survives the round
    // trip.
    EXPECT_EQ(std::filesystem::last_write_time(out / "a.txt"),
              std::filesystem::last_write_time(source() / "a.txt"));

    // Adding again replaces; entries under a folder inside the archive get its path.
    ASSERT_EQ(add({u"a.txt"}, action::Add, 9, nullptr, u"docs/2001"), zipresult::Ok);
    EXPECT_NE(listed(u"docs\\2001\\a.txt"), nullptr);
    EXPECT_EQ(listing().size(), 7u);
    expectPeersAccept();
}

// photo.JPG holds 20000 identical bytes that deflate would shrink, yet it is stored at full size,
// so storing follows from its extension.
TEST_F(ZipTest, StoresCompressedFormatsAndLevelZero) {
    TestDevice::writeHostFile(source() / "photo.JPG", std::string(20000, 'j'));
    ASSERT_EQ(add({u"photo.JPG", u"a.txt"}), zipresult::Ok);
    EXPECT_EQ(listed(u"photo.JPG")->record.packedSize, 20000u);
    // a.txt is 15000 bytes, as its packed size at level 0 shows, and at level 5 it packs below
    // that.
    EXPECT_LT(listed(u"a.txt")->record.packedSize, 15000u);
    std::filesystem::remove(docs() / "t.zip");
    ASSERT_EQ(add({u"a.txt"}, action::Add, 0), zipresult::Ok);
    EXPECT_EQ(listed(u"a.txt")->record.packedSize, 15000u);
    expectPeersAccept();

    // Data that deflate cannot shrink is stored, whatever its name; empty files too.
    TestDevice::writeHostFile(source() / "noise.bin", m_bigContent.substr(0, 40000));
    TestDevice::writeHostFile(source() / "empty.txt", "");
    // noise.bin takes 40000 bytes of m_bigContent, which deflate cannot shrink, so it is stored
    // even at level 9; the empty file packs to zero bytes.
    ASSERT_EQ(add({u"noise.bin", u"empty.txt"}, action::Add, 9), zipresult::Ok);
    EXPECT_EQ(listed(u"noise.bin")->record.packedSize, 40000u);
    EXPECT_EQ(listed(u"empty.txt")->record.packedSize, 0u);
    expectPeersAccept();
    std::filesystem::remove(docs() / "t.zip");
    // With a password the stored data grows by 12 bytes: 40000 + 12 = 40012.
    ASSERT_EQ(add({u"noise.bin"}, action::Add, 9, u"pw"), zipresult::Ok);
    EXPECT_EQ(listed(u"noise.bin")->record.packedSize, 40012u);
    expectPeersAccept({"pw"});
}

TEST_F(ZipTest, EncryptsNewEntriesWithAPassword) {
    ASSERT_EQ(add({u"a.txt", u"sub"}, action::Add, 5, u"s3cret"), zipresult::Ok);
    // Entries added with a password are marked encrypted, and the peers open them with the same
    // password.
    EXPECT_TRUE(listed(u"a.txt")->record.encrypted);
    expectPeersAccept({"s3cret"});
    // m_log.passwords answers the engine's password requests. The right password extracts
    // sub\b.bin intact with its folders kept; a wrong one makes a test run report WrongPassword.
    m_log.passwords = {u"s3cret"};
    ASSERT_EQ(unzipRun(kArchive, mode::Extract | mode::KeepFolders, u"\\My Documents\\out"),
              unzip::Ok);
    EXPECT_EQ(TestDevice::readHostFile(docs() / "out" / "sub" / "b.bin"), m_bigContent);
    m_log.passwords = {u"wrong"};
    EXPECT_EQ(unzipRun(kArchive, mode::Test), unzip::WrongPassword);
}

// The host is asked before an entry is replaced, and for a password or a comment given empty.
TEST_F(ZipTest, AsksTheHostForReplacementsPasswordsAndComments) {
    ASSERT_EQ(add({u"a.txt"}), zipresult::Ok);
    std::vector<WString> asked;
    // Answer to replacement questions: skip at first, overwrite later.
    std::intptr_t answer = kAnswerSkip;
    const auto fill = [](char16_t* buffer, WStringView text) {
        std::copy(text.begin(), text.end(), buffer);
        buffer[text.size()] = u'\0';
    };
    // The handler records each replacement question and fills the engine's buffer for password and
    // comment requests, returning 1 for a password and 0 for a comment.
    setArchiveEvent([&](int kind, char16_t* text, std::intptr_t) -> std::intptr_t {
        switch (kind) {
            case event::ZipExists:
                asked.emplace_back(text);
                return answer;
            case event::ZipPassword:
                fill(text, u"asked");
                return 1;
            case event::ZipComment:
                fill(text, u"from the host");
                return 0;
            default:
                return 0;
        }
    });
    const std::string before = archiveBytes();
    // Skipping the only file leaves nothing to add. The result is NothingToDo, the one question
    // names a.txt, and the archive bytes stay unchanged.
    EXPECT_EQ(add({u"a.txt"}), zipresult::NothingToDo);
    EXPECT_EQ(asked, std::vector<WString>{u"a.txt"});
    EXPECT_EQ(archiveBytes(), before);

    answer = kAnswerOverwrite;
    // An empty password and an empty comment make the engine ask the host for both, so the entry
    // is encrypted with "asked" and the archive gets the host's comment.
    ASSERT_EQ(ZipAddFiles(kArchive, kSource, std::vector<WString>{u"a.txt"}, {}, action::Add, 5,
                          true, true, u"", u""),
              zipresult::Ok);
    // m_log's receiver goes back in before listing, because listed() reads what m_log records.
    setArchiveEvent(m_log.receiver());
    EXPECT_TRUE(listed(u"a.txt")->record.encrypted);
    expectPeersAccept({"asked"});
    EXPECT_EQ(unzipRun(kArchive, mode::Comment), unzip::Ok);
    EXPECT_EQ(m_log.comments, std::vector<WString>{u"from the host"});
}

TEST_F(ZipTest, UpdateAndFreshenOnlyTakeNewerFiles) {
    ASSERT_EQ(add({u"a.txt"}), zipresult::Ok);
    // Update of an unchanged file gives AllUpToDate. Freshen of sub, which has no entries yet,
    // adds nothing and gives AllFresh.
    EXPECT_EQ(add({u"a.txt"}, action::Update), zipresult::AllUpToDate);
    EXPECT_EQ(add({u"sub"}, action::Freshen), zipresult::AllFresh);
    const std::string before = archiveBytes();

    // The new content is seven bytes, so the freshened entry's size shows it was replaced, and the
    // archive bytes differ.
    TestDevice::writeHostFile(source() / "a.txt", "changed");
    EXPECT_EQ(add({u"a.txt"}, action::Freshen), zipresult::Ok);
    EXPECT_EQ(listed(u"a.txt")->record.size, 7u);
    EXPECT_NE(archiveBytes(), before);

    // Update also adds entries the archive lacks: a.txt plus sub's four entries make five.
    EXPECT_EQ(add({u"a.txt", u"sub"}, action::Update), zipresult::Ok);
    EXPECT_EQ(listing().size(), 5u);
    expectPeersAccept();
}

TEST_F(ZipTest, SkipsFilesInRom) {
    // QuickView.exe under \Windows counts as ROM; with every named file in ROM, no archive is
    // created at all.
    ASSERT_EQ(ZipAddFiles(kArchive, u"\\Windows", std::vector<WString>{u"QuickView.exe"}, {},
                          action::Add, 5, true, true, nullptr, nullptr),
              zipresult::AllInRom);
    EXPECT_FALSE(std::filesystem::exists(docs() / "t.zip"));
    ASSERT_EQ(add({u"a.txt"}), zipresult::Ok);
    const std::string before = archiveBytes();
    // With an archive present, the same call returns AllInRom and leaves its bytes as they were.
    EXPECT_EQ(ZipAddFiles(kArchive, u"\\Windows", std::vector<WString>{u"QuickView.exe"}, {},
                          action::Add, 5, true, true, nullptr, nullptr),
              zipresult::AllInRom);
    EXPECT_EQ(archiveBytes(), before);
    // Some in ROM, some not: the others go in.
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Rom", source(), true}).ok());
    // The mount shows the source folder as \Rom in ROM, so Rom\a.txt is skipped while sub goes in.
    // The five entries are the earlier a.txt and sub's four.
    EXPECT_EQ(
        ZipAddFiles(kArchive, u"\\", std::vector<WString>{u"Rom\\a.txt", u"My Documents\\src\\sub"},
                    {}, action::Add, 5, true, true, nullptr, nullptr),
        zipresult::SomeInRom);
    EXPECT_EQ(listing().size(), 5u);
    // A missing name gives FileNotFound, and a folder with nothing in it, named alone, gives
    // NothingToCompress.
    EXPECT_EQ(add({u"none.txt"}), zipresult::FileNotFound);
    EXPECT_EQ(add({u"empty"}), zipresult::NothingToCompress);
}

TEST_F(ZipTest, MoveDeletesTheSources) {
    // Move deletes each named source once it is in the archive; the empty folder was not named and
    // stays.
    ASSERT_EQ(add({u"sub", u"a.txt"}, action::Move), zipresult::Ok);
    EXPECT_FALSE(std::filesystem::exists(source() / "sub"));
    EXPECT_FALSE(std::filesystem::exists(source() / "a.txt"));
    EXPECT_TRUE(std::filesystem::exists(source() / "empty"));
    EXPECT_EQ(listing().size(), 5u);
    expectPeersAccept();
}

TEST_F(ZipTest, DeletesRenamesAndComments) {
    // Info-ZIP zip, run in src, builds the archive, so the engine rewrites an archive it did not
    // write.
    runTool(source(), {"zip", "-qr", "../t.zip", "a.txt", "sub", "empty"});
    const std::string original = archiveBytes();
    // Names are patterns here; none* matches no entry.
    EXPECT_EQ(ZipDeleteEntries(kArchive, std::vector<WString>{u"none*"}),
              zipresult::NothingToDelete);
    // The name matches without regard to case, and a folder name takes every entry below it,
    // leaving four entries in their first order.
    ASSERT_EQ(ZipDeleteEntries(kArchive, std::vector<WString>{u"SUB\\deeper\\"}), zipresult::Ok);
    EXPECT_EQ(listing(), (std::vector<WString>{u"a.txt", u"sub\\", u"sub\\b.bin", u"empty\\"}));
    // Kept entries are copied byte for byte, their compressed data included.
    ASSERT_NE(original.find("sub/b.bin"), std::string::npos);
    // Info-ZIP writes local headers before the directory, so the first "sub/b.bin" is the local
    // header's name. The 20000 bytes from there include its compressed data, which must appear
    // unchanged after the rewrite.
    const std::string kept = original.substr(original.find("sub/b.bin"), 20000);
    EXPECT_NE(archiveBytes().find(kept), std::string::npos);
    expectPeersAccept();

    // The rename matches A.TXT without regard to case and can put the entry under a new folder
    // with a non-ASCII name; the entry keeps its first place.
    ASSERT_EQ(ZipRenameEntry(kArchive, u"A.TXT", u"renamed\\\u0444.txt"), zipresult::Ok);
    EXPECT_EQ(listing().front(), u"renamed\\\u0444.txt");
    EXPECT_EQ(ZipRenameEntry(kArchive, u"missing", u"x"), zipresult::CannotRename);
    // The listed entries under the prefix sub get moved\inner in its place; a list with nothing
    // under sub gives NothingToMove.
    ASSERT_EQ(ZipRenamePrefix(kArchive, std::vector<WString>{u"sub\\", u"sub\\b.bin"}, u"sub",
                              u"moved\\inner"),
              zipresult::Ok);
    EXPECT_EQ(listing(), (std::vector<WString>{u"renamed\\\u0444.txt", u"moved\\inner\\",
                                               u"moved\\inner\\b.bin", u"empty\\"}));
    EXPECT_EQ(ZipRenamePrefix(kArchive, std::vector<WString>{u"x"}, u"sub", u"y"),
              zipresult::NothingToMove);
    // The comment holds a line break and non-ASCII letters and must read back exactly.
    ASSERT_EQ(ZipSetComment(kArchive, u"a comment\n\u041f\u0440\u0438\u0432\u0435\u0442"),
              zipresult::Ok);
    ASSERT_EQ(unzipRun(kArchive, mode::Comment), unzip::Ok);
    EXPECT_EQ(m_log.comments.back(), u"a comment\n\u041f\u0440\u0438\u0432\u0435\u0442");
    expectPeersAccept();
    // Extracting after the renames shows that the moved b.bin data is still intact.
    ASSERT_EQ(unzipRun(kArchive, mode::Extract | mode::KeepFolders, u"\\My Documents\\out"),
              unzip::Ok);
    EXPECT_EQ(TestDevice::readHostFile(docs() / "out" / "moved" / "inner" / "b.bin"), m_bigContent);
    // A null comment removes the comment, so a later comment run reports none.
    ASSERT_EQ(ZipSetComment(kArchive, nullptr), zipresult::Ok);
    m_log.comments.clear();
    ASSERT_EQ(unzipRun(kArchive, mode::Comment), unzip::Ok);
    EXPECT_TRUE(m_log.comments.empty());
    // Deleting from an archive that does not exist gives MissingArchive.
    EXPECT_EQ(ZipDeleteEntries(u"\\My Documents\\none.zip", std::vector<WString>{u"x"}),
              zipresult::MissingArchive);
}

TEST_F(ZipTest, RenameRefusesEntriesWithDataDescriptors) {
    // bsdtar writes entries with data descriptors, whose sizes follow the data. Renaming such an
    // entry is refused, and the file stays byte for byte as it was.
    runTool(source(), {"bsdtar", "--format", "zip", "-cf", "../t.zip", "a.txt"});
    const std::string before = archiveBytes();
    EXPECT_EQ(ZipRenameEntry(kArchive, u"a.txt", u"b.txt"), zipresult::CannotRename);
    EXPECT_EQ(archiveBytes(), before);
    // Deleting around such entries copies their descriptors along, 8-byte sizes included.
    runTool(source(), {"bsdtar", "--format", "zip", "-cf", "../t.zip", "a.txt", "sub"});
    // Deleting a.txt must carry sub's entries over with their descriptors so the peers still
    // accept the result.
    ASSERT_EQ(ZipDeleteEntries(kArchive, std::vector<WString>{u"a.txt"}), zipresult::Ok);
    expectPeersAccept();
    // A non-seekable stream makes Python's zipfile write data descriptors. force_zip64 gives
    // wide.txt's descriptor 8-byte sizes: a 4-byte signature, a 4-byte CRC and two 8-byte sizes,
    // 24 bytes in all.
    runPython(docs(), R"(
import io, sys, zipfile
class Stream(io.RawIOBase):  # not seekable: Python writes data descriptors
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
with open(sys.argv[1] + '/t.zip', 'wb') as f, zipfile.ZipFile(Stream(f), 'w') as z:
    with z.open('wide.txt', 'w', force_zip64=True) as e:
        e.write(b'zip64 descriptor' * 100)
    z.writestr('other.txt', 'other')
)");
    const std::string written = archiveBytes();
    // wide.txt is written first, so its whole entry runs from offset 0 up to the second local
    // header signature.
    const std::string wideEntry = written.substr(0, written.find("PK\3\4", 4));
    ASSERT_EQ(ZipDeleteEntries(kArchive, std::vector<WString>{u"other.txt"}), zipresult::Ok);
    expectPeersAccept();
    EXPECT_EQ(listing(), std::vector<WString>{u"wide.txt"});
    // The whole entry, its 24-byte descriptor included, and then the directory.
    EXPECT_EQ(archiveBytes().substr(0, wideEntry.size() + 4), wideEntry + "PK\1\2");
}

// Each rewrite is stopped at its first progress report. The archive must keep its bytes, and no
// temporary file, whose names start with zi, may be left beside it.
TEST_F(ZipTest, AFailedRewriteLeavesTheArchiveAsItWas) {
    ASSERT_EQ(add({u"a.txt", u"sub"}), zipresult::Ok);
    const std::string before = archiveBytes();
    struct Case {
        const char* what;
        std::function<ZipEngineResult()> run;
    };
    const Case cases[] = {
        {"add",
         [&] {
             return add({u"empty", u"a.txt"});
         }},
        {"delete", [&] { return ZipDeleteEntries(kArchive, std::vector<WString>{u"a.txt"}); }},
        {"comment", [&] { return ZipSetComment(kArchive, u"new"); }},
    };
    for (const Case& c : cases) {
        // Stop at the first progress report of the rewrite.
        setArchiveEvent([](int kind, char16_t*, std::intptr_t) -> std::intptr_t {
            // Returning 1 from a progress report stops the run; every other event gets 0.
            return kind == event::ZipProgress ? 1 : 0;
        });
        EXPECT_EQ(c.run(), zipresult::Aborted) << c.what;
        EXPECT_EQ(archiveBytes(), before) << c.what;
        // Temporary names start with zi, as the next test shows, so none may remain in docs().
        for (const auto& e : std::filesystem::directory_iterator(docs())) {
            EXPECT_FALSE(e.path().filename().string().starts_with("zi")) << e.path();
        }
    }
    // A source that vanishes is a missing file, and nothing is written either.
    setArchiveEvent({});
    // vanished.txt is not in src. The add fails with FileNotFound, and the archive stays
    // unchanged.
    EXPECT_EQ(add({u"vanished.txt"}), zipresult::FileNotFound);
    EXPECT_EQ(archiveBytes(), before);
}

TEST_F(ZipTest, PlacesTheTemporaryFileByTheRules) {
    // A card is mounted with zi000001 already taken in its root. The handler snapshots the card's
    // tree at the first progress report, while the temporary file exists.
    const auto card = m_device.hostFolder("card");
    ASSERT_TRUE(fs::MountTable::addMount({u"\\Card", card, false, true}).ok());
    std::filesystem::create_directories(card / "deep");
    TestDevice::writeHostFile(card / "zi000001", "taken");
    std::vector<std::string> seen;
    setArchiveEvent([&](int kind, char16_t*, std::intptr_t) -> std::intptr_t {
        if (kind == event::ZipProgress && seen.empty()) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(card)) {
                seen.push_back(e.path().lexically_relative(card).string());
            }
            std::sort(seen.begin(), seen.end());
        }
        return 0;
    });
    ASSERT_EQ(ZipAddFiles(u"\\Card\\deep\\t.zip", kSource, std::vector<WString>{u"a.txt"}, {},
                          action::Add, 5, true, true, nullptr, nullptr),
              zipresult::Ok);
    // On a storage card with room the card's root holds it, under the next free name.
    EXPECT_EQ(seen, (std::vector<std::string>{"deep", "zi000001", "zia00001"}));
    // Once done, the archive sits in deep and the temporary file is gone from the card's root.
    EXPECT_TRUE(std::filesystem::exists(card / "deep" / "t.zip"));
    EXPECT_FALSE(std::filesystem::exists(card / "zia00001"));
}

TEST_F(ZipTest, WritesZip64RecordsOnlyWhenCountsNeedThem) {
    ASSERT_EQ(add({u"a.txt"}), zipresult::Ok);
    // One entry needs no zip64 end record ("PK\6\6"). Adding 66000 more entries exceeds the 65535
    // that a 16-bit count can hold, so the record must then appear.
    EXPECT_EQ(archiveBytes().find("PK\6\6"), std::string::npos);
    std::filesystem::create_directories(source() / "many");
    for (int i = 0; i < 66000; ++i) {
        std::ofstream(source() / "many" / ("f" + std::to_string(i)), std::ios::binary) << i;
    }
    ASSERT_EQ(add({u"many"}, action::Add, 1), zipresult::Ok);
    EXPECT_NE(archiveBytes().find("PK\6\6"), std::string::npos);
    // 66002 entries are a.txt, the folder entry for many, and its 66000 files.
    EXPECT_EQ(listing().size(), 66002u);
    const auto unzipped = runProgram("/usr/bin/unzip", {"-tq", (docs() / "t.zip").string()});
    EXPECT_EQ(unzipped.exitCode, 0) << unzipped.out << unzipped.err;
}

}  // namespace
}  // namespace zavro::zip::testing
