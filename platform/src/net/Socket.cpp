/*
 * A move-only owner of one IPv4 TCP descriptor, with -1 meaning closed. Every wait for accept,
 * send and receive is done by pollFor before a single system call, so the time-out covers only the
 * wait and the call itself does not block. Each failure goes through socketFailure,
 * lastSocketFailure or timedOut, which also record the thread's last error. connect hands the wait
 * to connectWithin and then turns on TCP_NODELAY.
 */
#include "platform/net/Socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

#include "SocketSupport.h"

namespace zavro::net {

using namespace detail;

std::string Ipv4Endpoint::addressText() const {
    char text[INET_ADDRSTRLEN] = {};
    const in_addr raw{htonl(address)};
    ::inet_ntop(AF_INET, &raw, text, sizeof text);
    return text;
}

Result<std::uint32_t> resolveHost(std::string_view host) {
    const std::string name(host);
    in_addr raw{};
    if (::inet_pton(AF_INET, name.c_str(), &raw) == 1)
        return ntohl(raw.s_addr);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Every lookup failure, whatever getaddrinfo's code, becomes WsaHostNotFound and is also made
    // the last error.
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        setLastError(err::WsaHostNotFound);
        return Failure{err::WsaHostNotFound};
    }
    // Only the first address found is used, and it is copied out before freeaddrinfo releases the
    // list.
    const std::uint32_t address =
        ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return address;
}

Result<Socket> Socket::openTcp() {
    // SOCK_CLOEXEC keeps the descriptor from passing to programs this process starts.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return lastSocketFailure();
    return Socket(fd);
}

// The moved-from socket holds -1, so its destructor closes nothing.
Socket::Socket(Socket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
    // Without this check, assigning a socket to itself would close its own descriptor.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

Socket::~Socket() {
    close();
}

void Socket::close() noexcept {
    // The field is set to -1 before the close, so a second close or the destructor does nothing.
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

Result<void> Socket::connect(const Ipv4Endpoint& peer, std::uint32_t timeoutMs) {
    if (!isOpen())
        return socketFailure(ENOTSOCK);
    const sockaddr_in address = toSockaddr(peer);
    ZTRY(connectWithin(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address,
                       timeoutMs));
    // A failure to set TCP_NODELAY is ignored: the connection stands either way.
    const int noDelay = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    return {};
}

// The returned socket owns fd and closes it.
Socket Socket::adopt(int fd) noexcept {
    return Socket(fd);
}

Result<void> Socket::bind(const Ipv4Endpoint& local) {
    const sockaddr_in address = toSockaddr(local);
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return lastSocketFailure();
    return {};
}

Result<void> Socket::listen(int backlog) {
    if (::listen(m_fd, backlog) != 0)
        return lastSocketFailure();
    return {};
}

Result<Socket> Socket::accept(std::uint32_t timeoutMs) {
    // Waiting for readability first lets the time-out apply, since accept4 itself would block.
    const bool ready = ZTRY(pollFor(m_fd, POLLIN, timeoutMs));
    if (!ready)
        return timedOut();
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return lastSocketFailure();
    return Socket(fd);
}

Result<void> Socket::setLinger(int seconds) {
    // Lingering is always switched on: a close then waits up to seconds for unsent data, and 0
    // resets the connection at once.
    const linger value{1, seconds};
    if (::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &value, sizeof value) != 0)
        return lastSocketFailure();
    return {};
}

Result<Ipv4Endpoint> Socket::localEndpoint() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return lastSocketFailure();
    return fromSockaddr(address);
}

Result<Ipv4Endpoint> Socket::peerEndpoint() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return lastSocketFailure();
    return fromSockaddr(address);
}

// The call may send fewer bytes than given. MSG_NOSIGNAL turns a peer's closed connection into an
// error instead of SIGPIPE.
Result<std::size_t> Socket::sendSome(std::span<const std::byte> data, std::uint32_t timeoutMs) {
    if (!isOpen())
        return socketFailure(ENOTSOCK);
    const bool ready = ZTRY(pollFor(m_fd, POLLOUT, timeoutMs));
    if (!ready)
        return timedOut();
    for (;;) {
        const ssize_t sent = ::send(m_fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent >= 0)
            return static_cast<std::size_t>(sent);
        if (errno != EINTR)
            return lastSocketFailure();
    }
}

Result<void> Socket::sendAll(std::span<const std::byte> data, std::uint32_t timeoutMs) {
    while (!data.empty()) {
        // Each piece gets a fresh time-out, so three short sends may take up to three times
        // timeoutMs.
        const std::size_t sent = ZTRY(sendSome(data, timeoutMs));
        data = data.subspan(sent);
    }
    return {};
}

Result<void> Socket::sendAll(std::string_view data, std::uint32_t timeoutMs) {
    return sendAll(std::as_bytes(std::span(data.data(), data.size())), timeoutMs);
}

Result<std::size_t> Socket::receive(std::span<std::byte> buffer, std::uint32_t timeoutMs) {
    if (!isOpen())
        return socketFailure(ENOTSOCK);
    const bool ready = ZTRY(pollFor(m_fd, POLLIN, timeoutMs));
    if (!ready)
        return timedOut();
    for (;;) {
        const ssize_t received = ::recv(m_fd, buffer.data(), buffer.size(), 0);
        // A result of 0 means the peer ended its sending side.
        if (received >= 0)
            return static_cast<std::size_t>(received);
        if (errno != EINTR)
            return lastSocketFailure();
    }
}

Result<std::size_t> Socket::receive(std::span<char> buffer, std::uint32_t timeoutMs) {
    return receive(std::as_writable_bytes(buffer), timeoutMs);
}

Result<bool> Socket::waitReadable(std::uint32_t timeoutMs) const {
    return pollFor(m_fd, POLLIN, timeoutMs);
}

Result<void> Socket::shutdownSend() {
    if (::shutdown(m_fd, SHUT_WR) != 0)
        return lastSocketFailure();
    return {};
}

}  // namespace zavro::net
