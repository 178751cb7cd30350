// Feeds arbitrary bytes to the object-push receiver as everything a sender pushes: Connect,
// Put packets with any headers, lengths that promise more than comes, names of any shape.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "../src/ObexPackets.h"
#include "../src/ObexReceive.h"

namespace {

using namespace zavro;

// A sender whose packets are the fuzzer's bytes, handed out in pieces of varying size.
class ReplayStream final : public core::obex::Stream {
public:
    explicit ReplayStream(std::span<const std::byte> packets) noexcept : m_packets(packets) {}
    Result<void> send(std::span<const std::byte>) noexcept override { return {}; }
    Result<std::size_t> receive(std::span<std::byte> buffer) noexcept override {
        const std::size_t take = std::min({buffer.size(), m_packets.size(), m_step++ % 11 + 1});
        std::memcpy(buffer.data(), m_packets.data(), take);
        m_packets = m_packets.subspan(take);
        return take;
    }

private:
    std::span<const std::byte> m_packets;
    std::size_t m_step = 0;
};

// Keeps nothing; the receiver's rules are what is tried.
class NullSink final : public core::obex::ObjectSink {
public:
    Result<void> begin(WStringView) override { return {}; }
    Result<void> write(std::span<const std::byte>) override { return {}; }
    Result<void> finish() override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
    static_cast<void>(core::obex::parsePutPacket(bytes));
    ReplayStream stream(bytes);
    NullSink sink;
    static_cast<void>(core::obex::receiveObject(stream, sink));
    return 0;
}
