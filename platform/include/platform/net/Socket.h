#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

// Berkeley sockets of the device: IPv4 TCP streams with time-outs in milliseconds. Failures
// carry the platform's socket error numbers (err::WsaE...) and also become the thread's last
// error, as the platform's socket calls leave them.
namespace zavro::net {

// A time-out that never runs out.
inline constexpr std::uint32_t kNoTimeout = 0xFFFFFFFF;

struct Ipv4Endpoint {
    std::uint32_t address = 0;  // host byte order: 127.0.0.1 is 0x7F000001
    std::uint16_t port = 0;

    [[nodiscard]] std::string addressText() const;
    friend bool operator==(const Ipv4Endpoint&, const Ipv4Endpoint&) = default;
};

// A dotted address as it stands, else the first IPv4 address of the name.
[[nodiscard]] Result<std::uint32_t> resolveHost(std::string_view host);

class Socket {
public:
    // A new TCP socket.
    [[nodiscard]] static Result<Socket> openTcp();

    // Takes over a connected stream socket of another kind (a radio channel, one end of a
    // local pair); its sends and receives work as a TCP socket's.
    [[nodiscard]] static Socket adopt(int fd) noexcept;

    Socket() = default;
    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    ~Socket();

    [[nodiscard]] bool isOpen() const noexcept { return m_fd >= 0; }
    void close() noexcept;

    // Connects, giving up with err::WsaEtimedout after the time-out.
    Result<void> connect(const Ipv4Endpoint& peer, std::uint32_t timeoutMs);
    Result<void> bind(const Ipv4Endpoint& local);
    Result<void> listen(int backlog);
    // Waits up to the time-out for one connection (err::WsaEtimedout when none came).
    [[nodiscard]] Result<Socket> accept(std::uint32_t timeoutMs);
    // Linger on close for the given seconds.
    Result<void> setLinger(int seconds);

    [[nodiscard]] Result<Ipv4Endpoint> localEndpoint() const;
    [[nodiscard]] Result<Ipv4Endpoint> peerEndpoint() const;

    // Sends as much as one call takes, after waiting for writability up to the time-out.
    [[nodiscard]] Result<std::size_t> sendSome(std::span<const std::byte> data,
                                               std::uint32_t timeoutMs);
    // Sends all of data; each piece waits up to the time-out.
    Result<void> sendAll(std::span<const std::byte> data, std::uint32_t timeoutMs);
    Result<void> sendAll(std::string_view data, std::uint32_t timeoutMs);
    // Receives what has arrived, after waiting for readability up to the time-out; 0 when the
    // peer closed.
    [[nodiscard]] Result<std::size_t> receive(std::span<std::byte> buffer, std::uint32_t timeoutMs);
    [[nodiscard]] Result<std::size_t> receive(std::span<char> buffer, std::uint32_t timeoutMs);

    // Waits until the socket can be read (true) or the time-out ran out (false).
    [[nodiscard]] Result<bool> waitReadable(std::uint32_t timeoutMs) const;

    // Shuts the sending half, telling the peer that no more data comes.
    Result<void> shutdownSend();

private:
    explicit Socket(int fd) noexcept : m_fd(fd) {}

    int m_fd = -1;
};

}  // namespace zavro::net
