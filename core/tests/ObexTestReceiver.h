#pragma once

// A receiver of object pushes on loopback that records every packet it is sent and answers from
// a script, and the replies it is scripted with.
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../src/ObexPackets.h"
#include "platform/net/Socket.h"

namespace zavro::core::obex::testsupport {

using Bytes = std::vector<std::byte>;
inline constexpr std::uint32_t kLoopback = 0x7F000001;
inline constexpr std::uint32_t kWait = 5000;

inline Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values)
        out.push_back(static_cast<std::byte>(v));
    return out;
}

inline Bytes connectReply(std::uint16_t maxPacket, std::uint8_t code = reply::Success) {
    return bytes({code, 0, 7, 0x10, 0, maxPacket >> 8, maxPacket & 0xFF});
}

inline Bytes plainReply(std::uint8_t code) {
    return bytes({code, 0, 3});
}

// Accepts one connection, reads packets by their length field and answers each with the next
// reply of the script; stops when the script runs out or the sender goes.
class ScriptedReceiver {
public:
    explicit ScriptedReceiver(std::vector<Bytes> script)
        : m_listener(net::Socket::openTcp().value()), m_script(std::move(script)) {
        EXPECT_TRUE(m_listener.bind({kLoopback, 0}).ok());
        EXPECT_TRUE(m_listener.listen(1).ok());
        m_thread = std::thread([this] { serve(); });
    }
    ~ScriptedReceiver() {
        if (m_thread.joinable())
            m_thread.join();
    }

    [[nodiscard]] net::Socket connect() {
        net::Socket client = net::Socket::openTcp().value();
        EXPECT_TRUE(client.connect(*m_listener.localEndpoint(), kWait).ok());
        return client;
    }
    // The packets received, once the sender closed.
    const std::vector<Bytes>& packets() {
        m_thread.join();
        return m_packets;
    }

private:
    bool readExactly(net::Socket& peer, std::span<std::byte> buffer) {
        for (std::size_t done = 0; done < buffer.size();) {
            const auto got = peer.receive(buffer.subspan(done), kWait);
            if (!got || *got == 0)
                return false;
            done += *got;
        }
        return true;
    }

    void serve() {
        auto peer = m_listener.accept(kWait);
        if (!peer)
            return;
        for (const Bytes& reply : m_script) {
            Bytes packet(3);
            if (!readExactly(*peer, packet))
                return;
            packet.resize((std::to_integer<std::size_t>(packet[1]) << 8) |
                          std::to_integer<std::size_t>(packet[2]));
            if (packet.size() < 3 || !readExactly(*peer, std::span(packet).subspan(3)))
                return;
            m_packets.push_back(packet);
            if (!peer->sendAll(reply, kWait))
                return;
        }
    }

    net::Socket m_listener;
    std::vector<Bytes> m_script;
    std::vector<Bytes> m_packets;
    std::thread m_thread;
};

}  // namespace zavro::core::obex::testsupport
