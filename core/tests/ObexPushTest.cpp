// The object-push engine against a receiver of the test's own on loopback, which records every
// packet it is sent and answers from a script.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../src/ObexPackets.h"
#include "../src/ObexPush.h"
#include "ObexTestReceiver.h"
#include "platform/fs/DevicePath.h"
#include "platform/net/Socket.h"
#include "testing/TestDevice.h"

namespace zavro::core::obex {
namespace {

using testsupport::Bytes;
using testsupport::bytes;
using testsupport::connectReply;
using testsupport::kLoopback;
using testsupport::kWait;
using testsupport::plainReply;
using testsupport::ScriptedReceiver;

// Each byte is i * 7 + 3 taken mod 256. Since 7 is odd, the pattern repeats only every 256 bytes,
// so a body that is sent twice, dropped or out of order fails the comparison with the received
// bytes.
Bytes pattern(std::size_t size) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::byte>(i * 7 + 3);
    return data;
}

// Data served from memory, at most `cutAt` bytes of it.
ReadData reader(const Bytes& data, std::size_t cutAt = SIZE_MAX) {
    // The read position is held in a shared_ptr. Copies of the returned callable, should the
    // engine make any, then advance one position instead of each starting again at 0.
    auto position = std::make_shared<std::size_t>(0);
    // `data` is captured by reference and must outlive the callable. In push it does, because it
    // is the caller's buffer for the whole call.
    return [&data, position, cutAt](std::span<std::byte> buffer) -> Result<std::size_t> {
        // Serving stops at `cutAt` even when `data` holds more, so a test can make the source
        // shorter than the size it announces. Once the end is reached, every read returns 0.
        const std::size_t end = std::min(data.size(), cutAt);
        const std::size_t take = std::min(buffer.size(), end - *position);
        std::memcpy(buffer.data(), data.data() + *position, take);
        *position += take;
        return take;
    };
}

// The push runs with an empty progress callback. Closing the socket afterwards lets the receiver's
// thread see the sender go, so that packets() can join it.
Result<void, PushFailure> push(ScriptedReceiver& receiver, WStringView name, const Bytes& data,
                               std::uint64_t size, std::size_t cutAt = SIZE_MAX) {
    net::Socket socket = receiver.connect();
    SocketStream stream(socket, kWait);
    auto result = pushObject(stream, name, size, reader(data, cutAt), {});
    socket.close();
    return result;
}

// One push to check: the object's size, the maximum packet size the receiver announces in its
// Connect reply, and the expected data length of each body.
struct BodyCase {
    std::size_t size;
    std::uint16_t receiverMax;
    std::vector<std::size_t> bodies;  // data bytes of each body packet, the last one final
};

TEST(ObexPushTest, SendsBodiesSizedFromTheReceiversMaximumEndingWithOneFinalBody) {
    // The cases show a body carrying the smaller of 1024 and the receiver's maximum less 6 data
    // bytes. At 0x0400 that is 1024 - 6 = 1018, so 2048 bytes go as 1018 + 1018 + 12. At 0x0100 it
    // is 250, so 600 goes as 250 + 250 + 100. An empty object still sends one empty final body.
    const BodyCase cases[] = {
        {1024, 0x2000, {1024}},
        {1025, 0x2000, {1024, 1}},
        {0, 0x2000, {0}},
        {2048, 0x0400, {1018, 1018, 12}},
        {600, 0x0100, {250, 250, 100}},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size << " bytes, receiver max " << c.receiverMax);
        // The script answers Connect and the name packet. It then answers each body with Continue,
        // except the last, which gets Success.
        std::vector<Bytes> script{connectReply(c.receiverMax), plainReply(reply::Continue)};
        for (std::size_t i = 0; i < c.bodies.size(); ++i)
            script.push_back(plainReply(i + 1 == c.bodies.size() ? reply::Success : reply::Continue));
        ScriptedReceiver receiver(script);
        const Bytes data = pattern(c.size);
        ASSERT_TRUE(push(receiver, u"a.bin", data, c.size).ok());

        const std::vector<Bytes>& packets = receiver.packets();
        ASSERT_EQ(packets.size(), 2 + c.bodies.size());
        // The Connect packet is the same whatever the receiver's maximum: 7 bytes long, announcing
        // 0x0400 as the sender's own maximum.
        EXPECT_EQ(packets[0], bytes({0x80, 0, 7, 0x10, 0, 0x04, 0x00}));
        // For "a.bin", the Name header is 3 bytes of head, 2 × 5 bytes of big-endian UTF-16 and a
        // 2-byte terminator, 15 in all. The packet adds its own 3-byte head, for 18.
        EXPECT_EQ(packets[1], bytes({0x02, 0, 18, 0x01, 0, 15, 0, 'a', 0, '.', 0, 'b', 0, 'i', 0,
                                     'n', 0, 0}));
        Bytes received;
        for (std::size_t i = 0; i < c.bodies.size(); ++i) {
            const Bytes& body = packets[2 + i];
            const bool last = i + 1 == c.bodies.size();
            const std::size_t d = c.bodies[i];
            // A body packet is the 3-byte packet head, the 3-byte body-header head and the data.
            // Its header length field therefore reads data + 3.
            ASSERT_EQ(body.size(), d + 6);
            // Only the last packet carries the final opcode (0x82 against 0x02) and the
            // end-of-body header (0x49 against 0x48).
            EXPECT_EQ(body[0], static_cast<std::byte>(last ? 0x82 : 0x02));
            EXPECT_EQ(body[3], static_cast<std::byte>(last ? 0x49 : 0x48));
            EXPECT_EQ((std::to_integer<std::size_t>(body[4]) << 8) | std::to_integer<std::size_t>(body[5]),
                      d + 3);
            received.insert(received.end(), body.begin() + 6, body.end());
        }
        // Joined in order, the bodies must give back the pattern exactly.
        EXPECT_EQ(received, data);
    }
}

TEST(ObexPushTest, ReadsRepliesByTheirLengthField) {
    // A Connect reply with one more header (a connection id) must not be taken for the next
    // reply.
    Bytes connect = bytes({0xA0, 0, 12, 0x10, 0, 0x20, 0x00, 0xCB, 0, 0, 0, 1});
    ScriptedReceiver receiver(
        {connect, plainReply(reply::Continue), plainReply(reply::Continue), plainReply(reply::Success)});
    const Bytes data = pattern(1025);
    // With a maximum of 0x2000, 1025 bytes go as 1024 + 1, making four packets: Connect, name and
    // two bodies. A sender reading a fixed 7 bytes per Connect reply would take the 5 leftover
    // bytes as the start of the next reply.
    ASSERT_TRUE(push(receiver, u"x", data, data.size()).ok());
    EXPECT_EQ(receiver.packets().size(), 4u);
}

TEST(ObexPushTest, PushesAFileUnderItsNameAsBigEndianUtf16) {
    const zavro::testing::TestDevice device;
    // The device path uses backslashes, and only its last part is sent as the name.
    const WString path = u"\\My Documents\\Отчёт ✓.txt";
    std::filesystem::create_directories(device.store() / "My Documents");
    // The host file is created under the UTF-8 form of the same name that the device path gives in
    // UTF-16.
    std::ofstream(device.store() / "My Documents" / u8"Отчёт ✓.txt", std::ios::binary) << "hello";
    ScriptedReceiver receiver(
        {connectReply(0x2000), plainReply(reply::Continue), plainReply(reply::Success)});
    net::Socket socket = receiver.connect();
    SocketStream stream(socket, kWait);
    std::vector<std::uint64_t> progress;
    // The callback records each count it is handed and returns true so the transfer goes on.
    ASSERT_TRUE(pushFile(stream, path, [&](std::uint64_t sent) {
                    progress.push_back(sent);
                    return true;
                }).ok());
    socket.close();
    const std::vector<Bytes>& packets = receiver.packets();
    ASSERT_EQ(packets.size(), 3u);
    const WStringView name = u"Отчёт ✓.txt";
    // For a name of n UTF-16 units, the Name header is 3 + 2n + 2 bytes and the packet 3 more;
    // each unit is then written high byte first.
    Bytes expected = bytes({0x02, 0, static_cast<int>(2 * name.size() + 8), 0x01, 0,
                            static_cast<int>(2 * name.size() + 5)});
    for (char16_t unit : name) {
        expected.push_back(static_cast<std::byte>(unit >> 8));
        expected.push_back(static_cast<std::byte>(unit & 0xFF));
    }
    expected.push_back(std::byte{0});
    expected.push_back(std::byte{0});
    EXPECT_EQ(packets[1], expected);
    // Five bytes fit in one final body: a packet of 3 + 3 + 5 = 11 bytes with a header length of 3
    // + 5 = 8.
    EXPECT_EQ(packets[2], bytes({0x82, 0, 11, 0x49, 0, 8, 'h', 'e', 'l', 'l', 'o'}));
    // Progress is reported once, with the running total after the only body.
    EXPECT_EQ(progress, std::vector<std::uint64_t>{5});
}

TEST(ObexPushTest, RefusalsAndShortDataStopTheTransfer) {
    const Bytes data = pattern(3000);
    struct Case {
        const char* what;
        std::vector<Bytes> script;
        std::size_t cutAt;
        PushFailure failure;
        std::size_t packetsSent;
        bool finalSent = false;
    };
    // packetsSent is an upper bound, checked with EXPECT_LE. A maximum of 6 leaves no room for
    // data after 6 bytes of heads, so that push fails after Connect. In the two later cases, 3000
    // bytes go as 1024 + 1024 + 952, five packets with the final one answered by Continue rather
    // than Success. Cut at 1500, at most the first body goes out, and no final body does.
    const Case cases[] = {
        {"connect refused", {connectReply(0x2000, 0xC3)}, SIZE_MAX, PushFailure::Connect, 1},
        {"name refused", {connectReply(0x2000), plainReply(0xC3)}, SIZE_MAX, PushFailure::Connect, 2},
        {"receiver takes no body", {connectReply(6)}, SIZE_MAX, PushFailure::Connect, 1},
        {"body refused",
         {connectReply(0x2000), plainReply(reply::Continue), plainReply(0xC3)},
         SIZE_MAX, PushFailure::Transfer, 3},
        {"final body not accepted",
         {connectReply(0x2000), plainReply(reply::Continue), plainReply(reply::Continue),
          plainReply(reply::Continue), plainReply(reply::Continue)},
         SIZE_MAX, PushFailure::Transfer, 5, true},
        {"file shorter than its size",
         {connectReply(0x2000), plainReply(reply::Continue), plainReply(reply::Continue),
          plainReply(reply::Continue), plainReply(reply::Success)},
         1500, PushFailure::Transfer, 3},
        {"receiver goes away", {connectReply(0x2000), plainReply(reply::Continue)}, SIZE_MAX,
         PushFailure::Transfer, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedReceiver receiver(c.script);
        // Every case pushes the same 3000 bytes and announces that size. Only the short-file case
        // stops the source early, at 1500.
        const auto result = push(receiver, u"a.bin", data, data.size(), c.cutAt);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.failure(), c.failure);
        const auto& packets = receiver.packets();
        EXPECT_LE(packets.size(), c.packetsSent);
        // Each recorded packet has at least its 3-byte head, because the receiver drops shorter
        // ones, so p[0] can be read safely.
        const bool finalSent = std::any_of(packets.begin(), packets.end(), [](const Bytes& p) {
            return p[0] == std::byte{0x82};
        });
        EXPECT_EQ(finalSent, c.finalSent);
    }
}

TEST(ObexPushTest, ProgressCanStopTheTransfer) {
    ScriptedReceiver receiver({connectReply(0x2000), plainReply(reply::Continue),
                               plainReply(reply::Continue), plainReply(reply::Continue)});
    const Bytes data = pattern(3000);
    net::Socket socket = receiver.connect();
    SocketStream stream(socket, kWait);
    const auto result =
        pushObject(stream, u"a.bin", data.size(), reader(data), [](std::uint64_t) { return false; });
    socket.close();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure(), PushFailure::Cancelled);
    EXPECT_EQ(receiver.packets().size(), 3u);
}

}  // namespace
}  // namespace zavro::core::obex
