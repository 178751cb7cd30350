// zavro ftp against real servers on loopback ports: pyftpdlib and vsftpd.

#include <filesystem>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "FtpServers.h"
#include "testing/RunProgram.h"
#include "testing/TempDir.h"
#include "testing/TestDevice.h"

namespace zavro::ftp {
namespace {

namespace fsys = std::filesystem;
using testing::Pyftpdlib;
using testing::Server;
using testing::Vsftpd;
using zavro::testing::TestDevice;

// The fixed seed 7 makes the bytes the same on every run. Each byte is the low eight bits of one
// generator output.
std::string randomBytes(std::size_t size) {
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Names the real server a test runs against and says whether zavro uses active mode.
struct Setup {
    const char* server;
    bool active;
};

class RealServerTest : public ::testing::TestWithParam<Setup> {
protected:
    void SetUp() override {
        // Any name other than "pyftpdlib" starts vsftpd.
        if (std::string(GetParam().server) == "pyftpdlib")
            m_server = std::make_unique<Pyftpdlib>();
        else
            m_server = std::make_unique<Vsftpd>();
    }

    // Runs zavro with "ftp" as the first argument, and with "--active" appended when the parameter
    // asks for active mode. ZAVRO_DEVICE points it at a device folder inside this test's temporary
    // directory.
    zavro::testing::ProgramOutput zavro(std::vector<std::string> args) {
        args.insert(args.begin(), "ftp");
        if (GetParam().active)
            args.push_back("--active");
        return zavro::testing::runProgram(zavro::testing::builtProgram("zavro"), args,
                                          {{"ZAVRO_DEVICE", (m_local / "device").string()}});
    }
    fsys::path local(const std::string& name) const { return m_local / name; }

    // A fresh server is started in SetUp for each test and stopped with the fixture.
    std::unique_ptr<Server> m_server;
    zavro::testing::TempDir m_local;
};

TEST_P(RealServerTest, UploadsListsAndDownloadsFolderTreesByteForByte) {
    // 300000 random bytes reveal any byte changed by a text conversion. The 4097-byte file and the
    // empty file cover a size one past 4096 and a transfer of zero length.
    const std::string binary = randomBytes(300000);
    TestDevice::writeHostFile(local("tree/photo.jpg"), binary);
    TestDevice::writeHostFile(local("tree/inner/empty.bin"), "");
    TestDevice::writeHostFile(local("tree/inner/deeper/data.bin"), binary.substr(0, 4097));

    const auto put = zavro({"put", local("tree").string(), m_server->url("/")});
    ASSERT_EQ(put.exitCode, 0) << put.err;
    EXPECT_EQ(TestDevice::readHostFile(m_server->root() / "tree/photo.jpg"), binary);
    EXPECT_EQ(TestDevice::readHostFile(m_server->root() / "tree/inner/deeper/data.bin"),
              binary.substr(0, 4097));
    EXPECT_TRUE(fsys::exists(m_server->root() / "tree/inner/empty.bin"));

    const auto listed = zavro({"ls", m_server->url("/tree/")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("d\t"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("\tinner\n"), std::string::npos) << listed.out;
    // Say photo points at "-". The size "300000" runs from photo+2 to photo+8, where a TAB
    // follows. The date then takes 16 characters from photo+9 to photo+25, with the hyphen after
    // the year at photo+13. The TAB before the name sits at photo+25.
    const std::size_t photo = listed.out.find("-\t300000\t");
    ASSERT_NE(photo, std::string::npos) << listed.out;
    // "-", TAB, size, TAB, "YYYY-MM-DD HH:MM", TAB, name.
    EXPECT_EQ(listed.out.substr(photo + 9, 16).size(), 16u);
    EXPECT_EQ(listed.out.substr(photo + 13, 1), "-");
    EXPECT_EQ(listed.out.substr(photo + 25, 12), "\tphoto.jpg\n");

    fsys::create_directories(local("back"));
    const auto get = zavro({"get", m_server->url("/tree/"), local("back").string()});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(TestDevice::readHostFile(local("back/tree/photo.jpg")), binary);
    EXPECT_EQ(TestDevice::readHostFile(local("back/tree/inner/deeper/data.bin")),
              binary.substr(0, 4097));
    EXPECT_TRUE(fsys::exists(local("back/tree/inner/empty.bin")));
    // No file with the .ZFTP extension may remain after the downloads have finished.
    for (const auto& entry : fsys::recursive_directory_iterator(local("back")))
        EXPECT_NE(entry.path().extension(), ".ZFTP") << entry.path();
}

TEST_P(RealServerTest, ConvertsLineEndsInAsciiModeOnly) {
    TestDevice::writeHostFile(m_server->root() / "notes.txt", "one\ntwo\n");
    fsys::create_directories(local("in"));
    const struct {
        const char* type;
        const char* expected;
    } downloads[] = {
        {"auto", "one\r\ntwo\r\n"}, {"ascii", "one\r\ntwo\r\n"}, {"binary", "one\ntwo\n"}};
    // "auto" is expected to treat notes.txt as text, just as "ascii" does. Only "binary" keeps the
    // server's LF line ends.
    for (const auto& d : downloads) {
        const auto get =
            zavro({"get", m_server->url("/notes.txt"), local("in").string(), "--type", d.type});
        ASSERT_EQ(get.exitCode, 0) << get.err;
        EXPECT_EQ(TestDevice::readHostFile(local("in/notes.txt")), d.expected) << d.type;
    }

    // The upload runs without --type, and the server is expected to receive the CRLF ends as LF.
    TestDevice::writeHostFile(local("up.txt"), "a\r\nb\r\n");
    const auto put = zavro({"put", local("up.txt").string(), m_server->url("/")});
    ASSERT_EQ(put.exitCode, 0) << put.err;
    EXPECT_EQ(TestDevice::readHostFile(m_server->root() / "up.txt"), "a\nb\n");
}

TEST_P(RealServerTest, ResumesAPartialDownload) {
    const std::string content = randomBytes(100000);
    TestDevice::writeHostFile(m_server->root() / "big.bin", content);
    // A 30000-byte big.bin.ZFTP stands for an earlier, partial download. With --resume, zavro must
    // send "REST 30000". With --log, the commands are written to err, where the test looks for
    // them. The finished file replaces the partial one.
    TestDevice::writeHostFile(local("in/big.bin.ZFTP"), content.substr(0, 30000));
    const auto get =
        zavro({"get", m_server->url("/big.bin"), local("in").string(), "--resume", "--log"});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    EXPECT_NE(get.err.find("REST 30000"), std::string::npos) << get.err;
    EXPECT_EQ(TestDevice::readHostFile(local("in/big.bin")), content);
    EXPECT_FALSE(fsys::exists(local("in/big.bin.ZFTP")));
}

TEST_P(RealServerTest, ReportsFailuresWithTheServersText) {
    fsys::create_directories(local("in"));
    // A missing remote file must give exit code 1 with the server's 550 reply in err, and no local
    // file.
    const auto missing = zavro({"get", m_server->url("/missing.bin"), local("in").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("550"), std::string::npos) << missing.err;
    EXPECT_FALSE(fsys::exists(local("in/missing.bin")));

    // A local folder that does not exist also gives exit code 1.
    const auto noFolder = zavro({"get", m_server->url("/"), local("nowhere").string()});
    EXPECT_EQ(noFolder.exitCode, 1);
}

// Runs every test four times: each server in passive and in active mode. The name lambda gives
// names such as "vsftpdActive".
INSTANTIATE_TEST_SUITE_P(Servers, RealServerTest,
                         ::testing::Values(Setup{"pyftpdlib", false}, Setup{"pyftpdlib", true},
                                           Setup{"vsftpd", false}, Setup{"vsftpd", true}),
                         [](const auto& info) {
                             return std::string(info.param.server) +
                                    (info.param.active ? "Active" : "Passive");
                         });

TEST(RealServerLoginTest, LogsInWithTheUserAndPasswordOfTheUrl) {
    Pyftpdlib server;
    TestDevice::writeHostFile(server.root() / "a.txt", "a");
    zavro::testing::TempDir device;
    const auto run = [&](const std::string& user) {
        return zavro::testing::runProgram(zavro::testing::builtProgram("zavro"),
                                          {"ftp", "ls", server.url("/", user), "--log"},
                                          {{"ZAVRO_DEVICE", (device / "device").string()}});
    };
    // "p%40ss%3Aw" percent-decodes to "p@ss:w". The login must succeed, and the log must show the
    // USER line but never the decoded password.
    const auto good = run("tester:p%40ss%3Aw@");
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NE(good.out.find("\ta.txt\n"), std::string::npos);
    EXPECT_NE(good.err.find("USER tester"), std::string::npos);
    EXPECT_EQ(good.err.find("p@ss:w"), std::string::npos) << "the log hides the password";

    // A wrong password must give exit code 1 with the server's 530 reply.
    const auto bad = run("tester:wrong@");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("530"), std::string::npos) << bad.err;
}

TEST(FtpCommandLineTest, RefusesBadUrlsAndReportsUnreachableServers) {
    zavro::testing::TempDir device;
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "ftp");
        return zavro::testing::runProgram(zavro::testing::builtProgram("zavro"), args,
                                          {{"ZAVRO_DEVICE", (device / "device").string()}});
    };
    // Each of these URLs must give exit code 2, kept apart from the 1 used for failures at run
    // time. They are a wrong scheme, no host, port 0, a port above 65535, letters after the port,
    // and a bad percent escape.
    for (const char* url : {"http://127.0.0.1/", "ftp://", "ftp://127.0.0.1:0/",
                            "ftp://127.0.0.1:70000/", "ftp://127.0.0.1:21x/", "ftp://u:%zz@h/"}) {
        EXPECT_EQ(run({"ls", url}).exitCode, 2) << url;
    }
    // A missing URL, a get without a local folder, and an unknown --type are also usage errors
    // with code 2.
    EXPECT_EQ(run({"ls"}).exitCode, 2);
    EXPECT_EQ(run({"get", "ftp://127.0.0.1/a"}).exitCode, 2);
    EXPECT_EQ(run({"ls", "ftp://127.0.0.1/", "--type", "ebcdic"}).exitCode, 2);

    // freeLoopbackPort gives a port that has no listener, so the connection is refused. The run
    // must exit with 1 and print the refused-connection message in err.
    const auto refused =
        run({"ls", "ftp://127.0.0.1:" + std::to_string(zavro::testing::freeLoopbackPort()) + "/"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("В соединении отказано."), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace zavro::ftp
