#pragma once

// A NetBIOS name service of the tests' own: answers made to order, and a responder that sends
// one to every query it receives on a loopback address.
#include <array>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../src/NetBiosStatus.h"
#include "platform/net/UdpSocket.h"

namespace zavro::core::netscan::testsupport {

using ::zavro::net::UdpSocket;
using Bytes = std::vector<std::byte>;

constexpr std::uint32_t kLoopbackBase = 0x7F000000;  // 127.0.0.0
constexpr std::uint16_t kTransaction = 0x4D2A;

struct Name {
    std::string text;
    std::uint8_t suffix;
    bool group;
};

// A node-status answer naming the given names, with the transaction of the query it answers.
inline Bytes answer(std::uint16_t transaction, const std::vector<Name>& names) {
    Bytes out(57, std::byte{0});
    out[0] = static_cast<std::byte>(transaction >> 8);
    out[1] = static_cast<std::byte>(transaction & 0xFF);
    out[2] = std::byte{0x84};
    out[56] = static_cast<std::byte>(names.size());
    for (const Name& name : names) {
        std::string padded = name.text;
        padded.resize(15, ' ');
        for (char c : padded)
            out.push_back(static_cast<std::byte>(c));
        out.push_back(static_cast<std::byte>(name.suffix));
        out.push_back(static_cast<std::byte>(name.group ? 0x84 : 0x04));
        out.push_back(std::byte{0});
    }
    out.resize(out.size() + 46, std::byte{0});  // the statistics that follow the names
    return out;
}

inline Bytes workstation(std::uint16_t transaction, const std::string& name) {
    return answer(transaction, {{name, 0x00, false}, {"WORKGROUP", 0x00, true},
                                {name, 0x20, false}, {"WORKGROUP", 0x1E, true}});
}

// Answers every query it receives with a fixed datagram, from its own endpoint or another.
class Responder {
public:
    Responder(std::uint32_t address, std::uint16_t port, Bytes reply,
              std::optional<net::Ipv4Endpoint> answerFrom = std::nullopt)
        : m_socket(UdpSocket::open().value()), m_reply(std::move(reply)) {
        EXPECT_TRUE(m_socket.bind({address, port}).ok());
        if (answerFrom) {
            m_answerSocket = UdpSocket::open().value();
            EXPECT_TRUE(m_answerSocket.bind(*answerFrom).ok());
        }
        m_thread = std::jthread([this](std::stop_token stop) { serve(stop); });
    }
    [[nodiscard]] std::uint16_t port() const { return m_socket.localEndpoint()->port; }

private:
    void serve(const std::stop_token& stop) {
        std::array<std::byte, 512> buffer{};
        while (!stop.stop_requested()) {
            const auto query = m_socket.receiveFrom(buffer, 20);
            if (!query || query->size != kQuerySize)
                continue;
            UdpSocket& from = m_answerSocket.isOpen() ? m_answerSocket : m_socket;
            static_cast<void>(from.sendTo(query->from, m_reply));
        }
    }

    UdpSocket m_socket;
    UdpSocket m_answerSocket;
    Bytes m_reply;
    std::jthread m_thread;
};

}  // namespace zavro::core::netscan::testsupport
