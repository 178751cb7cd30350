// The object-push receiver over loopback, with the push engine (or raw packets) as the sender
// and the objects stored in a folder of a test device.
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../src/ObexFolderSink.h"
#include "../src/ObexPackets.h"
#include "../src/ObexPush.h"
#include "../src/ObexReceive.h"
#include "platform/net/Socket.h"
#include "platform/text/Utf.h"
#include "testing/TestDevice.h"

namespace zavro::core::obex {
namespace {

using Bytes = std::vector<std::byte>;
using zavro::testing::TestDevice;
constexpr std::uint32_t kLoopback = 0x7F000001;
constexpr std::uint32_t kWait = 5000;

// Each byte is i * 13 + 1 mod 256, a pattern with a period of 256, so shifted or repeated data
// fails the comparison with the stored file.
Bytes pattern(std::size_t size) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::byte>(i * 13 + 1);
    return data;
}

// Reads the stored file's bytes from the host for comparison with what was pushed.
Bytes hostBytes(const std::filesystem::path& path) {
    const std::string text = TestDevice::readHostFile(path);
    Bytes out(text.size());
    std::memcpy(out.data(), text.data(), text.size());
    return out;
}

// A receiver on a loopback port storing into \Temp; the sender runs on the test's thread.
class ObexReceiveTest : public ::testing::Test {
protected:
    struct Received {
        // The result starts as a Stream failure, so a receiver that never gets a connection
        // reports failure, not success, and `stored` stays empty.
        Result<void, ReceiveFailure> result = ReceiveFailure::Stream;
        WString stored;
    };

    // Runs `send` against a receiver and gives what the receiver made of it.
    template <class Send>
    Received exchange(Send send) {
        // Binding to port 0 lets the system pick a free port. The sender connects to whatever
        // localEndpoint then reports.
        net::Socket listener = net::Socket::openTcp().value();
        EXPECT_TRUE(listener.bind({kLoopback, 0}).ok());
        EXPECT_TRUE(listener.listen(1).ok());
        Received received;
        // The thread captures listener and received by reference; the join before return keeps
        // both alive while it runs. It accepts one connection, receives a single object into
        // \Temp, and keeps the path the sink chose.
        std::thread receiver([&] {
            auto peer = listener.accept(kWait);
            if (!peer)
                return;
            SocketStream stream(*peer, kWait);
            FolderSink sink(u"\\Temp");
            received.result = receiveObject(stream, sink);
            received.stored = sink.storedPath();
        });
        net::Socket socket = net::Socket::openTcp().value();
        EXPECT_TRUE(socket.connect(*listener.localEndpoint(), kWait).ok());
        SocketStream stream(socket, kWait);
        send(stream);
        // Closing before the join lets a receiver still waiting for packets see the stream end,
        // instead of waiting out kWait.
        socket.close();
        receiver.join();
        return received;
    }

    Received pushBytes(WStringView name, const Bytes& data) {
        return exchange([&](Stream& stream) {
            std::size_t position = 0;
            // Serves `data` from a local position, with no cut, the same way the push tests'
            // reader does.
            const ReadData read = [&](std::span<std::byte> buffer) -> Result<std::size_t> {
                const std::size_t take = std::min(buffer.size(), data.size() - position);
                std::memcpy(buffer.data(), data.data() + position, take);
                position += take;
                return take;
            };
            // The sender's own result is checked too, so a failure on either side shows.
            EXPECT_TRUE(pushObject(stream, name, data.size(), read, {}).ok());
        });
    }

    // The files of \Temp on the host: nothing half-received may stay there.
    std::vector<std::string> tempFiles() const {
        std::vector<std::string> names;
        // The host folder is listed directly, so any leftover file shows whatever name the sink
        // gave it.
        for (const auto& entry : std::filesystem::directory_iterator(device.store() / "Temp"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TestDevice device;
};

TEST_F(ObexReceiveTest, StoresWhatThePushEngineSendsWhole) {
    // The sizes cover an empty object, a single byte, exactly 1024 bytes and one past it, and an
    // object of several bodies.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1024},
                                   std::size_t{1025}, std::size_t{5000}}) {
        const std::string name = "object" + std::to_string(size) + ".bin";
        const Bytes data = pattern(size);
        const auto received = pushBytes(text::fromUtf8(name), data);
        ASSERT_TRUE(received.result.ok()) << size;
        // A plain name is stored unchanged under \Temp.
        EXPECT_EQ(received.stored, u"\\Temp\\" + text::fromUtf8(name));
        EXPECT_EQ(hostBytes(device.store() / "Temp" / name), data) << size;
    }
}

TEST_F(ObexReceiveTest, NamesAreStoredInTheFolderOnlyAndNeverOverAFile) {
    // A file of the name pushed twice below exists before any push, and its content "mine" must
    // survive.
    TestDevice::writeHostFile(device.store() / "Temp" / "note.txt", "mine");
    const Bytes data = pattern(10);
    struct Case {
        WStringView sent;
        WStringView stored;
    };
    // The cases run in order against the same folder. Leading folders, ".." and either separator
    // are dropped, ':' and '?' become '_', and a taken name gets " (2)", then " (3)" on the next
    // push.
    const Case cases[] = {
        {u"Отчёт за май.txt", u"\\Temp\\Отчёт за май.txt"},
        {u"..\\..\\Windows\\evil.exe", u"\\Temp\\evil.exe"},
        {u"../up/a:b?.txt", u"\\Temp\\a_b_.txt"},
        {u"note.txt", u"\\Temp\\note (2).txt"},
        {u"note.txt", u"\\Temp\\note (3).txt"},
    };
    for (const Case& c : cases) {
        const auto received = pushBytes(c.sent, data);
        ASSERT_TRUE(received.result.ok());
        EXPECT_EQ(received.stored, c.stored);
    }
    EXPECT_EQ(TestDevice::readHostFile(device.store() / "Temp" / "note.txt"), "mine");
}

TEST_F(ObexReceiveTest, ABrokenTransferLeavesNoFile) {
    const Bytes connect = connectPacket();
    const Bytes name = putNamePacket(u"part.bin").value();
    const Bytes data = pattern(100);
    // A Length header announcing 200 bytes, then a final body of 100.
    Bytes lengthAndBody = {std::byte{opcode::PutFinal}, std::byte{0}, std::byte{0},
                           std::byte{0xC3}, std::byte{0}, std::byte{0}, std::byte{0},
                           std::byte{200}};
    const Bytes body = bodyPacket(data, true);
    // The body packet's 3-byte head is skipped, so its body header follows the Length header
    // within this one packet.
    lengthAndBody.insert(lengthAndBody.end(), body.begin() + 3, body.end());
    // The packet totals 3 + 5 + (3 + 100) = 111 bytes. That fits in the low length byte alone, so
    // the high byte stays 0.
    lengthAndBody[2] = static_cast<std::byte>(lengthAndBody.size());

    struct Case {
        const char* what;
        std::vector<Bytes> packets;
        ReceiveFailure failure;
    };
    // "the sender goes" sends a non-final body and then closes. The abort packet is made by
    // replyPacket given the Abort opcode.
    const Case cases[] = {
        {"no Connect", {name}, ReceiveFailure::Protocol},
        {"data before the name", {connect, bodyPacket(data, true)}, ReceiveFailure::Protocol},
        {"fewer bytes than announced", {connect, name, lengthAndBody}, ReceiveFailure::Protocol},
        {"the sender goes", {connect, name, bodyPacket(data, false)}, ReceiveFailure::Stream},
        {"an abort", {connect, name, replyPacket(opcode::Abort)}, ReceiveFailure::Aborted},
    };
    for (const Case& c : cases) {
        const auto received = exchange([&](Stream& stream) {
            // The sender waits for an answer to each packet before sending the next. An ASSERT
            // inside the lambda only leaves the lambda, so the receiver's result below is still
            // checked.
            for (const Bytes& packet : c.packets) {
                ASSERT_TRUE(stream.send(packet).ok());
                ASSERT_TRUE(receivePacket(stream)) << c.what;
            }
        });
        ASSERT_FALSE(received.result.ok()) << c.what;
        EXPECT_EQ(received.result.failure(), c.failure) << c.what;
        // Whatever the failure, the half-received object must not stay in \Temp.
        EXPECT_TRUE(tempFiles().empty()) << c.what;
    }
}

TEST(ObexPutPacket, ReadsTheHeadersASenderMaySend) {
    const Bytes name = putNamePacket(u"a.txt").value();
    // A packet holding only a Name header yields that name and no bodies.
    const auto content = parsePutPacket(name);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->name, WString(u"a.txt"));
    EXPECT_TRUE(content->bodies.empty());

    const Bytes data = pattern(5);
    const Bytes final = bodyPacket(data, true);
    // A final body packet yields one body holding the data, with endOfBody set.
    const auto last = parsePutPacket(final);
    ASSERT_TRUE(last);
    ASSERT_EQ(last->bodies.size(), 1u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), last->bodies[0].begin()));
    EXPECT_TRUE(last->endOfBody);

    // A header running past the packet, a length short of its own head, an odd name.
    const Bytes broken[] = {
        {std::byte{0x02}, std::byte{0}, std::byte{6}, std::byte{0x48}, std::byte{0}, std::byte{9}},
        {std::byte{0x02}, std::byte{0}, std::byte{6}, std::byte{0x48}, std::byte{0}, std::byte{1}},
        {std::byte{0x02}, std::byte{0}, std::byte{7}, std::byte{0x01}, std::byte{0}, std::byte{4},
         std::byte{0x41}},
        {std::byte{0x02}, std::byte{0}, std::byte{9}},
    };
    // In order, these are: a body header claiming 9 bytes in a 6-byte packet; a header length of
    // 1, shorter than its 3-byte head; a name of one byte, which is no whole UTF-16 unit; and a
    // packet claiming 9 bytes that holds only its head. Each must be rejected.
    for (const Bytes& packet : broken)
        EXPECT_FALSE(parsePutPacket(packet));
}

}  // namespace
}  // namespace zavro::core::obex
