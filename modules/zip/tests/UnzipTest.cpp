/*
 * Checks the unzip engine end to end. Each test writes an archive into the fixture's documents
 * folder with a command-line archiver or a Python script. It then calls unzipRun in list, test,
 * extract or comment mode and compares the returned code, the EventLog the callback filled and the
 * files on the host. Device paths such as \My Documents\t.zip name the same files the host sees
 * under docs(). Cases in a table run one after another on the same fixture, so each resets the
 * files and log fields it relies on before its run.
 */
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "TraditionalCipher.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/Utf.h"

namespace zavro::zip::testing {
namespace {

using zavro::testing::TestDevice;
using zavro::testing::utf8;

// Extraction that keeps folder names; plain mode::Extract puts every file straight into the
// destination, as SelectsDropsFoldersAndCutsThePrefix shows.
constexpr std::uint32_t kExtract = mode::Extract | mode::KeepFolders;
const WString kArchive = u"\\My Documents\\t.zip";
const WString kOut = u"\\My Documents\\out";

// One way of writing t.zip; name becomes the suffix of the instantiated test's name.
struct Maker {
    const char* name;
    std::vector<std::string> command;  // run in "src"; empty: the Python program below
};

// Stores each folder as an entry of its own and deflates the files. Because of the chdir, names
// are relative to src and '../t.zip' is docs()/t.zip.
const char* const kPythonZip = R"(
import os, sys, zipfile
os.chdir(sys.argv[1] + '/src')
with zipfile.ZipFile('../t.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    for name in ['a.txt', 'sub', 'sub/b.bin', 'sub/deeper', 'sub/deeper/c.txt', 'empty']:
        z.write(name)
)";

class ReadsArchivesOf : public ArchiveTest, public ::testing::WithParamInterface<Maker> {};

// Every maker writes ../t.zip from src, which is the archive kArchive names on the device.
TEST_P(ReadsArchivesOf, ListsTestsAndExtracts) {
    if (GetParam().command.empty()) {
        runPython(docs(), kPythonZip);
    } else {
        runTool(source(), GetParam().command);
    }
    ASSERT_EQ(unzipRun(kArchive, mode::List), unzip::Ok);
    std::vector<WString> names;
    // Names come back with backslashes, and folder entries end in one.
    for (const auto& listed : m_log.listed) {
        names.push_back(listed.name);
        if (listed.name == u"sub\\b.bin") {
            EXPECT_EQ(listed.record.size, m_bigContent.size());
            // Only the random half resists deflate, so the packed size stays below the 100000
            // bytes.
            EXPECT_LT(listed.record.packedSize, m_bigContent.size());
            EXPECT_GT(listed.record.factor, 0);
            EXPECT_EQ(listed.record.year, 2001);
            EXPECT_EQ(listed.record.month, 9);
            EXPECT_FALSE(listed.record.encrypted);
        }
    }
    // Makers order their entries differently, so the names are compared sorted.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<WString>{u"a.txt", u"empty\\", u"sub\\", u"sub\\b.bin",
                                           u"sub\\deeper\\", u"sub\\deeper\\c.txt"}));

    EXPECT_EQ(unzipRun(kArchive, mode::Test), unzip::Ok);
    // Test mode reports each file's bytes through the progress event: 100000 for b.bin, 15000 for
    // a.txt and 1 for c.txt, 115001 in all. Folder entries add nothing.
    EXPECT_EQ(m_log.progressBytes, m_bigContent.size() + 15000 + 1);

    ASSERT_EQ(unzipRun(kArchive, kExtract, kOut), unzip::Ok);
    const auto out = docs() / "out";
    EXPECT_EQ(TestDevice::readHostFile(out / "sub" / "b.bin"), m_bigContent);
    EXPECT_EQ(TestDevice::readHostFile(out / "sub" / "deeper" / "c.txt"), "c");
    EXPECT_EQ(TestDevice::readHostFile(out / "a.txt"),
              TestDevice::readHostFile(source() / "a.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(out / "empty"));
    fs::FindData data;
    // The time is read through the device's file API, so the DOS time the maker stored has to come
    // back as the Unix second set in SetUp.
    ASSERT_TRUE(fs::FileFinder::findFirst(u"\\My Documents\\out\\a.txt", data));
    EXPECT_EQ(data.lastWriteTime, sys::fileTimeFromUnix(1000000000));
    // Nothing but the entries: no temporary files left behind.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::recursive_directory_iterator(out)) {
        ++count;
    }
    // a.txt, sub, sub/b.bin, sub/deeper, sub/deeper/c.txt and empty make the six.
    EXPECT_EQ(count, 6u);
}

// Each maker but Python needs its tool installed; without it the tool's run exits nonzero and
// runTool fails the test.
INSTANTIATE_TEST_SUITE_P(
    Makers, ReadsArchivesOf,
    ::testing::Values(
        Maker{"InfoZip", {"zip", "-qr", "../t.zip", "a.txt", "sub", "empty"}},
        Maker{"SevenZip", {"7z", "a", "-tzip", "-bd", "../t.zip", "a.txt", "sub", "empty"}},
        Maker{"Bsdtar", {"bsdtar", "--format", "zip", "-cf", "../t.zip", "a.txt", "sub", "empty"}},
        Maker{"Python", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Prepending 5000 bytes shifts every offset the archive stores, so the engine has to find the end
// record and still reach the entries behind the added bytes.
TEST_F(ArchiveTest, ReadsPastAPreamble) {
    runTool(source(), {"zip", "-qr", "../plain.zip", "a.txt", "sub"});
    const std::string archive = TestDevice::readHostFile(docs() / "plain.zip");
    TestDevice::writeHostFile(docs() / "t.zip", std::string(5000, 'M') + archive);
    ASSERT_EQ(unzipRun(kArchive, mode::List), unzip::Ok);
    // zip -r stores folders too: a.txt, sub/, sub/b.bin, sub/deeper/ and sub/deeper/c.txt.
    EXPECT_EQ(m_log.listed.size(), 5u);
    EXPECT_EQ(unzipRun(kArchive, mode::Test), unzip::Ok);
    ASSERT_EQ(unzipRun(kArchive, kExtract, kOut), unzip::Ok);
    EXPECT_EQ(TestDevice::readHostFile(docs() / "out" / "sub" / "b.bin"), m_bigContent);
}

// Passwords that the first entry's encryption header turns away. The header checks one byte, so
// one wrong password in 256 gets past it (and fails only on the data's CRC, as it does for every
// unzip): answers meant as wrong are picked so that the header refuses them.
std::vector<WString> refusedPasswords(const std::filesystem::path& archive, std::size_t count) {
    // The offsets read below are those of the first local header, which begins at byte 0 of an
    // archive a tool has just written.
    const std::string bytes = TestDevice::readHostFile(archive);
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes.at(at)); };
    const auto get16 = [&](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
    // Bit 3 of the general-purpose flags says sizes and CRC follow the data, so the header's check
    // byte then comes from the time field.
    const bool descriptor = get16(6) & 0x8;
    const unsigned char check = descriptor ? byte(11) : byte(17);  // time or CRC, high byte
    // The encryption header follows the 30-byte fixed part, the name and the extra field; a 5-byte
    // name with 28 bytes of extra puts it at byte 63.
    const std::size_t header = 30 + get16(26) + get16(28);
    std::vector<WString> refused;
    // Candidates wrong0, wrong1 and so on are tried in order until enough are refused; with count
    // 0 the loop never runs and the list is empty.
    for (int n = 0; refused.size() < count; ++n) {
        const std::string candidate = "wrong" + std::to_string(n);
        // A fresh copy for each candidate, since decrypt changes the bytes in place.
        std::vector<unsigned char> copy(bytes.begin() + static_cast<std::ptrdiff_t>(header),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(header) +
                                            TraditionalCipher::kHeaderSize);
        TraditionalCipher(candidate).decrypt(copy);
        // The last decrypted header byte is the one the check compares; a match would let the
        // candidate past the header.
        if (copy.back() != check)
            refused.push_back(WString(candidate.begin(), candidate.end()));
    }
    return refused;
}

TEST_F(ArchiveTest, AsksForPasswordsAndCountsWrongOnes) {
    const std::vector<std::string> infoZip = {"zip", "-q", "-P", "secret", "../t.zip", "a.txt"};
    struct Case {
        std::vector<std::string> command;
        std::size_t wrongAnswers;  // given first
        bool thenRight;            // then "secret"; else no answer is left
        ZipEngineResult result;
        std::vector<int> kinds;
    };
    // Each case expects one recorded kind per question. With 3 wrong answers the list stops at
    // three entries, so the engine gives up without a fourth question. With 1 wrong answer and
    // none left, the second question gets 0 and ends the run.
    const Case cases[] = {
        {infoZip, 0, true, unzip::Ok, {5}},
        {infoZip, 2, true, unzip::Ok, {5, 6, 6}},
        {infoZip, 3, false, unzip::WrongPassword, {5, 6, 6}},
        {infoZip, 1, false, unzip::WrongPassword, {5, 6}},
        // 7-Zip writes data descriptors: the check byte comes from the time.
        {{"7z", "a", "-tzip", "-bd", "-psecret", "-mem=ZipCrypto", "../t.zip", "a.txt"},
         0,
         true,
         unzip::Ok,
         {5}},
    };
    for (const Case& c : cases) {
        // zip adds to an archive that already exists, so t.zip is deleted first. The old output
        // goes too, so the existence check reflects this case alone.
        std::filesystem::remove(docs() / "t.zip");
        std::filesystem::remove_all(docs() / "out");
        runTool(source(), c.command);
        std::vector<WString> answers = refusedPasswords(docs() / "t.zip", c.wrongAnswers);
        if (c.thenRight)
            answers.push_back(u"secret");
        m_log.passwordKinds.clear();
        m_log.passwords.assign(answers.begin(), answers.end());
        // The case's position in the table, from pointer arithmetic, labels failures.
        const int index = static_cast<int>(&c - cases);
        EXPECT_EQ(unzipRun(kArchive, kExtract, kOut), c.result) << "case " << index;
        EXPECT_EQ(m_log.passwordKinds, c.kinds) << "case " << index;
        // A refused password must leave no partial a.txt behind.
        EXPECT_EQ(std::filesystem::exists(docs() / "out" / "a.txt"), c.result == unzip::Ok)
            << "case " << index;
        if (c.result == unzip::Ok) {
            EXPECT_EQ(TestDevice::readHostFile(docs() / "out" / "a.txt"),
                      TestDevice::readHostFile(source() / "a.txt"));
        }
    }
}

TEST_F(ArchiveTest, NeverWritesOutsideTheDestination) {
    // Each name tries a different way out of the destination: parent steps, an absolute path, a
    // drive letter and a step back through a folder. Only fine.txt stays inside.
    runPython(docs(), R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1] + '/t.zip', 'w') as z:
    for name in ['../evil.txt', '/abs.txt', 'C:/drive.txt', 'ok/../../up.txt', 'fine.txt']:
        info = zipfile.ZipInfo('x')
        info.filename = name  # as stored, without the cleaning ZipInfo() does
        z.writestr(info, 'payload')
)");
    // The refused entries make the run report file errors, yet the harmless entry is still
    // extracted.
    EXPECT_EQ(unzipRun(kArchive, kExtract, kOut), unzip::FileErrors);
    EXPECT_EQ(TestDevice::readHostFile(docs() / "out" / "fine.txt"), "payload");
    std::vector<std::string> written;
    // Every file holding the payload anywhere under the device's temporary area is collected, so a
    // write outside out would show up in the list.
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_device.temp())) {
        if (e.is_regular_file() && TestDevice::readHostFile(e.path()) == "payload") {
            written.push_back(e.path().lexically_relative(docs()).string());
        }
    }
    EXPECT_EQ(written, std::vector<std::string>{"out/fine.txt"});
    // Without folder names the same entries stay unsafe.
    std::filesystem::remove_all(docs() / "out");
    EXPECT_EQ(unzipRun(kArchive, mode::Extract, kOut), unzip::FileErrors);
}

TEST_F(ArchiveTest, DecodesNamesByTheirFlagNeverByGuessing) {
    // "XXXXXX" is replaced in the stored bytes by the CP866 spelling of a Russian word; the
    // other name is written by Python with the UTF-8 flag.
    runPython(docs(), R"(
import io, sys, zipfile
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, 'w') as z:
    z.writestr('XXXXXX.txt', 'oem')
    z.writestr('\u041f\u0440\u0438\u0432\u0435\u0442-utf8.txt', 'utf8')
data = buffer.getvalue().replace(b'XXXXXX', '\u041f\u0440\u0438\u0432\u0435\u0442'.encode('cp866'))
open(sys.argv[1] + '/t.zip', 'wb').write(data)
)");
    const WString russian = u"\u041f\u0440\u0438\u0432\u0435\u0442";
    // Without the UTF-8 flag the first name is decoded in the OEM code page, the one the script
    // encoded with cp866. The flagged name is read as UTF-8 whatever the setting.
    ASSERT_EQ(unzipRun(kArchive, mode::List), unzip::Ok);
    ASSERT_EQ(m_log.listed.size(), 2u);
    EXPECT_EQ(m_log.listed[0].name, russian + u".txt");
    EXPECT_EQ(m_log.listed[1].name, russian + u"-utf8.txt");

    // Switching the names' code page changes only how unflagged names are decoded.
    setNameCodePage(text::CodePage::Ansi);
    m_log.listed.clear();
    ASSERT_EQ(unzipRun(kArchive, mode::List), unzip::Ok);
    // The code page goes back to OEM before the checks, so the extraction below decodes as in the
    // first listing.
    setNameCodePage(text::CodePage::Oem);
    EXPECT_NE(m_log.listed[0].name, russian + u".txt");
    EXPECT_EQ(m_log.listed[1].name, russian + u"-utf8.txt");

    ASSERT_EQ(unzipRun(kArchive, kExtract, kOut), unzip::Ok);
    // On the host the extracted name appears in UTF-8.
    EXPECT_EQ(TestDevice::readHostFile(docs() / "out" / (text::toUtf8(russian) + ".txt")), "oem");
}

TEST_F(ArchiveTest, ReadsZip64Archives) {
    // 70000 entries exceed the 65535 the classic end record can count, so Python writes Zip64
    // records.
    runPython(docs(), R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1] + '/t.zip', 'w') as z:
    for i in range(70000):
        z.writestr('f%05d.txt' % i, str(i))
)");
    ASSERT_EQ(unzipRun(kArchive, mode::List), unzip::Ok);
    ASSERT_EQ(m_log.listed.size(), 70000u);
    EXPECT_EQ(m_log.listed.back().name, u"f69999.txt");
    // ? matches one character, so f69990 to f69999 are extracted and nothing from the f5 range.
    ASSERT_EQ(unzipRun(kArchive, kExtract, kOut, {u"f6999?.txt"}), unzip::Ok);
    EXPECT_EQ(TestDevice::readHostFile(docs() / "out" / "f69999.txt"), "69999");
    EXPECT_EQ(TestDevice::readHostFile(docs() / "out" / "f69990.txt"), "69990");
    EXPECT_FALSE(std::filesystem::exists(docs() / "out" / "f59999.txt"));
}

TEST_F(ArchiveTest, FollowsTheOverwriteOption) {
    // zip stores a.txt's time from SetUp, Unix second 1000000000, which OverwriteNewer compares
    // with the existing file's time.
    runTool(source(), {"zip", "-q", "../t.zip", "a.txt"});
    const std::string fresh = TestDevice::readHostFile(source() / "a.txt");
    struct Case {
        std::uint32_t overwrite;
        std::intptr_t answer;
        std::int64_t existingTime;  // Unix seconds of the file already there
        bool replaced;
        bool asked;
    };
    // 900000000 is older than the entry, so OverwriteNewer replaces; 1100000000 is newer and the
    // file is kept. Only OverwriteAsk consults existsAnswer and records a question.
    const Case cases[] = {
        {mode::OverwriteAsk, kAnswerOverwrite, 0, true, true},
        {mode::OverwriteAsk, kAnswerSkip, 0, false, true},
        {mode::OverwriteAll, 0, 0, true, false},
        {mode::OverwriteNever, 0, 0, false, false},
        {mode::OverwriteNewer, 0, 900000000, true, false},
        {mode::OverwriteNewer, 0, 1100000000, false, false},
    };
    for (const Case& c : cases) {
        const auto target = docs() / "out" / "a.txt";
        // The existing file is rewritten before each case, since an earlier case may have replaced
        // it.
        TestDevice::writeHostFile(target, "old");
        std::filesystem::last_write_time(
            target, std::filesystem::file_time_type::clock::from_sys(
                        std::chrono::sys_seconds(std::chrono::seconds(c.existingTime))));
        m_log.existing.clear();
        m_log.existsAnswer = c.answer;
        const int index = static_cast<int>(&c - cases);
        EXPECT_EQ(unzipRun(kArchive, kExtract | c.overwrite, kOut), unzip::Ok) << index;
        EXPECT_EQ(TestDevice::readHostFile(target), c.replaced ? fresh : "old") << index;
        EXPECT_EQ(m_log.existing.size(), c.asked ? 1u : 0u) << index;
    }
}

TEST_F(ArchiveTest, SelectsDropsFoldersAndCutsThePrefix) {
    runTool(source(), {"zip", "-qr", "../t.zip", "a.txt", "sub", "empty"});
    // Plain mode::Extract drops folder names, so all three files land in flat and no folder is
    // created.
    ASSERT_EQ(unzipRun(kArchive, mode::Extract, u"\\My Documents\\flat"), unzip::Ok);
    std::vector<std::string> flat;
    for (const auto& e : std::filesystem::directory_iterator(docs() / "flat")) {
        flat.push_back(e.path().filename().string());
    }
    std::sort(flat.begin(), flat.end());
    // directory_iterator does not recurse, and a created folder such as sub would appear here, so
    // the three names also prove no folder was made.
    EXPECT_EQ(flat, (std::vector<std::string>{"a.txt", "b.bin", "c.txt"}));

    // SUB\* matches sub's entries despite the case, and the prefix sub is cut, so sub\b.bin lands
    // as out\b.bin.
    ASSERT_EQ(unzipRun(kArchive, kExtract, kOut, {u"SUB\\*"}, u"sub"), unzip::Ok);
    EXPECT_EQ(TestDevice::readHostFile(docs() / "out" / "b.bin"), m_bigContent);
    EXPECT_EQ(TestDevice::readHostFile(docs() / "out" / "deeper" / "c.txt"), "c");
    EXPECT_FALSE(std::filesystem::exists(docs() / "out" / "a.txt"));

    // A name that matches no entry fails the whole run.
    EXPECT_EQ(unzipRun(kArchive, kExtract, kOut, {u"missing.txt"}), unzip::NamesNotFound);
    EXPECT_EQ(unzipRun(kArchive, 0x70000, kOut), unzip::BadMode);
}

TEST_F(ArchiveTest, ReportsTheComment) {
    // The latin-1 encoding turns each character into one byte of the same value, so the comment is
    // stored as raw bytes.
    runPython(docs(), R"(
import sys, zipfile
for name, comment in [('t.zip', 'first line\n\x8f\xe0\xa8\xa2\xa5\xe2'.encode('latin-1')), ('lf.zip', b'\n\n')]:
    with zipfile.ZipFile(sys.argv[1] + '/' + name, 'w') as z:
        z.writestr('x', 'x')
        z.comment = comment
)");
    ASSERT_EQ(unzipRun(kArchive, mode::Comment), unzip::Ok);
    // The raw bytes are decoded in the OEM code page, and the newline stays a lone line feed.
    EXPECT_EQ(m_log.comments,
              std::vector<WString>{u"first line\n\u041f\u0440\u0438\u0432\u0435\u0442"});
    m_log.comments.clear();
    ASSERT_EQ(unzipRun(u"\\My Documents\\lf.zip", mode::Comment), unzip::Ok);
    // A comment made only of line feeds produces no comment event.
    EXPECT_TRUE(m_log.comments.empty());
}

TEST_F(ArchiveTest, AnswersForDamagedAndOddArchives) {
    runTool(source(), {"zip", "-q", "../good.zip", "a.txt"});
    const std::string good = TestDevice::readHostFile(docs() / "good.zip");
    runPython(docs(), R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1] + '/bzip2.zip', 'w', zipfile.ZIP_BZIP2) as z:
    z.writestr('b.txt', 'bzip2 data' * 100)
)");
    std::string badCrc = good;
    badCrc[14] ^= 0x55;  // the CRC in the local header does not matter; the central one does
    // Offset 16 of a central header is the entry's CRC, the copy the engine compares with the
    // data.
    badCrc[good.find("PK\1\2") + 16] ^= 0x55;
    std::string badData = good;
    badData[good.find("a.txt") + 5 + 28] ^= 0x55;  // inside the deflate stream
    std::string badOffset = good;
    // Bytes 16 to 19 of the end record hold the directory's offset. Setting the top byte to 0x7F
    // makes it at least 0x7F000000, far beyond this small file.
    badOffset[good.find("PK\5\6") + 19] = 0x7F;  // the directory "starts" past the file
    struct Case {
        const char* name;
        std::string content;
        ZipEngineResult test;
    };
    // Cutting the last 10 bytes leaves the end record incomplete, so nothing is recognized.
    // Starting 10 bytes into the central directory keeps the end record, but its offsets then
    // point at the wrong bytes.
    const Case cases[] = {
        {"not an archive", "just some text, not a zip file at all", unzip::NotAnArchive},
        {"empty", "", unzip::NotAnArchive},
        {"end record cut off", good.substr(0, good.size() - 10), unzip::NotAnArchive},
        {"directory cut off", good.substr(good.find("PK\1\2") + 10), unzip::FormatError},
        {"bad crc", badCrc, unzip::FileErrors},
        {"bad data", badData, unzip::FileErrors},
        {"bad directory offset", badOffset, unzip::FormatError},
        {"bzip2", TestDevice::readHostFile(docs() / "bzip2.zip"), unzip::Unsupported},
    };
    for (const Case& c : cases) {
        TestDevice::writeHostFile(docs() / "t.zip", c.content);
        EXPECT_EQ(unzipRun(kArchive, mode::Test), c.test) << c.name;
    }
    // A file that does not exist is answered like a file that is not an archive.
    EXPECT_EQ(unzipRun(u"\\My Documents\\missing.zip", mode::List), unzip::NotAnArchive);
}

TEST_F(ArchiveTest, StopsWhenTheCallbackSaysSo) {
    runTool(source(), {"zip", "-qr", "../t.zip", "a.txt", "sub"});
    // The existing b.bin makes OverwriteAll replace it during the run.
    TestDevice::writeHostFile(docs() / "out" / "sub" / "b.bin", "previous");
    // 0 answers stop on the very first byte-count report.
    m_log.stopAfterReports = 0;
    EXPECT_EQ(unzipRun(kArchive, kExtract | mode::OverwriteAll, kOut), unzip::Aborted);
    // The file being replaced when the run stopped keeps its old content.
    EXPECT_EQ(TestDevice::readHostFile(docs() / "out" / "sub" / "b.bin"), "previous");
}

// No Debian tool writes method 6; two public archives of old PKZIP are kept beside the
// checkout (in ../shared, or two levels up for a worktree beside the main checkout).
TEST_F(ArchiveTest, ExplodesImplodedEntries) {
    std::filesystem::path samples;
    // Both places are tried; if both exist, the second one wins.
    for (const char* up : {"/../shared/testdata/implode", "/../../shared/testdata/implode"}) {
        if (std::filesystem::is_directory(std::string(ZAVRO_SOURCE_DIR) + up)) {
            samples = std::string(ZAVRO_SOURCE_DIR) + up;
        }
    }
    if (samples.empty())
        GTEST_SKIP() << "the shared test data is not there";
    struct Case {
        const char* archive;
        const char* entry;
        std::size_t size;
        const char* start;
    };
    const Case cases[] = {
        {"implode-4k-2trees.zip", "HEADER.TXT", 818, "/*\r\n * Licensed to the Apache"},
        {"implode-8k-3trees.zip", "LICENSE.TXT", 11560,
         "\r\n                                 Apache License"},
    };
    for (const Case& c : cases) {
        std::filesystem::copy_file(samples / c.archive, docs() / c.archive);
        const WString archive = u"\\My Documents\\" + text::fromUtf8(c.archive);
        EXPECT_EQ(unzipRun(archive, mode::Test), unzip::Ok) << c.archive;
        ASSERT_EQ(unzipRun(archive, mode::Extract, kOut), unzip::Ok) << c.archive;
        const std::string content = TestDevice::readHostFile(docs() / "out" / c.entry);
        EXPECT_EQ(content.size(), c.size) << c.archive;
        EXPECT_TRUE(content.starts_with(c.start)) << c.archive;
    }
}

}  // namespace
}  // namespace zavro::zip::testing
