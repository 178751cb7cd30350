/*
 * Runs a scripted FTP server for tests on its own thread, listening on a port the system picks.
 * run accepts one control connection at a time, resets the state of the session, and hands it to
 * serve. serve reads commands ended by CRLF, records each one, and answers from the Behaviour
 * settings. Data transfers use the endpoint of the last PORT command if there is one, and
 * otherwise the listener opened by PASV, through openData. The recorded commands and the files map
 * are shared with the test thread under m_mutex. Setting m_stop ends the loops, because every wait
 * inside them uses a short timeout.
 */
#include "ScriptedServer.h"

#include <chrono>

namespace zavro::ftp::testing {

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;
constexpr std::uint32_t kWait = 5000;

// Absolute arguments are used as they are. Otherwise the argument is joined to cwd: "/pub" with
// "a.txt" gives "/pub/a.txt", while "/" with "a.txt" gives "/a.txt" without a doubled slash.
std::string pathOf(const std::string& cwd, const std::string& argument) {
    if (argument.starts_with('/'))
        return argument;
    return cwd == "/" ? "/" + argument : cwd + "/" + argument;
}

// Puts a CR before each LF, as an ASCII-mode transfer sends text over the network.
std::string toNetworkLines(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

// Removes every CR, not only those before an LF.
std::string fromNetworkLines(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (c != '\r')
            result += c;
    }
    return result;
}

}  // namespace

// Binding to port 0 lets the system pick a free port, which is read back so that tests can
// connect. The thread starts last, once the listener is ready.
ScriptedServer::ScriptedServer(Behaviour behaviour) : m_behaviour(std::move(behaviour)) {
    m_listener = net::Socket::openTcp().value();
    static_cast<void>(m_listener.bind({kLoopback, 0}));
    static_cast<void>(m_listener.listen(4));
    m_port = m_listener.localEndpoint()->port;
    m_thread = std::thread([this] { run(); });
}

// The thread notices m_stop within one 50-unit accept or receive timeout and then returns, so join
// does not hang.
ScriptedServer::~ScriptedServer() {
    m_stop = true;
    m_thread.join();
}

std::vector<std::string> ScriptedServer::commands() const {
    const std::scoped_lock lock(m_mutex);
    return m_commands;
}

std::optional<std::string> ScriptedServer::file(const std::string& path) const {
    const std::scoped_lock lock(m_mutex);
    const auto found = m_behaviour.files.find(path);
    if (found == m_behaviour.files.end())
        return std::nullopt;
    return found->second;
}

void ScriptedServer::run() {
    // accept waits only 50 units at a time, so m_stop is checked between connections.
    while (!m_stop) {
        auto control = m_listener.accept(50);
        if (!control)
            continue;
        // m_sessions counts control connections. The working folder, the ASCII type and the REST
        // offset start fresh in each session.
        ++m_sessions;
        m_cwd = "/";
        m_ascii = true;
        m_rest = 0;
        serve(*control);
        // Closes any passive listener the session left open before the next connection.
        m_passive.close();
    }
}

bool ScriptedServer::reply(net::Socket& control, std::string_view text) {
    return control.sendAll(text, kWait).ok();
}

std::optional<net::Socket> ScriptedServer::openData() {
    // Active mode: bind to m_behaviour.activeFrom with a system-chosen port, then connect to the
    // endpoint given by PORT. The endpoint is cleared after a successful connect, so the next
    // transfer needs a new PORT.
    if (m_active) {
        auto socket = net::Socket::openTcp().value();
        static_cast<void>(socket.bind({m_behaviour.activeFrom, 0}));
        if (!socket.connect(*m_active, kWait))
            return std::nullopt;
        m_active.reset();
        return socket;
    }
    // Passive mode: the PASV listener serves one data connection and is closed afterwards, whether
    // or not the accept succeeded.
    auto accepted = m_passive.accept(kWait);
    m_passive.close();
    if (!accepted)
        return std::nullopt;
    return std::move(accepted).value();
}

void ScriptedServer::serve(net::Socket& control) {
    // A silent server accepts the connection but never greets or answers until it is stopped.
    if (m_behaviour.silent) {
        while (!m_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return;
    }
    // Greeting packets are sent 30 ms apart, so the client receives them as separate pieces.
    for (const std::string& packet : m_behaviour.greeting) {
        reply(control, packet);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    std::string buffer;
    while (!m_stop) {
        // Only CRLF ends a command; a lone LF stays in the buffer.
        std::size_t end = buffer.find("\r\n");
        if (end == std::string::npos) {
            char chunk[512];
            const auto received = control.receive(std::span(chunk), 50);
            if (!received) {
                // A timeout only means no data yet. Any other error, or a receive of 0 bytes, ends
                // the session.
                if (received.error() == err::WsaEtimedout)
                    continue;
                return;
            }
            if (*received == 0)
                return;
            buffer.append(chunk, *received);
            continue;
        }
        const std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        {
            const std::scoped_lock lock(m_mutex);
            // Each command is recorded before it is answered, so commands() also shows those that
            // got no reply.
            m_commands.push_back(line);
        }
        const std::size_t space = line.find(' ');
        const std::string verb = line.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);

        // Holds back the answer to USER until the flag it refers to becomes true, m_stop is set,
        // or 1000 rounds of 10 ms have passed.
        if (verb == "USER" && m_behaviour.userAnswerWaitsFor) {
            for (int waited = 0; waited < 1000 && !*m_behaviour.userAnswerWaitsFor && !m_stop;
                 ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (verb == "USER") {
            // When the greeting has already answered USER, nothing is sent. Otherwise userLogsIn
            // chooses between 230, which logs in without a password, and 331, which asks for PASS.
            if (!m_behaviour.userAnsweredInGreeting)
                reply(control, m_behaviour.userLogsIn ? "230 welcome\r\n" : "331 password\r\n");
        } else if (verb == "PASS") {
            reply(control, "230 logged in\r\n");
        } else if (verb == "SYST") {
            reply(control, m_behaviour.systReply);
        } else if (verb == "PWD") {
            reply(control, m_behaviour.pwdReply.empty() ? "257 \"" + m_cwd + "\" is current\r\n"
                                                        : m_behaviour.pwdReply);
        } else if (verb == "CWD") {
            m_cwd = pathOf(m_cwd, argument);
            // Drops a trailing slash except on the root, so "/pub/" becomes "/pub".
            if (m_cwd.size() > 1 && m_cwd.ends_with('/'))
                m_cwd.pop_back();
            reply(control, "250 ok\r\n");
        } else if (verb == "CDUP") {
            // Cuts the path at its last slash, but keeps at least "/": "/pub/a" gives "/pub", and
            // "/pub", with its slash at index 0, gives "/".
            m_cwd = m_cwd.substr(0, std::max<std::size_t>(m_cwd.rfind('/'), 1));
            reply(control, "250 ok\r\n");
        } else if (verb == "TYPE") {
            if (m_behaviour.refuseImageType && argument == "I") {
                reply(control, "504 not in this mode\r\n");
                continue;
            }
            // Any type other than "A" counts as binary.
            m_ascii = argument == "A";
            reply(control, "200 type set\r\n");
        } else if (verb == "REST") {
            if (m_behaviour.refuseRest) {
                reply(control, "502 no resuming here\r\n");
            } else {
                // The offset applies to the next RETR or STOR only; both reset it to 0.
                m_rest = std::stoull(argument);
                reply(control, "350 restarting\r\n");
            }
        } else if (verb == "PASV") {
            m_passive = net::Socket::openTcp().value();
            static_cast<void>(m_passive.bind({kLoopback, 0}));
            static_cast<void>(m_passive.listen(1));
            const std::uint16_t port = m_passive.localEndpoint()->port;
            // The port is sent as its high and low byte after pasvAddress: port 50000 becomes
            // 195,80, since 195*256+80 = 50000.
            reply(control, "227 passive (" + m_behaviour.pasvAddress + "," +
                               std::to_string(port >> 8) + "," + std::to_string(port & 0xFF) +
                               ")\r\n");
        } else if (verb == "PORT") {
            unsigned h1, h2, h3, h4, p1, p2;
            std::sscanf(argument.c_str(), "%u,%u,%u,%u,%u,%u", &h1, &h2, &h3, &h4, &p1, &p2);
            // The four host numbers are packed with the first one in the highest byte. The port is
            // p1*256+p2, so 195,80 gives 50000.
            m_active = net::Ipv4Endpoint{(h1 << 24) | (h2 << 16) | (h3 << 8) | h4,
                                         static_cast<std::uint16_t>(p1 * 256 + p2)};
            reply(control, "200 port ok\r\n");
        } else if (verb == "LIST") {
            reply(control, m_behaviour.listReply);
            // Only a preliminary 1xx reply is followed by a data transfer. Any other listReply is
            // the whole answer. dataNeverConnects sends the 1xx reply but never opens a data
            // connection.
            if (!m_behaviour.listReply.starts_with("1") || m_behaviour.dataNeverConnects)
                continue;
            auto data = openData();
            if (!data) {
                reply(control, "425 no data connection\r\n");
                continue;
            }
            static_cast<void>(data->sendAll(m_behaviour.listing, kWait));
            data->close();
            reply(control, "226 listed\r\n");
        } else if (verb == "RETR") {
            const auto content = file(pathOf(m_cwd, argument));
            if (!content) {
                reply(control, "550 no such file\r\n");
                continue;
            }
            reply(control, "150 sending\r\n");
            auto data = openData();
            if (!data) {
                reply(control, "425 no data connection\r\n");
                continue;
            }
            // The REST offset is clamped to the file size and applied before any CRLF conversion,
            // so it counts stored bytes.
            std::string bytes = content->substr(std::min<std::size_t>(m_rest, content->size()));
            m_rest = 0;
            if (m_ascii)
                bytes = toNetworkLines(bytes);
            // Only the first RETR that reaches this point on this server drops. It sends dropAfter
            // bytes and closes both connections, so a later session can resume. m_dropped is not
            // reset between sessions.
            if (m_behaviour.dropAfter > 0 && !m_dropped) {
                m_dropped = true;
                static_cast<void>(data->sendAll(bytes.substr(0, m_behaviour.dropAfter), kWait));
                data->close();
                control.close();
                return;
            }
            static_cast<void>(data->sendAll(bytes, kWait));
            data->close();
            reply(control, m_behaviour.retrieveEnd);
        } else if (verb == "STOR") {
            reply(control, "150 receiving\r\n");
            auto data = openData();
            if (!data) {
                reply(control, "425 no data connection\r\n");
                continue;
            }
            std::string bytes;
            char chunk[4096];
            for (;;) {
                const auto received = data->receive(std::span(chunk), kWait);
                // Data is read until the client closes, or until a receive fails or times out.
                if (!received || *received == 0)
                    break;
                bytes.append(chunk, *received);
            }
            if (m_ascii)
                bytes = fromNetworkLines(bytes);
            {
                const std::scoped_lock lock(m_mutex);
                std::string& stored = m_behaviour.files[pathOf(m_cwd, argument)];
                // Keeps the first m_rest bytes of the stored file and appends the new data. If a
                // 10-byte file gets REST 4 and then "xy", the result is its first 4 bytes followed
                // by "xy". A path not yet in the map starts out empty.
                stored = stored.substr(0, std::min<std::size_t>(m_rest, stored.size())) + bytes;
            }
            m_rest = 0;
            reply(control, "226 stored\r\n");
        } else if (verb == "MKD") {
            reply(control, "257 \"" + pathOf(m_cwd, argument) + "\" created\r\n");
        } else if (verb == "DELE" || verb == "RMD" || verb == "RNTO") {
            // These commands are acknowledged without changing the stored files.
            reply(control, "250 ok\r\n");
        } else if (verb == "RNFR") {
            reply(control, "350 ready\r\n");
        } else if (verb == "ABOR") {
            reply(control, "226 nothing to abort\r\n");
        } else if (verb == "QUIT") {
            reply(control, "221 bye\r\n");
            // Returning ends this session, and run goes back to waiting for the next connection.
            return;
        } else {
            reply(control, "502 not implemented\r\n");
        }
    }
}

}  // namespace zavro::ftp::testing
