/*
 * Drives FtpConnection against a ScriptedServer on the loopback address and checks both its
 * results and the exact commands the server received. Each test sets up a Behaviour, starts the
 * server, connects with short timeouts and compares transcriptOf(server) with a transcript built
 * by loginAs or anonymousLogin. Those helpers prepend the USER/PASS exchange and kAfterLogin to
 * the commands a test expects, so a test only spells out what follows the login. The cases cover
 * login replies, retries and timeouts, commands left out when they would change nothing on the
 * server, PWD parsing, listing formats, and passive and active data connections.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptedServer.h"
#include "ftp/FtpConnection.h"
#include "ftp/FtpError.h"
#include "platform/text/Utf.h"
#include "testing/TestDevice.h"

namespace zavro::ftp {
namespace {

using testing::ScriptedServer;

// The value useShortTimeouts gives every ordinary timeout, kept small so that a stalled exchange
// ends a test quickly instead of hanging it.
constexpr std::uint32_t kShort = 2000;

// User and password are left at their defaults, which the first test shows log in as anonymous
// with kAnonymousPassword.
ConnectSettings settingsFor(const ScriptedServer& server, bool passive = true) {
    ConnectSettings settings;
    settings.host = "127.0.0.1";
    settings.port = server.port();
    settings.passive = passive;
    return settings;
}

// Two retries mean three attempts in all, as GivesUpAfterThreeAttemptsOnAServerThatNeverAccepts
// counts.
void useShortTimeouts(FtpConnection& connection) {
    for (const TimeoutKind kind :
         {TimeoutKind::Connect, TimeoutKind::Send, TimeoutKind::Receive, TimeoutKind::Data})
        connection.setTimeout(kind, kShort);
    connection.setTimeout(TimeoutKind::ConnectRetries, 2);
}

using Transcript = std::vector<std::string>;

// The commands the server received, in order. A PORT keeps its address; the port it announces
// is a free one and changes from run to run.
Transcript transcriptOf(const ScriptedServer& server) {
    Transcript commands = server.commands();
    for (std::string& command : commands) {
        // A PORT argument is h1,h2,h3,h4,p1,p2. The loop finds the fourth comma, so "PORT
        // 127,0,0,1,4,210" is cut after "1" and becomes "PORT 127,0,0,1,port". With fewer than
        // four commas, at ends as npos and the command stays as received.
        if (command.starts_with("PORT ")) {
            std::size_t at = 0;
            for (int comma = 0; comma < 4 && at != std::string::npos; ++comma)
                at = command.find(',', at + 1);
            if (at != std::string::npos)
                command.replace(at, std::string::npos, ",port");
        }
    }
    return commands;
}

// What a login sends after USER (and PASS): the system, the folder and the resume probe.
const Transcript kAfterLogin = {"SYST", "PWD", "TYPE I", "REST 1", "REST 0"};

// PASS is expected only when a password is given; a server that logs in on USER alone gets none.
// The test's own commands come after kAfterLogin.
Transcript loginAs(const std::string& user, std::optional<std::string> password,
                   const Transcript& then = {}) {
    Transcript commands = {"USER " + user};
    if (password)
        commands.push_back("PASS " + *password);
    commands.insert(commands.end(), kAfterLogin.begin(), kAfterLogin.end());
    commands.insert(commands.end(), then.begin(), then.end());
    return commands;
}

Transcript anonymousLogin(const Transcript& then = {}) {
    // The password is converted to UTF-8 because transcripts hold the bytes the server received.
    return loginAs("anonymous", text::toUtf8(kAnonymousPassword), then);
}

// The log is converted to UTF-8 so that the tests can search it with std::string::find.
std::string logOf(FtpConnection& connection) {
    return text::toUtf8(connection.log().text());
}

TEST(FtpConnectionTest, LogsInAnonymouslyAndLearnsTheServer) {
    ScriptedServer::Behaviour behaviour;
    // Only the line with a space after 220 ends a multi-line greeting, so the login must read all
    // three lines before it sends USER.
    behaviour.greeting = {"220-Welcome\r\n", "220-to the\r\n", "220 server\r\n"};
    ScriptedServer server(behaviour);
    FtpConnection connection;
    useShortTimeouts(connection);
    const auto connected = connection.connect(settingsFor(server));
    ASSERT_TRUE(connected) << text::toUtf8(connected.failure().text);

    const std::string log = logOf(connection);
    // The password is logged as one star per character, and its clear text appears nowhere in the
    // log.
    EXPECT_NE(log.find("PASS " + std::string(kAnonymousPassword.size(), '*')), std::string::npos);
    EXPECT_EQ(log.find(text::toUtf8(kAnonymousPassword)), std::string::npos);
    EXPECT_NE(log.find("Login completed."), std::string::npos);
    // These come from the SYST, PWD and REST replies listed in kAfterLogin.
    EXPECT_EQ(connection.systemName(), "UNIX");
    EXPECT_EQ(connection.currentDirectory(), u"/");
    EXPECT_TRUE(connection.resumeSupported());

    // A second connect while logged in fails at once, sending nothing.
    EXPECT_FALSE(connection.connect(settingsFor(server)));
    connection.disconnect();
    // The refused second connect adds nothing to the transcript, and disconnect adds only QUIT.
    EXPECT_EQ(transcriptOf(server), anonymousLogin({"QUIT"}));
    EXPECT_FALSE(connection.isLoggedIn());
}

TEST(FtpConnectionTest, HandlesTheLoginsServersGive) {
    struct Case {
        const char* name;
        ScriptedServer::Behaviour behaviour;
        bool loggedIn;
        Transcript commands;
        // 0 means the connect should succeed; otherwise it is the failure code expected.
        int code;
        std::string system;
    };
    std::vector<Case> cases;
    {
        ScriptedServer::Behaviour b;
        // USER alone logs in, so the transcript has no PASS.
        b.userLogsIn = true;
        cases.push_back(
            {"USER answered with 230", b, true, loginAs("me", std::nullopt), 0, "UNIX"});
    }
    {
        ScriptedServer::Behaviour b;
        // The 331 answer to USER comes in the same packet as the greeting's last line. The login
        // must keep it as USER's reply and go on to PASS.
        b.greeting = {"220-one\r\n", "220 two\r\n331 send the password\r\n"};
        b.userAnsweredInGreeting = true;
        cases.push_back({"the next reply in the greeting's packet", b, true,
                         loginAs("me", "secret"), 0, "UNIX"});
    }
    {
        ScriptedServer::Behaviour b;
        // A refused SYST does not fail the login; systemName is then empty.
        b.systReply = "500 unknown command\r\n";
        cases.push_back({"no SYST answer", b, true, loginAs("me", "secret"), 0, ""});
    }
    {
        ScriptedServer::Behaviour b;
        // A non-digit in the reply code fails with InvalidReply before any command is sent.
        b.greeting = {"2x0 hello\r\n"};
        cases.push_back({"a letter in the code", b, false, {}, ftperr::InvalidReply, ""});
    }
    {
        ScriptedServer::Behaviour b;
        // A refused greeting fails with the server's own code, and no USER is sent.
        b.greeting = {"421 too many users\r\n"};
        cases.push_back({"a refused greeting", b, false, {}, 421, ""});
    }
    for (const Case& c : cases) {
        ScriptedServer server(c.behaviour);
        FtpConnection connection;
        useShortTimeouts(connection);
        ConnectSettings settings = settingsFor(server);
        settings.user = u"me";
        settings.password = u"secret";
        const auto connected = connection.connect(settings);
        EXPECT_EQ(connected.ok(), c.loggedIn) << c.name;
        EXPECT_EQ(connection.isLoggedIn(), c.loggedIn) << c.name;
        EXPECT_EQ(transcriptOf(server), c.commands) << c.name;
        EXPECT_EQ(connected ? 0 : connected.failure().code, c.code) << c.name;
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
        // The connect results are ignored; the fillers only have to take up the listener's queue.
        static_cast<void>(fillers.back().connect(endpoint, 200));
    }

    FtpConnection connection;
    // Each attempt waits 300, and two retries make three attempts, each logging "Time out.".
    connection.setTimeout(TimeoutKind::Connect, 300);
    connection.setTimeout(TimeoutKind::ConnectRetries, 2);
    ConnectSettings settings;
    settings.host = "127.0.0.1";
    settings.port = endpoint.port;
    const auto connected = connection.connect(settings);
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.failure().code, ftperr::SocketError);
    const std::string log = logOf(connection);
    int timeOuts = 0;
    // Searching again from one past each hit counts every occurrence once.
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
    // This overrides the Receive value set just above, so the wait for the greeting that never
    // comes is short.
    connection.setTimeout(TimeoutKind::Receive, 200);
    const auto connected = connection.connect(settingsFor(server));
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.failure().code, ftperr::ServerTimeout);
    EXPECT_EQ(text::toUtf8(connected.failure().text),
              "Истекло время ожидания Сервера (при проверке Сокета)");
    // Nothing is sent because USER waits for a greeting.
    EXPECT_EQ(transcriptOf(server), Transcript{});
}

TEST(FtpConnectionTest, SendsOnlyWhatChangesTheServerState) {
    ScriptedServer server({});
    FtpConnection connection;
    useShortTimeouts(connection);
    ASSERT_TRUE(connection.connect(settingsFor(server)));
    // Nothing is sent for the current folder and type.
    EXPECT_TRUE(connection.changeDirectory(u"/"));
    EXPECT_TRUE(connection.setType(connection.currentType()));

    // Backslashes become slashes. The CWD keeps the trailing slash as given, while
    // currentDirectory, read back through PWD, has none.
    EXPECT_TRUE(connection.changeDirectory(u"\\pub\\incoming\\"));
    EXPECT_EQ(connection.currentDirectory(), u"/pub/incoming");
    // TYPE A is sent because ASCII differs from the image type asked for at login.
    EXPECT_TRUE(connection.setType(TransferType::Ascii));

    // The current folder is left before it is removed.
    EXPECT_TRUE(connection.removeDirectory(u"/pub/incoming"));
    // The transcript shows CDUP and PWD sent before RMD, so currentDirectory is already the parent
    // when the folder goes.
    EXPECT_EQ(connection.currentDirectory(), u"/pub");
    // No CWD precedes RNFR because /pub is already current after the CDUP.
    EXPECT_TRUE(connection.rename(u"/pub", u"old", u"new"));

    // An empty argument sends nothing.
    for (const auto& result : {connection.changeDirectory(u""), connection.deleteFile(u"")}) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.failure().code, ftperr::InvalidArgument);
    }
    // A line end in an argument cannot start a second command.
    EXPECT_TRUE(connection.deleteFile(u"a\r\nDELE b"));

    connection.disconnect();
    const auto deleted = connection.deleteFile(u"x");
    ASSERT_FALSE(deleted);
    // After disconnect, commands fail locally and nothing follows the QUIT.
    EXPECT_EQ(deleted.failure().code, ftperr::NotConnected);
    EXPECT_EQ(transcriptOf(server), anonymousLogin({"CWD /pub/incoming/", "PWD", "TYPE A", "CDUP",
                                                    "PWD", "RMD /pub/incoming", "RNFR old",
                                                    "RNTO new", "DELE a??DELE b", "QUIT"}));
}

TEST(FtpConnectionTest, AsksForATypeAgainAfterTheServerRefusedIt) {
    ScriptedServer::Behaviour behaviour;
    behaviour.refuseImageType = true;
    ScriptedServer server(behaviour);
    FtpConnection connection;
    useShortTimeouts(connection);
    // Logging in does not need image mode.
    ASSERT_TRUE(connection.connect(settingsFor(server)));
    // The server is still in ASCII mode: a transfer that took image mode for granted would
    // change the bytes of a binary file.
    const auto image = connection.setType(TransferType::Image);
    ASSERT_FALSE(image);
    EXPECT_EQ(image.failure().code, 504);
    // The failure text is the server's reply line as received, line end included.
    EXPECT_EQ(text::toUtf8(image.failure().text), "504 not in this mode\r\n");
    EXPECT_TRUE(connection.setType(TransferType::Ascii));
    EXPECT_EQ(transcriptOf(server), anonymousLogin({"TYPE I", "TYPE A"}));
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
        // Listing first switches to ASCII, then changes folder and reads it back with PWD, and
        // only then opens the data connection.
        Transcript commands;
    } cases[] = {
        {"Unix, passive",
         "215 UNIX\r\n",
         "total 2\r\n-rw-r--r-- 1 u g 5 Jan 1 2000 a.txt\r\ndrwxr-xr-x 2 u g 0 Jan 1 2000 sub\r\n",
         "150 here\r\n",
         true,
         {u"a.txt", u"sub"},
         {"TYPE A", "CWD /pub", "PWD", "PASV", "LIST"}},
        {"Unix, active",
         "215 UNIX\r\n",
         "-rw-r--r-- 1 u g 5 Jan 1 2000 a.txt\r\n",
         "125 here\r\n",
         false,
         {u"a.txt"},
         {"TYPE A", "CWD /pub", "PWD", "PORT 127,0,0,1,port", "LIST"}},
        {"Windows_NT with Unix lines",
         "215 Windows_NT\r\n",
         "01-01-00 12:05AM <DIR> .\r\n01-01-00 12:05AM <DIR> ..\r\n"
         "01-01-00 12:05AM <DIR> dir\r\n-rw-r--r-- 1 u g 5 Jan 1 2000 unix.txt\r\n"
         "12-31-99 11:59PM 1024 a.txt\r\n",
         "150 here\r\n",
         true,
         {u"dir", u"unix.txt", u"a.txt"},
         {"TYPE A", "CWD /pub", "PWD", "PASV", "LIST"}},
        {"pSOSytem",
         "215 pSOSytem\r\n",
         "-rw-rw-rw- 1 0 7 f.bin\r\n",
         "150 here\r\n",
         true,
         {u"f.bin"},
         {"TYPE A", "CWD /pub", "PWD", "PASV", "LIST"}},
        {"pSOSytem empty folder",
         "215 pSOSytem\r\n",
         "",
         "550 empty\r\n",
         true,
         {},
         {"TYPE A", "CWD /pub", "PWD", "PASV", "LIST"}},
        {"no SYST",
         "502 no\r\n",
         "-rw-r--r-- 1 u g 5 Jan 1 2000 a.txt\r\n",
         "150 here\r\n",
         true,
         {},
         {"TYPE A", "CWD /pub", "PWD", "PASV", "LIST"}},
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
        // The trailing slash does not reach currentDirectory; each transcript shows CWD /pub
        // followed by PWD.
        const auto entries = connection.list(u"/pub/");
        ASSERT_TRUE(entries) << c.name << ": " << text::toUtf8(entries.failure().text);
        std::vector<std::u16string> names;
        for (const FtpEntry& entry : *entries)
            names.push_back(entry.name);
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_EQ(transcriptOf(server), anonymousLogin(c.commands)) << c.name;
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
    // An empty folder lists the current one and sends no CWD.
    const auto entries = connection.list(u"");
    ASSERT_TRUE(entries) << text::toUtf8(entries.failure().text);
    EXPECT_EQ(entries->size(), 1u);
    EXPECT_EQ(transcriptOf(server), anonymousLogin({"TYPE A", "PASV", "LIST"}));
}

TEST(FtpConnectionTest, RefusesAnActiveDataConnectionFromAnotherAddress) {
    ScriptedServer::Behaviour behaviour;
    // The server opens the active data connection from an address other than the one the control
    // connection uses.
    behaviour.activeFrom = 0x7F000002;
    behaviour.listing = "-rw-r--r-- 1 u g 5 Jan 1 2000 a.txt\r\n";
    ScriptedServer server(behaviour);
    FtpConnection connection;
    useShortTimeouts(connection);
    ASSERT_TRUE(connection.connect(settingsFor(server, false)));
    const auto entries = connection.list(u"");
    ASSERT_FALSE(entries);
    EXPECT_EQ(entries.failure().code, ftperr::SocketError);
    EXPECT_EQ(transcriptOf(server), anonymousLogin({"TYPE A", "PORT 127,0,0,1,port", "LIST"}));
}

TEST(FtpConnectionTest, BoundsTheWaitForAnActiveDataConnection) {
    ScriptedServer::Behaviour behaviour;
    behaviour.dataNeverConnects = true;
    ScriptedServer server(behaviour);
    FtpConnection connection;
    useShortTimeouts(connection);
    ASSERT_TRUE(connection.connect(settingsFor(server, false)));
    // Set after connect, so only the wait for the data connection is shortened.
    connection.setTimeout(TimeoutKind::Data, 200);
    const auto entries = connection.list(u"");
    ASSERT_FALSE(entries);
    EXPECT_EQ(entries.failure().code, ftperr::SocketError);
    EXPECT_EQ(text::toUtf8(entries.failure().text), "Превышено время ожидания операции.");
    EXPECT_EQ(transcriptOf(server), anonymousLogin({"TYPE A", "PORT 127,0,0,1,port", "LIST"}));
}

}  // namespace
}  // namespace zavro::ftp
