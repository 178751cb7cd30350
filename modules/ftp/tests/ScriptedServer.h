#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Socket.h"

namespace zavro::ftp::testing {

// A small FTP server on a loopback port for what real servers rarely do: odd replies, odd
// listings, dropped data connections, data connections from the wrong address.
class ScriptedServer {
public:
    struct Behaviour {
        // The greeting, one packet per element, sent with pauses between them.
        std::vector<std::string> greeting = {"220 scripted server\r\n"};
        // When set, the answer to USER waits until it turns true (or 10 s pass), so a test sees
        // what the client shows while it logs in, however busy the machine is.
        const std::atomic<bool>* userAnswerWaitsFor = nullptr;
        // The greeting already carries the answer to USER.
        bool userAnsweredInGreeting = false;
        bool userLogsIn = false;  // USER is answered with 230
        std::string systReply = "215 UNIX Type: L8\r\n";
        std::string pwdReply;  // empty: 257 with the current folder
        bool refuseRest = false;
        bool refuseImageType = false;  // TYPE I is answered with 504
        std::string listing;           // what LIST sends
        std::string listReply = "150 listing\r\n";
        // Taken from the PASV reply by a sound client: only the port is used.
        std::string pasvAddress = "127,0,0,1";
        // The first RETR sends this many bytes and then drops both connections.
        std::size_t dropAfter = 0;
        // The final reply of RETR.
        std::string retrieveEnd = "226 done\r\n";
        // Active-mode data connections come from this address (host order).
        std::uint32_t activeFrom = 0x7F000001;
        bool dataNeverConnects = false;  // LIST is announced, its data never sent
        bool silent = false;             // accepts and never says a word
        std::map<std::string, std::string> files;
    };

    explicit ScriptedServer(Behaviour behaviour);
    ~ScriptedServer();

    [[nodiscard]] std::uint16_t port() const noexcept { return m_port; }
    // Every command line received, without line ends.
    [[nodiscard]] std::vector<std::string> commands() const;
    [[nodiscard]] int sessions() const noexcept { return m_sessions; }
    [[nodiscard]] std::optional<std::string> file(const std::string& path) const;

private:
    void run();
    void serve(net::Socket& control);
    bool reply(net::Socket& control, std::string_view text);
    std::optional<net::Socket> openData();

    Behaviour m_behaviour;
    net::Socket m_listener;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_sessions{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_commands;

    // Per session.
    std::string m_cwd = "/";
    bool m_ascii = true;
    std::uint64_t m_rest = 0;
    net::Socket m_passive;
    std::optional<net::Ipv4Endpoint> m_active;
    bool m_dropped = false;

    std::thread m_thread;
};

}  // namespace zavro::ftp::testing
