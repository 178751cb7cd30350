/*
 * Runs Transfers end to end against a ScriptedServer on a loopback port. The fixture starts a
 * server with a chosen Behaviour, connects one FtpTransferConnection to it and hands Transfers a
 * recording question handler and progress sink. Each test then checks the files on the test
 * device, the command lines the server saw and the files it stored. A test that starts a second
 * server must disconnect the shared connection first, because start connects again. Recorded
 * questions, errors and progress build up across operations unless a test clears them.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "ScriptedServer.h"
#include "ftp/FtpError.h"
#include "ftp/Transfers.h"
#include "platform/text/Utf.h"
#include "support/Texts.h"
#include "testing/TestDevice.h"

namespace zavro::ftp {
namespace {

using testing::ScriptedServer;
using zavro::testing::TestDevice;

// Answers every conflict with the fixed answer and forAll flag and records the kind and the
// existing size. reportError lets the operation go on only when the caller offers to continue and
// continueAfterErrors is set, so by default any reported error stops it.
class RecordingQuestions : public TransferQuestions {
public:
    ConflictReply askConflict(ConflictKind kind, const ExistingFile& existing) override {
        asked.push_back(kind);
        askedSizes.push_back(existing.size);
        return {answer, forAll};
    }
    bool reportError(WStringView, WStringView message, bool canContinue) override {
        errors.push_back(text::toUtf8(message));
        return canContinue && continueAfterErrors;
    }

    ConflictAnswer answer = ConflictAnswer::Overwrite;
    bool forAll = false;
    bool continueAfterErrors = false;
    std::vector<ConflictKind> asked;
    std::vector<std::uint64_t> askedSizes;
    std::vector<std::string> errors;
};

class RecordingProgress : public TransferProgress {
public:
    void begin(WStringView title, bool, std::uint64_t total) override {
        titles.push_back(text::toUtf8(title));
        totals.push_back(total);
    }
    void fileStarted(WStringView name, std::uint64_t) override {
        files.push_back(text::toUtf8(name));
    }
    // Only download and upload bytes are counted. Returning true once bytes reach cancelAfterBytes
    // is how the cancel test stops a transfer; 0 means never.
    bool advance(ProgressKind kind, std::uint64_t count) override {
        if (kind == ProgressKind::Download || kind == ProgressKind::Upload)
            bytes += count;
        return cancelAfterBytes > 0 && bytes >= cancelAfterBytes;
    }
    void setCaption(WStringView) override {}

    std::vector<std::string> titles;
    std::vector<std::uint64_t> totals;
    std::vector<std::string> files;
    std::uint64_t bytes = 0;
    std::uint64_t cancelAfterBytes = 0;
};

// Produces deterministic bytes in which a block copied from the wrong offset shows up. i * 7 alone
// would repeat every 256 bytes, but adding i / 251 shifts it: i = 1 gives 7, and i = 251 gives
// (1757 + 1) & 0xFF = 222.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class TransfersTest : public ::testing::Test {
protected:
    // emplace destroys any earlier server before building the new one. All four timeouts are set
    // to 2000 before connect, so a server that stalls makes the test fail quickly instead of
    // hanging.
    void start(ScriptedServer::Behaviour behaviour) {
        m_server.emplace(std::move(behaviour));
        for (const TimeoutKind kind :
             {TimeoutKind::Connect, TimeoutKind::Send, TimeoutKind::Receive, TimeoutKind::Data})
            m_connection.setTimeout(kind, 2000);
        ConnectSettings settings;
        settings.host = "127.0.0.1";
        settings.port = m_server->port();
        ASSERT_TRUE(m_connection.connect(settings));
        m_connection.attach(&m_progress, u"scripted");
    }

    // The error text is copied before transfers is destroyed so a failed assertion can print it.
    bool download(std::vector<RemoteItem> items, const FtpOptions& options = {}) {
        Transfers transfers(m_connection, m_progress, m_questions, options);
        const bool done = transfers.download(items, u"\\target");
        m_error = text::toUtf8(transfers.errorText());
        return done;
    }

    // A plain file (the folder flag is false) with the size the listing would report.
    static RemoteItem file(std::u16string path, std::uint64_t size) {
        return {std::move(path), false, size, std::nullopt};
    }

    // The local path "\\target" given to download resolves to this folder in the device store.
    // With an empty name it returns the folder itself.
    [[nodiscard]] std::filesystem::path target(const std::string& name = "") const {
        return m_device.store() / "target" / name;
    }
    // Compares whole command lines without line ends, so "REST 70000" does not match "REST 700".
    bool sent(const std::string& line) const {
        const auto commands = m_server->commands();
        return std::find(commands.begin(), commands.end(), line) != commands.end();
    }

    TestDevice m_device;
    std::optional<ScriptedServer> m_server;
    FtpTransferConnection m_connection;
    RecordingQuestions m_questions;
    RecordingProgress m_progress;
    std::string m_error;

    // The destination folder has to exist before any download into "\\target".
    void SetUp() override { std::filesystem::create_directories(target()); }
};

TEST_F(TransfersTest, ReconnectsAndResumesADroppedDownload) {
    const std::string content = pattern(200000);
    ScriptedServer::Behaviour behaviour;
    behaviour.files["/data.bin"] = content;
    // The first RETR breaks after 70000 of the 200000 bytes. The test expects a second session, a
    // resume at exactly that offset, a whole final file and no ".ZFTP" partial left behind.
    behaviour.dropAfter = 70000;
    start(behaviour);

    ASSERT_TRUE(download({file(u"/data.bin", content.size())})) << m_error;
    EXPECT_EQ(TestDevice::readHostFile(target("data.bin")), content);
    EXPECT_FALSE(std::filesystem::exists(target("data.bin.ZFTP")));
    EXPECT_EQ(m_server->sessions(), 2);
    EXPECT_TRUE(sent("REST 70000"));
}

TEST_F(TransfersTest, KeepsThePartialFileOfAnIncompleteDownload) {
    const struct {
        const char* name;
        std::string content;
        std::uint64_t listedSize;
        std::string end;
        bool refuseRest;
        IncompleteAction action;
        bool partialKept;
    } cases[] = {
        {"426 at the end", pattern(5000), 5000, "426 aborted\r\n", false, IncompleteAction::Keep,
         true},
        {"fewer bytes than listed", pattern(5000), 6000, "226 done\r\n", false,
         IncompleteAction::Keep, true},
        {"fewer bytes than listed, deleted", pattern(5000), 6000, "226 done\r\n", false,
         IncompleteAction::Delete, false},
        {"fewer bytes, resume refused", pattern(5000), 6000, "226 done\r\n", true,
         IncompleteAction::ReconnectAndResume, true},
    };
    for (const auto& c : cases) {
        // The folder is rebuilt and the server restarted per case, so no partial file or session
        // from the previous case affects the next one.
        std::filesystem::remove_all(target());
        std::filesystem::create_directories(target());
        ScriptedServer::Behaviour behaviour;
        behaviour.files["/f.bin"] = c.content;
        behaviour.retrieveEnd = c.end;
        behaviour.refuseRest = c.refuseRest;
        m_connection.disconnect();
        start(behaviour);
        FtpOptions options;
        options.incompleteAction = c.action;
        EXPECT_FALSE(download({file(u"/f.bin", c.listedSize)}, options)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(target("f.bin"))) << c.name;
        EXPECT_EQ(std::filesystem::exists(target("f.bin.ZFTP")), c.partialKept) << c.name;
        if (c.partialKept) {
            EXPECT_EQ(TestDevice::readHostFile(target("f.bin.ZFTP")), c.content) << c.name;
        }
        // Exactly one error is reported per case, and the list is cleared so the next case counts
        // from zero.
        EXPECT_EQ(m_questions.errors.size(), 1u) << c.name;
        m_questions.errors.clear();
    }
}

TEST_F(TransfersTest, FailsAResumeThatTheServerRefuses) {
    ScriptedServer::Behaviour behaviour;
    behaviour.files["/f.bin"] = pattern(3000);
    behaviour.refuseRest = true;
    start(behaviour);
    // A 1000-byte partial file already exists, and the Resume option makes the client send REST
    // for it, which this server refuses.
    TestDevice::writeHostFile(target("f.bin.ZFTP"), pattern(1000));
    FtpOptions options;
    options.downloadAction = DownloadAction::Resume;
    EXPECT_FALSE(download({file(u"/f.bin", 3000)}, options));
    EXPECT_EQ(m_error, text::toUtf8(ftpErrorText(ftperr::ResumeRefused)));
    // Pins the exact localized text of the ResumeRefused error.
    EXPECT_EQ(m_error, "Продолжение загрузки невозможно");
    // The failed resume must leave the existing partial file as it was.
    EXPECT_EQ(TestDevice::readHostFile(target("f.bin.ZFTP")), pattern(1000));
    ASSERT_EQ(m_questions.errors.size(), 1u);
    // The reported message puts the file name "f.bin" and the error text into a fixed template.
    EXPECT_EQ(m_questions.errors[0],
              "Файл:f.bin\nПричина: " + m_error + "\n\nВы хотите продолжить ?");
}

TEST_F(TransfersTest, RemembersAnAnswerGivenForAllFiles) {
    ScriptedServer::Behaviour behaviour;
    behaviour.files["/a.bin"] = "new a";
    behaviour.files["/b.bin"] = "new b";
    start(behaviour);
    TestDevice::writeHostFile(target("a.bin"), "old a");
    TestDevice::writeHostFile(target("b.bin"), "old b");
    m_questions.answer = ConflictAnswer::Skip;
    m_questions.forAll = true;
    ASSERT_TRUE(download({file(u"/a.bin", 5), file(u"/b.bin", 5)}));
    // Skip for all is asked once for two conflicts, so b.bin stays untouched.
    EXPECT_EQ(m_questions.asked.size(), 1u);
    EXPECT_EQ(TestDevice::readHostFile(target("b.bin")), "old b");

    // The next operation asks again.
    m_questions.answer = ConflictAnswer::Overwrite;
    m_questions.forAll = false;
    // A new Transfers object forgets the earlier answer: 1 earlier question plus 2 now gives 3.
    ASSERT_TRUE(download({file(u"/a.bin", 5), file(u"/b.bin", 5)}));
    EXPECT_EQ(m_questions.asked.size(), 3u);
    EXPECT_EQ(TestDevice::readHostFile(target("b.bin")), "new b");
}

TEST_F(TransfersTest, ConvertsLineEndsOfAsciiFilesWithoutCuttingThemAtTheListedSize) {
    ScriptedServer::Behaviour behaviour;
    behaviour.files["/readme.txt"] = "one\ntwo\n";
    behaviour.files["/photo.jpg"] = "raw\nbytes\r\n";
    start(behaviour);
    // readme.txt is ASCII, so "TYPE A" is sent and its 8 listed bytes become 10 on disk after LF
    // turns into CR LF. The download must not stop at the listed 8. photo.jpg goes as image and
    // keeps its bytes unchanged.
    ASSERT_TRUE(download({file(u"/readme.txt", 8), file(u"/photo.jpg", 11)})) << m_error;
    EXPECT_EQ(TestDevice::readHostFile(target("readme.txt")), "one\r\ntwo\r\n");
    EXPECT_EQ(TestDevice::readHostFile(target("photo.jpg")), "raw\nbytes\r\n");
    EXPECT_TRUE(sent("TYPE A"));
    EXPECT_TRUE(sent("TYPE I"));
}

TEST_F(TransfersTest, AsksAboutExistingAndPartialFiles) {
    ScriptedServer::Behaviour behaviour;
    behaviour.files["/a.bin"] = pattern(4000);
    behaviour.files["/b.bin"] = pattern(4000);
    start(behaviour);
    TestDevice::writeHostFile(target("a.bin"), "old");
    TestDevice::writeHostFile(target("b.bin.ZFTP"), pattern(1500));

    m_questions.answer = ConflictAnswer::Skip;
    ASSERT_TRUE(download({file(u"/a.bin", 4000)}));
    EXPECT_EQ(TestDevice::readHostFile(target("a.bin")), "old");

    m_questions.answer = ConflictAnswer::Resume;
    ASSERT_TRUE(download({file(u"/b.bin", 4000)})) << m_error;
    EXPECT_EQ(TestDevice::readHostFile(target("b.bin")), pattern(4000));
    EXPECT_TRUE(sent("REST 1500"));

    m_questions.answer = ConflictAnswer::Overwrite;
    ASSERT_TRUE(download({file(u"/a.bin", 4000)}));
    EXPECT_EQ(TestDevice::readHostFile(target("a.bin")), pattern(4000));

    // The sizes asked about are the local ones: 3 for the old "old" file and 1500 for the partial
    // file that the Resume answer continues with "REST 1500".
    EXPECT_EQ(m_questions.asked, (std::vector{ConflictKind::Exists, ConflictKind::PartialDownload,
                                              ConflictKind::Exists}));
    EXPECT_EQ(m_questions.askedSizes, (std::vector<std::uint64_t>{3, 1500, 3}));
}

TEST_F(TransfersTest, CancellingKeepsOrDeletesThePartialFile) {
    for (const IncompleteAction action :
         {IncompleteAction::ReconnectAndResume, IncompleteAction::Delete}) {
        ScriptedServer::Behaviour behaviour;
        behaviour.files["/big.bin"] = pattern(1 << 20);
        m_connection.disconnect();
        start(behaviour);
        // bytes adds up across loop rounds, so it is reset before each cancel at 100000 of the 1
        // MiB.
        m_progress.bytes = 0;
        m_progress.cancelAfterBytes = 100000;
        FtpOptions options;
        options.incompleteAction = action;
        EXPECT_FALSE(download({file(u"/big.bin", 1 << 20)}, options));
        EXPECT_EQ(m_error, text::toUtf8(ftpErrorText(ftperr::Cancelled)));
        EXPECT_FALSE(std::filesystem::exists(target("big.bin")));
        // The cancel sends ABOR without reconnecting. The partial file is deleted only under
        // Delete and kept under ReconnectAndResume.
        EXPECT_EQ(std::filesystem::exists(target("big.bin.ZFTP")),
                  action != IncompleteAction::Delete);
        EXPECT_EQ(m_server->sessions(), 1) << "a cancel does not reconnect";
        EXPECT_TRUE(sent("ABOR"));
    }
}

TEST_F(TransfersTest, DownloadsAFolderTreeAndRefusesNamesThatLeaveIt) {
    ScriptedServer::Behaviour behaviour;
    // The server answers every LIST with this text. The "." and ".." entries must be skipped, or
    // the folder would recurse into itself or its parent.
    behaviour.listing =
        "drwxr-xr-x 2 u g 0 Jan 1 2000 .\r\ndrwxr-xr-x 2 u g 0 Jan 1 2000 ..\r\n"
        "-rw-r--r-- 1 u g 3 Jan 1 2000 a.bin\r\n";
    behaviour.files["/tree/a.bin"] = "abc";
    start(behaviour);
    ASSERT_TRUE(download({{u"/tree", true, std::nullopt, std::nullopt}})) << m_error;
    EXPECT_EQ(TestDevice::readHostFile(target("tree/a.bin")), "abc");
    // The first progress title must be the text with that resource number.
    EXPECT_EQ(m_progress.titles.front(), text::toUtf8(support::loadText(211)));

    // Both a forward-slash and a backslash name that climbs out of the folder must fail with
    // UnsafeName and leave nothing in the target folder or in the store root.
    for (const char* listing : {"-rw-r--r-- 1 u g 3 Jan 1 2000 ../evil.bin\r\n",
                                "-rw-r--r-- 1 u g 3 Jan 1 2000 a\\..\\..\\evil.bin\r\n"}) {
        behaviour.listing = listing;
        behaviour.files["/evil.bin"] = "bad";
        m_connection.disconnect();
        start(behaviour);
        EXPECT_FALSE(download({{u"/tree", true, std::nullopt, std::nullopt}})) << listing;
        EXPECT_NE(m_error.find(text::toUtf8(ftpErrorText(ftperr::UnsafeName))), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(target("evil.bin")));
        EXPECT_FALSE(std::filesystem::exists(m_device.store() / "evil.bin"));
    }
}

TEST_F(TransfersTest, UploadsFolderTreesAndResumesShortRemoteFiles) {
    ScriptedServer::Behaviour behaviour;
    // Every LIST reports short.bin at 1000 bytes, but only src holds a local short.bin, so exactly
    // one PartialUpload question is asked. The Resume answer sends "REST 1000" so the server ends
    // up with all 3000 bytes.
    behaviour.listing = "-rw-r--r-- 1 u g 1000 Jan 1 2000 short.bin\r\n";
    behaviour.files["/up/src/short.bin"] = pattern(1000);
    start(behaviour);
    TestDevice::writeHostFile(m_device.store() / "src" / "short.bin", pattern(3000));
    TestDevice::writeHostFile(m_device.store() / "src" / "inner" / "notes.txt", "a\nb\r\n");

    m_questions.answer = ConflictAnswer::Resume;
    Transfers transfers(m_connection, m_progress, m_questions, {});
    const std::vector<WString> sources = {u"\\src"};
    ASSERT_TRUE(transfers.upload(sources, u"/up")) << text::toUtf8(transfers.errorText());
    // Folders are created with names relative to the current remote folder, not full paths.
    EXPECT_TRUE(sent("MKD src"));
    EXPECT_TRUE(sent("MKD inner"));
    EXPECT_EQ(m_questions.asked, std::vector{ConflictKind::PartialUpload});
    EXPECT_TRUE(sent("REST 1000"));
    EXPECT_TRUE(m_server->file("/up/src/short.bin") == pattern(3000));
    // ASCII uploads send CR LF line ends, which the server stores as its own.
    EXPECT_EQ(m_server->file("/up/src/inner/notes.txt"), "a\nb\n");
    // The total is the local sizes: 3000 for short.bin plus 5 for "a\nb\r\n".
    EXPECT_EQ(m_progress.totals.back(), 3005u);
}

TEST_F(TransfersTest, AMoveDeletesWhatWasDownloadedAndNothingSkipped) {
    ScriptedServer::Behaviour behaviour;
    behaviour.listing = "-rw-r--r-- 1 u g 3 Jan 1 2000 inner.bin\r\n";
    behaviour.files["/tree/inner.bin"] = "abc";
    behaviour.files["/kept.bin"] = "remote";
    behaviour.files["/moved.bin"] = "moved";
    start(behaviour);
    TestDevice::writeHostFile(target("kept.bin"), "local");
    m_questions.answer = ConflictAnswer::Skip;

    Transfers transfers(m_connection, m_progress, m_questions, {});
    const std::vector<RemoteItem> items = {file(u"/kept.bin", 6),
                                           file(u"/moved.bin", 5),
                                           {u"/tree", true, std::nullopt, std::nullopt}};
    // The third argument makes this a move. Remote files are deleted only after they are
    // downloaded, and the emptied folder is removed with RMD.
    ASSERT_TRUE(transfers.download(items, u"\\target", true))
        << text::toUtf8(transfers.errorText());
    EXPECT_EQ(TestDevice::readHostFile(target("moved.bin")), "moved");
    EXPECT_EQ(TestDevice::readHostFile(target("tree/inner.bin")), "abc");
    EXPECT_TRUE(sent("DELE /moved.bin"));
    EXPECT_TRUE(sent("DELE /tree/inner.bin"));
    EXPECT_TRUE(sent("RMD /tree"));
    EXPECT_FALSE(sent("DELE /kept.bin")) << "a skipped file is not moved";
    EXPECT_EQ(TestDevice::readHostFile(target("kept.bin")), "local");
}

TEST_F(TransfersTest, AMoveDeletesWhatWasUploadedAndKeepsSkippedFiles) {
    ScriptedServer::Behaviour behaviour;
    // The listed 6 bytes match the local "kept!!", and the Skip answer keeps the local file and
    // uploads nothing for it. Everything uploaded is deleted locally, including the emptied inner
    // folder and the single file given at the top level.
    behaviour.listing = "-rw-r--r-- 1 u g 6 Jan 1 2000 kept.bin\r\n";
    start(behaviour);
    const auto source = m_device.store() / "src";
    TestDevice::writeHostFile(source / "kept.bin", "kept!!");
    TestDevice::writeHostFile(source / "inner" / "moved.bin", "moved");
    TestDevice::writeHostFile(m_device.store() / "single.bin", "single");
    m_questions.answer = ConflictAnswer::Skip;

    Transfers transfers(m_connection, m_progress, m_questions, {});
    const std::vector<WString> sources = {u"\\src", u"\\single.bin"};
    ASSERT_TRUE(transfers.upload(sources, u"/up", true)) << text::toUtf8(transfers.errorText());
    EXPECT_TRUE(m_server->file("/up/src/inner/moved.bin") == std::string("moved"));
    EXPECT_TRUE(m_server->file("/up/single.bin") == std::string("single"));
    EXPECT_FALSE(std::filesystem::exists(source / "inner"));
    EXPECT_FALSE(std::filesystem::exists(m_device.store() / "single.bin"));
    EXPECT_EQ(TestDevice::readHostFile(source / "kept.bin"), "kept!!");
    EXPECT_FALSE(m_server->file("/up/src/kept.bin").has_value());
}

}  // namespace
}  // namespace zavro::ftp
