#pragma once

#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/base/Result.h"
#include "platform/net/Socket.h"

// What the TCP and UDP sockets share: failures as the platform's socket numbers, addresses,
// waits.
namespace zavro::net::detail {

// The failure for an errno value, also made the thread's last error.
[[nodiscard]] Failure socketFailure(int errnoValue);
[[nodiscard]] Failure lastSocketFailure();
[[nodiscard]] Failure timedOut();

[[nodiscard]] sockaddr_in toSockaddr(const Ipv4Endpoint& endpoint);
[[nodiscard]] Ipv4Endpoint fromSockaddr(const sockaddr_in& address);

// Connects a socket of any family, giving up with err::WsaEtimedout after the time-out.
Result<void> connectWithin(int fd, const sockaddr* address, socklen_t length,
                           std::uint32_t timeoutMs);

// Polls one descriptor, restarting after signals; false when the time-out ran out.
[[nodiscard]] Result<bool> pollFor(int fd, short events, std::uint32_t timeoutMs);

}  // namespace zavro::net::detail
