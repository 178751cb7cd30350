/*
 * Shared helpers for the TCP and UDP sockets. Errno values are turned into the platform's socket
 * error codes, which also become the thread's last error. Endpoints are converted between host
 * order and sockaddr_in's network order. pollFor is the only wait used, and connectWithin builds a
 * connect with a time-out from it.
 */
#include "SocketSupport.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>

namespace zavro::net::detail {

Failure socketFailure(int errnoValue) {
    const ErrorCode code = socketErrorFromErrno(errnoValue);
    setLastError(code);
    return Failure{code};
}

Failure lastSocketFailure() {
    return socketFailure(errno);
}

Failure timedOut() {
    setLastError(err::WsaEtimedout);
    return Failure{err::WsaEtimedout};
}

sockaddr_in toSockaddr(const Ipv4Endpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

Ipv4Endpoint fromSockaddr(const sockaddr_in& address) {
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

namespace {

int toPollTimeout(std::uint32_t timeoutMs) {
    // kNoTimeout becomes -1, a wait with no end. Larger values are capped to poll's int, so
    // 0xFFFFFFFE waits 0x7FFFFFFF ms.
    return timeoutMs == kNoTimeout
               ? -1
               : static_cast<int>(std::min<std::uint32_t>(timeoutMs, 0x7FFFFFFF));
}

}  // namespace

Result<bool> pollFor(int fd, short events, std::uint32_t timeoutMs) {
    pollfd entry{fd, events, 0};
    // After a signal the full time-out starts again, so the total wait can be longer than
    // timeoutMs.
    for (;;) {
        const int ready = ::poll(&entry, 1, toPollTimeout(timeoutMs));
        if (ready > 0)
            return true;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return lastSocketFailure();
    }
}

Result<void> connectWithin(int fd, const sockaddr* address, socklen_t length,
                           std::uint32_t timeoutMs) {
    // Non-blocking for the connect only, so that the wait can end at the time-out.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const int result = ::connect(fd, address, length);
    int error = result == 0 ? 0 : errno;
    // A non-blocking connect reports EINPROGRESS. Writability then says only that the attempt
    // ended, and SO_ERROR says how.
    if (error == EINPROGRESS) {
        const auto ready = pollFor(fd, POLLOUT, timeoutMs);
        if (!ready || !*ready) {
            ::fcntl(fd, F_SETFL, flags);
            return ready ? timedOut() : Failure{ready.error()};
        }
        socklen_t size = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    }
    ::fcntl(fd, F_SETFL, flags);
    if (error != 0)
        return socketFailure(error);
    return {};
}

}  // namespace zavro::net::detail
