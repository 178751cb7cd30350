/*
 * Exercises the TCP Socket over loopback: connecting, accepting, sending and receiving, closing,
 * timeouts, name resolution, and the socket error codes reported on failure. Each listener binds
 * port 0, so the system picks a free port that the test reads back from localEndpoint.
 */
#include <array>
#include <thread>

#include <gtest/gtest.h>

#include "platform/net/Socket.h"

namespace zavro::net {
namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

// Uses EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
Socket listeningSocket() {
    Socket listener = Socket::openTcp().value();
    EXPECT_TRUE(listener.bind({kLoopback, 0}).ok());
    EXPECT_TRUE(listener.listen(1).ok());
    return listener;
}

TEST(SocketTest, CarriesBytesBothWaysAndSeesTheClose) {
    Socket listener = listeningSocket();
    const Ipv4Endpoint endpoint = *listener.localEndpoint();
    EXPECT_EQ(endpoint.address, kLoopback);
    EXPECT_NE(endpoint.port, 0);

    Socket client = Socket::openTcp().value();
    ASSERT_TRUE(client.connect(endpoint, 2000).ok());
    Socket server = listener.accept(2000).value();
    // The accepted socket's peer port must be the client's local port.
    EXPECT_EQ(server.peerEndpoint()->port, client.localEndpoint()->port);

    ASSERT_TRUE(client.sendAll(std::string_view("hello"), 2000).ok());
    std::array<char, 16> buffer{};
    std::size_t got = 0;
    // A TCP receive may return fewer bytes than were sent, so the loop gathers until all five
    // bytes have arrived.
    while (got < 5)
        got += *server.receive(std::span(buffer).subspan(got), 2000);
    EXPECT_EQ(std::string_view(buffer.data(), got), "hello");

    client.close();
    // After the client closes, receive returns zero bytes instead of an error.
    EXPECT_EQ(*server.receive(std::span(buffer), 2000), 0u);
}

TEST(SocketTest, ReportsFailuresWithSocketErrorNumbers) {
    // A port that nobody listens on: bind one, note it, close it.
    Ipv4Endpoint closed;
    {
        Socket probe = listeningSocket();
        // The probe closes at the end of this block, so the noted port is free and refuses
        // connections.
        closed = *probe.localEndpoint();
    }
    Socket client = Socket::openTcp().value();
    const auto refused = client.connect(closed, 2000);
    EXPECT_EQ(refused.error(), err::WsaEconnrefused);
    // The failure is also recorded where lastError can read it.
    EXPECT_EQ(lastError(), err::WsaEconnrefused);

    Socket listener = listeningSocket();
    EXPECT_EQ(listener.accept(50).error(), err::WsaEtimedout);

    Socket quiet = Socket::openTcp().value();
    ASSERT_TRUE(quiet.connect(*listener.localEndpoint(), 2000).ok());
    std::array<char, 4> buffer{};
    EXPECT_EQ(quiet.receive(std::span(buffer), 50).error(), err::WsaEtimedout);
    // Having nothing to read within the wait is a plain false, not an error.
    EXPECT_EQ(*quiet.waitReadable(10), false);

    Socket unopened;
    EXPECT_EQ(unopened.receive(std::span(buffer), 10).error(), err::WsaEnotsock);
}

TEST(SocketTest, ResolvesDottedAddressesAndNames) {
    EXPECT_EQ(*resolveHost("127.0.0.1"), kLoopback);
    EXPECT_EQ(*resolveHost("localhost"), kLoopback);
    EXPECT_EQ(resolveHost("no-such-host.invalid").error(), err::WsaHostNotFound);
    // addressText gives only the dotted address; the port is left out.
    EXPECT_EQ((Ipv4Endpoint{0x7F000002, 21}.addressText()), "127.0.0.2");
}

}  // namespace
}  // namespace zavro::net
