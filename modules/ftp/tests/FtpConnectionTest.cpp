#include <algorithm>

#include <gtest/gtest.h>

#include "ScriptedServer.h"
#include "ftp/FtpConnection.h"
#include "ftp/FtpError.h"
#include "platform/text/Utf.h"
#include "testing/TestDevice.h"

namespace zavro::ftp {
namespace {

using testing::ScriptedServer;

constexpr std::uint32_t kShort = 2000;

ConnectSettings settingsFor(const ScriptedServer& server, bool passive = true) {
    ConnectSettings settings;
    settings.host = "127.0.0.1";
    settings.port = server.port();
    settings.passive = passive;
    return settings;
}

void useShortTimeouts(FtpConnection& connection) {
    for (const TimeoutKind kind :
         {TimeoutKind::Connect, TimeoutKind::Send, TimeoutKind::Receive, TimeoutKind::Data})
        connection.setTimeout(kind, kShort);
    connection.setTimeout(TimeoutKind::ConnectRetries, 2);
}

bool sent(const ScriptedServer& server, const std::string& line) {
    const auto commands = server.commands();
    return std::find(commands.begin(), commands.end(), line) != commands.end();
}

std::string logOf(FtpConnection& connection) {
    return text::toUtf8(connection.log().text());
}

TEST(FtpConnectionTest, LogsInAnonymouslyAndLearnsTheServer) {
    ScriptedServer::Behaviour behaviour;
    behaviour.greeting = {"220-Welcome\r\n", "220-to the\r\n", "220 server\r\n"};
    ScriptedServer server(behaviour);
    FtpConnection connection;
    useShortTimeouts(connection);
    ASSERT_TRUE(connection.connect(settingsFor(server))) << text::toUtf8(connection.lastText());

    EXPECT_TRUE(sent(server, "USER anonymous"));
    EXPECT_TRUE(sent(server, "PASS " + text::toUtf8(kAnonymousPassword)));
    const std::string log = logOf(connection);
    EXPECT_NE(log.find("PASS " + std::string(kAnonymousPassword.size(), '*')), std::string::npos);
    EXPECT_EQ(log.find(text::toUtf8(kAnonymousPassword)), std::string::npos);
    EXPECT_NE(log.find("Login completed."), std::string::npos);
    EXPECT_EQ(connection.systemName(), "UNIX");
    EXPECT_EQ(connection.currentDirectory(), u"/");
    EXPECT_TRUE(connection.resumeSupported());

    // A second connect while logged in fails at once.
    EXPECT_FALSE(connection.connect(settingsFor(server)));
    connection.disconnect();
    EXPECT_TRUE(sent(server, "QUIT"));
    EXPECT_FALSE(connection.isLoggedIn());
}

TEST(FtpConnectionTest, HandlesTheLoginsServersGive) {
    struct Case {
        const char* name;
        ScriptedServer::Behaviour behaviour;
        bool loggedIn;
        bool passSent;
        int code;
        std::string system;
    };
    std::vector<Case> cases;
    {
        ScriptedServer::Behaviour b;
        b.userLogsIn = true;
        cases.push_back({"USER answered with 230", b, true, false, 0, "UNIX"});
    }
    {
        ScriptedServer::Behaviour b;
        b.greeting = {"220-one\r\n", "220 two\r\n331 send the password\r\n"};
        b.userAnsweredInGreeting = true;
        cases.push_back({"the next reply in the greeting's packet", b, true, true, 0, "UNIX"});
    }
    {
        ScriptedServer::Behaviour b;
        b.systReply = "500 unknown command\r\n";
        cases.push_back({"no SYST answer", b, true, true, 0, ""});
    }
    {
        ScriptedServer::Behaviour b;
        b.greeting = {"2x0 hello\r\n"};
        cases.push_back({"a letter in the code", b, false, false, ftperr::InvalidReply, ""});
    }
    {
        ScriptedServer::Behaviour b;
        b.greeting = {"421 too many users\r\n"};
        cases.push_back({"a refused greeting", b, false, false, 421, ""});
    }
    for (const Case& c : cases) {
        ScriptedServer server(c.behaviour);
        FtpConnection connection;
        useShortTimeouts(connection);
        ConnectSettings settings = settingsFor(server);
        settings.user = u"me";
        settings.password = u"secret";
        EXPECT_EQ(connection.connect(settings), c.loggedIn) << c.name;
        EXPECT_EQ(connection.isLoggedIn(), c.loggedIn) << c.name;
        EXPECT_EQ(sent(server, "PASS secret"), c.passSent) << c.name;
        EXPECT_EQ(connection.replyCode(), c.code) << c.name;
        EXPECT_EQ(connection.systemName(), c.system) << c.name;
    }
}

TEST(FtpConnectionTest, GivesUpAfterThreeAttemptsOnAServerThatNeverAccepts) {
    // A listener whose backlog is full drops further connection requests.
    net::Socket listener = net::Socket::openTcp().value();
    ASSERT_TRUE(listener.bind({0x7F000001, 0}).ok());
    ASSERT_TRUE(listener.listen(0).ok());
    const net::Ipv4Endpoint endpoint = *listener.localEndpoint();
    std::vector<net::Socket> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(net::Socket::openTcp().value());
        static_cast<void>(fillers.back().connect(endpoint, 200));
    }

    FtpConnection connection;
    connection.setTimeout(TimeoutKind::Connect, 300);
    connection.setTimeout(TimeoutKind::ConnectRetries, 2);
    ConnectSettings settings;
    settings.host = "127.0.0.1";
    settings.port = endpoint.port;
    EXPECT_FALSE(connection.connect(settings));
    EXPECT_EQ(connection.replyCode(), ftperr::SocketError);
    const std::string log = logOf(connection);
    int timeOuts = 0;
    for (std::size_t at = 0; (at = log.find("Time out.", at)) != std::string::npos; ++at)
        ++timeOuts;
    EXPECT_EQ(timeOuts, 3) << log;
}

TEST(FtpConnectionTest, FailsWithServerTimeoutWhenTheServerNeverSpeaks) {
    ScriptedServer::Behaviour behaviour;
    behaviour.silent = true;
    ScriptedServer server(behaviour);
    FtpConnection connection;
    useShortTimeouts(connection);
    connection.setTimeout(TimeoutKind::Receive, 200);
    EXPECT_FALSE(connection.connect(settingsFor(server)));
    EXPECT_EQ(connection.replyCode(), ftperr::ServerTimeout);
    EXPECT_EQ(text::toUtf8(connection.lastText()),
              "Истекло время ожидания Сервера (при проверке Сокета)");
}

TEST(FtpConnectionTest, SendsOnlyWhatChangesTheServerState) {
    ScriptedServer server({});
    FtpConnection connection;
    useShortTimeouts(connection);
    ASSERT_TRUE(connection.connect(settingsFor(server)));
    const std::size_t before = server.commands().size();
    EXPECT_TRUE(connection.changeDirectory(u"/"));
    EXPECT_TRUE(connection.setType(connection.currentType()));
    EXPECT_EQ(server.commands().size(), before) << "nothing is sent for the current state";

    EXPECT_TRUE(connection.changeDirectory(u"\\pub\\incoming\\"));
    EXPECT_TRUE(sent(server, "CWD /pub/incoming/"));
    EXPECT_EQ(connection.currentDirectory(), u"/pub/incoming");
    EXPECT_TRUE(connection.setType(TransferType::Ascii));
    EXPECT_TRUE(sent(server, "TYPE A"));

    EXPECT_TRUE(connection.removeDirectory(u"/pub/incoming"));
    EXPECT_TRUE(sent(server, "CDUP"));
    EXPECT_EQ(connection.currentDirectory(), u"/pub");
    EXPECT_TRUE(connection.rename(u"/pub", u"old", u"new"));
    EXPECT_TRUE(sent(server, "RNFR old"));
    EXPECT_TRUE(sent(server, "RNTO new"));

    const std::size_t beforeEmpty = server.commands().size();
    EXPECT_FALSE(connection.changeDirectory(u""));
    EXPECT_EQ(connection.replyCode(), ftperr::InvalidArgument);
    EXPECT_FALSE(connection.deleteFile(u""));
    EXPECT_EQ(connection.replyCode(), ftperr::InvalidArgument);
    EXPECT_EQ(server.commands().size(), beforeEmpty) << "an empty argument sends nothing";
    // A line end in an argument cannot start a second command.
    EXPECT_TRUE(connection.deleteFile(u"a\r\nDELE b"));
    EXPECT_TRUE(sent(server, "DELE a??DELE b"));

    connection.disconnect();
    EXPECT_FALSE(connection.deleteFile(u"x"));
    EXPECT_EQ(connection.replyCode(), ftperr::NotConnected);
}

TEST(FtpConnectionTest, ReadsTheCurrentFolderFromPwdReplies) {
    const struct {
        const char* system;
        const char* reply;
        std::u16string path;
    } cases[] = {
        {"215 UNIX\r\n", "257 \"home\" is current\r\n", u"/home"},
        {"215 UNIX\r\n", "257 \"/\" is current\r\n", u"/"},
        {"215 UNIX\r\n", "257 \"/a \"\"quoted\"\" name/\"\r\n", u"/a \"quoted\" name"},
        {"215 UNIX\r\n", "257 \"/unterminated\r\n", u""},
        {"215 pSOSytem\r\n", "550 /flash is current\r\n", u"/flash"},
    };
    for (const auto& c : cases) {
        ScriptedServer::Behaviour behaviour;
        behaviour.systReply = c.system;
        behaviour.pwdReply = c.reply;
        ScriptedServer server(behaviour);
        FtpConnection connection;
        useShortTimeouts(connection);
        ASSERT_TRUE(connection.connect(settingsFor(server)));
        EXPECT_EQ(connection.currentDirectory(), c.path) << c.reply;
    }
}

TEST(FtpConnectionTest, ListsInEachModeAndFormat) {
    const struct {
        const char* name;
        const char* system;
        const char* listing;
        const char* listReply;
        bool passive;
        std::vector<std::u16string> names;
    } cases[] = {
        {"Unix, passive",
         "215 UNIX\r\n",
         "total 2\r\n-rw-r--r-- 1 u g 5 Jan 1 2000 a.txt\r\ndrwxr-xr-x 2 u g 0 Jan 1 2000 sub\r\n",
         "150 here\r\n",
         true,
         {u"a.txt", u"sub"}},
        {"Unix, active",
         "215 UNIX\r\n",
         "-rw-r--r-- 1 u g 5 Jan 1 2000 a.txt\r\n",
         "125 here\r\n",
         false,
         {u"a.txt"}},
        {"Windows_NT with Unix lines",
         "215 Windows_NT\r\n",
         "01-01-00 12:05AM <DIR> .\r\n01-01-00 12:05AM <DIR> ..\r\n"
         "01-01-00 12:05AM <DIR> dir\r\n-rw-r--r-- 1 u g 5 Jan 1 2000 unix.txt\r\n"
         "12-31-99 11:59PM 1024 a.txt\r\n",
         "150 here\r\n",
         true,
         {u"dir", u"unix.txt", u"a.txt"}},
        {"pSOSytem",
         "215 pSOSytem\r\n",
         "-rw-rw-rw- 1 0 7 f.bin\r\n",
         "150 here\r\n",
         true,
         {u"f.bin"}},
        {"pSOSytem empty folder", "215 pSOSytem\r\n", "", "550 empty\r\n", true, {}},
        {"no SYST",
         "502 no\r\n",
         "-rw-r--r-- 1 u g 5 Jan 1 2000 a.txt\r\n",
         "150 here\r\n",
         true,
         {}},
    };
    for (const auto& c : cases) {
        ScriptedServer::Behaviour behaviour;
        behaviour.systReply = c.system;
        behaviour.listing = c.listing;
        behaviour.listReply = c.listReply;
        ScriptedServer server(behaviour);
        FtpConnection connection;
        useShortTimeouts(connection);
        ASSERT_TRUE(connection.connect(settingsFor(server, c.passive))) << c.name;
        FtpEntryList entries;
        ASSERT_TRUE(connection.list(u"/pub/", entries))
            << c.name << ": " << text::toUtf8(connection.lastText());
        std::vector<std::u16string> names;
        for (const FtpEntry& entry : entries)
            names.push_back(entry.name);
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_TRUE(sent(server, "CWD /pub")) << c.name;
    }
}

TEST(FtpConnectionTest, TakesOnlyThePortFromAPassiveReply) {
    ScriptedServer::Behaviour behaviour;
    behaviour.pasvAddress = "10,1,2,3";
    behaviour.listing = "-rw-r--r-- 1 u g 5 Jan 1 2000 a.txt\r\n";
    ScriptedServer server(behaviour);
    FtpConnection connection;
    useShortTimeouts(connection);
    ASSERT_TRUE(connection.connect(settingsFor(server)));
    FtpEntryList entries;
    EXPECT_TRUE(connection.list(u"", entries)) << text::toUtf8(connection.lastText());
    EXPECT_EQ(entries.size(), 1u);
}

TEST(FtpConnectionTest, RefusesAnActiveDataConnectionFromAnotherAddress) {
    ScriptedServer::Behaviour behaviour;
    behaviour.activeFrom = 0x7F000002;
    behaviour.listing = "-rw-r--r-- 1 u g 5 Jan 1 2000 a.txt\r\n";
    ScriptedServer server(behaviour);
    FtpConnection connection;
    useShortTimeouts(connection);
    ASSERT_TRUE(connection.connect(settingsFor(server, false)));
    FtpEntryList entries;
    EXPECT_FALSE(connection.list(u"", entries));
    EXPECT_EQ(connection.replyCode(), ftperr::SocketError);
    EXPECT_TRUE(entries.empty());
}

TEST(FtpConnectionTest, BoundsTheWaitForAnActiveDataConnection) {
    ScriptedServer::Behaviour behaviour;
    behaviour.dataNeverConnects = true;
    ScriptedServer server(behaviour);
    FtpConnection connection;
    useShortTimeouts(connection);
    ASSERT_TRUE(connection.connect(settingsFor(server, false)));
    connection.setTimeout(TimeoutKind::Data, 200);
    FtpEntryList entries;
    EXPECT_FALSE(connection.list(u"", entries));
    EXPECT_EQ(connection.replyCode(), ftperr::SocketError);
    EXPECT_EQ(text::toUtf8(connection.lastText()), "Превышено время ожидания операции.");
}

}  // namespace
}  // namespace zavro::ftp
