// The object-push engine sending a file to a receiver that accepts every packet at once: the
// cost of building body packets and reading replies, without a radio's pace. And the receiver
// taking a recorded push: reading packets by their length and parsing their headers.
#include <algorithm>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "../src/ObexPackets.h"
#include "../src/ObexPush.h"
#include "../fuzz/ReplayStream.h"
#include "../src/ObexReceive.h"

namespace zavro::core::obex {
namespace {

// Answers Connect with its largest packet (0x2000 unless told), every Put with Continue and the
// final body with Success.
class AcceptingStream final : public Stream {
public:
    // The size goes out, high byte first, in the answer to Connect; BM_ReceiveObject passes
    // kOwnMaxPacket so the push it records is built against the receiver's own size rather than
    // the default 0x2000.
    explicit AcceptingStream(std::uint16_t maxPacket = 0x2000) noexcept : m_maxPacket(maxPacket) {}

    // The packet must not be empty: its first byte is read as the opcode. Each call appends the
    // packet to sent and replaces any reply not yet read, so only the answer to the latest packet
    // is ever handed out.
    Result<void> send(std::span<const std::byte> packet) noexcept override {
        sent.insert(sent.end(), packet.begin(), packet.end());
        const auto code = std::to_integer<std::uint8_t>(packet[0]);
        // Only opcode::Put gets Continue; every other opcode, Connect and the final body's among
        // them, gets Success.
        const std::uint8_t reply =
            code == opcode::Put ? obex::reply::Continue : obex::reply::Success;
        // The usual reply is three bytes: the code, then the packet's length 3, high byte first.
        m_pending = {std::byte{reply}, std::byte{0}, std::byte{3}};
        // The Connect reply is seven bytes: code, length 7, two fixed bytes, then the largest
        // packet; with 0x2000 the last two bytes are 0x20 and 0x00.
        if (code == opcode::Connect)
            m_pending = {std::byte{reply},
                         std::byte{0},
                         std::byte{7},
                         std::byte{0x10},
                         std::byte{0},
                         static_cast<std::byte>(m_maxPacket >> 8),
                         static_cast<std::byte>(m_maxPacket & 0xFF)};
        // Rewinds the read position so the new reply is handed out from its first byte.
        m_at = 0;
        return {};
    }
    Result<std::size_t> receive(std::span<std::byte> buffer) noexcept override {
        // Hands the reply out in pieces as large as the buffer allows: a seven-byte reply read
        // with a three-byte buffer comes as 3, 3, 1 and then 0 once it is used up.
        const std::size_t take = std::min(buffer.size(), m_pending.size() - m_at);
        std::memcpy(buffer.data(), m_pending.data() + m_at, take);
        m_at += take;
        return take;
    }

    // Every packet sent, one after another.
    std::vector<std::byte> sent;

private:
    std::uint16_t m_maxPacket;
    std::vector<std::byte> m_pending;
    std::size_t m_at = 0;
};

// Counts the bytes the receiver writes, so the benchmark can check that the whole object arrived.
class CountingSink final : public ObjectSink {
public:
    Result<void> begin(WStringView) override { return {}; }
    Result<void> write(std::span<const std::byte> data) override {
        bytes += data.size();
        return {};
    }
    Result<void> finish() override { return {}; }
    std::size_t bytes = 0;
};

// Both object and position are captured by reference and must outlive the returned reader; each
// call moves position forward, and it returns 0 once the object is used up.
ReadData readerOf(const std::vector<std::byte>& object, std::size_t& position) {
    return [&object, &position](std::span<std::byte> buffer) -> Result<std::size_t> {
        const std::size_t take = std::min(buffer.size(), object.size() - position);
        std::memcpy(buffer.data(), object.data() + position, take);
        position += take;
        return take;
    };
}

void BM_PushObject(benchmark::State& state) {
    const std::vector<std::byte> object(static_cast<std::size_t>(state.range(0)), std::byte{0x5A});
    for (auto _ : state) {
        // A fresh stream and position for each pass, so sent does not grow across passes and every
        // push reads the object from its start.
        AcceptingStream stream;
        std::size_t position = 0;
        const ReadData read = readerOf(object, position);
        benchmark::DoNotOptimize(pushObject(stream, u"bench.bin", object.size(), read, {}).ok());
    }
    // The bytes counted are one object per pass, so the 0-byte case reports none.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PushObject)->Arg(0)->Arg(1024)->Arg(1 << 20);

void BM_ReceiveObject(benchmark::State& state) {
    const std::vector<std::byte> object(static_cast<std::size_t>(state.range(0)), std::byte{0x5A});
    // The push is recorded once, outside the timed loop; only the receiver's reading of it is
    // measured.
    AcceptingStream recorder(kOwnMaxPacket);
    std::size_t position = 0;
    if (!pushObject(recorder, u"bench.bin", object.size(), readerOf(object, position), {})) {
        state.SkipWithError("the push could not be recorded");
        return;
    }
    for (auto _ : state) {
        // Replays everything the sender sent, whole; the replies the receiver sends go nowhere.
        ReplayStream stream(recorder.sent, ReplayStream::Pieces::Whole);
        CountingSink sink;
        // A push that is refused, or that delivers fewer or more bytes than the object holds, ends
        // the benchmark with an error.
        if (!receiveObject(stream, sink) || sink.bytes != object.size()) {
            state.SkipWithError("the receiver refused the push");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReceiveObject)->Arg(0)->Arg(1024)->Arg(1 << 20);

}  // namespace
}  // namespace zavro::core::obex

BENCHMARK_MAIN();
