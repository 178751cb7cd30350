/*
 * A move-only owner of one IPv4 datagram descriptor, opened non-blocking. receiveFrom is the only
 * call that waits, and it waits through pollFor. sendTo never waits, and each datagram goes out
 * whole in one call. Failures are reported as in the TCP socket, through the shared helpers, which
 * also set the thread's last error.
 */
#include "platform/net/UdpSocket.h"

#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

#include "SocketSupport.h"

namespace zavro::net {

using namespace detail;

Result<UdpSocket> UdpSocket::open() {
    // SOCK_NONBLOCK means a recvfrom after a poll returns EAGAIN instead of blocking when the
    // datagram is already gone. It also means sendTo fails instead of waiting when the send buffer
    // is full.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return lastSocketFailure();
    return UdpSocket(fd);
}

UdpSocket::UdpSocket(UdpSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

UdpSocket::~UdpSocket() {
    close();
}

void UdpSocket::close() noexcept {
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

Result<void> UdpSocket::bind(const Ipv4Endpoint& local) {
    const sockaddr_in address = toSockaddr(local);
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return lastSocketFailure();
    return {};
}

Result<Ipv4Endpoint> UdpSocket::localEndpoint() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return lastSocketFailure();
    return fromSockaddr(address);
}

Result<void> UdpSocket::sendTo(const Ipv4Endpoint& peer, std::span<const std::byte> data) {
    const sockaddr_in address = toSockaddr(peer);
    for (;;) {
        // With no poll first, EAGAIN from a full buffer comes back as a failure.
        if (::sendto(m_fd, data.data(), data.size(), MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&address), sizeof address) >= 0)
            return {};
        if (errno != EINTR)
            return lastSocketFailure();
    }
}

Result<Datagram> UdpSocket::receiveFrom(std::span<std::byte> buffer, std::uint32_t timeoutMs) {
    if (m_fd < 0)
        return socketFailure(ENOTSOCK);
    for (;;) {
        // Each pass waits the full time-out again, so retries can stretch the total wait.
        const bool ready = ZTRY(pollFor(m_fd, POLLIN, timeoutMs));
        if (!ready)
            return timedOut();
        sockaddr_in address{};
        socklen_t length = sizeof address;
        // A datagram longer than the buffer is cut to fit, and got counts only the bytes stored.
        const ssize_t got = ::recvfrom(m_fd, buffer.data(), buffer.size(), 0,
                                       reinterpret_cast<sockaddr*>(&address), &length);
        if (got >= 0)
            return Datagram{static_cast<std::size_t>(got), fromSockaddr(address)};
        // Another reader took it, or an ICMP error of an earlier send: wait again.
        if (errno != EINTR && errno != EAGAIN && errno != ECONNREFUSED)
            return lastSocketFailure();
    }
}

}  // namespace zavro::net
