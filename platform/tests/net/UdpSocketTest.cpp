#include <array>

#include <gtest/gtest.h>

#include "platform/net/NetworkInterfaces.h"
#include "platform/net/UdpSocket.h"

namespace zavro::net {
namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

std::span<const std::byte> asBytes(std::string_view text) {
    return std::as_bytes(std::span(text));
}

TEST(UdpSocketTest, DatagramsCarryTheirSenderAndTimeOut) {
    UdpSocket receiver = UdpSocket::open().value();
    ASSERT_TRUE(receiver.bind({kLoopback, 0}).ok());
    UdpSocket sender = UdpSocket::open().value();
    ASSERT_TRUE(sender.bind({kLoopback, 0}).ok());

    ASSERT_TRUE(sender.sendTo(*receiver.localEndpoint(), asBytes("ping")).ok());
    std::array<std::byte, 2> small{};
    const Datagram cut = receiver.receiveFrom(small, 2000).value();
    EXPECT_EQ(cut.size, 2u);  // the rest of a longer datagram is gone
    EXPECT_EQ(cut.from, *sender.localEndpoint());

    std::array<std::byte, 16> buffer{};
    EXPECT_EQ(receiver.receiveFrom(buffer, 50).error(), err::WsaEtimedout);
    // Sends to a loopback port nobody listens on are not answered, and do not break the socket.
    ASSERT_TRUE(sender.sendTo({0x7F000002, 9}, asBytes("lost")).ok());
    ASSERT_TRUE(sender.sendTo(*receiver.localEndpoint(), asBytes("again")).ok());
    EXPECT_EQ(receiver.receiveFrom(buffer, 2000)->size, 5u);
}

TEST(UdpSocketTest, InterfacesLeaveOutLoopback) {
    for (const NetworkInterface& adapter : networkInterfaces()) {
        EXPECT_NE(adapter.name, "lo");
        EXPECT_NE(adapter.address >> 24, 127u) << adapter.name;
    }
}

}  // namespace
}  // namespace zavro::net
