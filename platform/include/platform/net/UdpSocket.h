#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/Result.h"
#include "platform/net/Socket.h"

// An IPv4 UDP socket with RAII: datagrams to and from any endpoint, waits in milliseconds.
// Failures carry the platform's socket error numbers, as the TCP socket's do.
namespace zavro::net {

// One datagram received: its size and where it came from.
struct Datagram {
    std::size_t size = 0;
    Ipv4Endpoint from;
};

class UdpSocket {
public:
    [[nodiscard]] static Result<UdpSocket> open();

    UdpSocket() = default;
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    ~UdpSocket();

    [[nodiscard]] bool isOpen() const noexcept { return m_fd >= 0; }
    void close() noexcept;

    Result<void> bind(const Ipv4Endpoint& local);
    [[nodiscard]] Result<Ipv4Endpoint> localEndpoint() const;

    // Sends one datagram (a full send buffer fails with err::WsaEwouldblock, never waits).
    Result<void> sendTo(const Ipv4Endpoint& peer, std::span<const std::byte> data);
    // Waits up to the time-out for one datagram (err::WsaEtimedout when none came); a longer
    // datagram is cut to the buffer.
    [[nodiscard]] Result<Datagram> receiveFrom(std::span<std::byte> buffer,
                                               std::uint32_t timeoutMs);

private:
    explicit UdpSocket(int fd) noexcept : m_fd(fd) {}

    int m_fd = -1;
};

}  // namespace zavro::net
