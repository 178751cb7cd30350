// The object-push engine sending a file to a receiver that accepts every packet at once: the
// cost of building body packets and reading replies, without a radio's pace.
#include <algorithm>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "../src/ObexPackets.h"
#include "../src/ObexPush.h"

namespace zavro::core::obex {
namespace {

// Answers Connect with a largest packet of 0x2000, every Put with Continue and the final body
// with Success.
class AcceptingStream final : public Stream {
public:
    Result<void> send(std::span<const std::byte> packet) noexcept override {
        const auto code = std::to_integer<std::uint8_t>(packet[0]);
        const std::uint8_t reply =
            code == opcode::Put ? obex::reply::Continue : obex::reply::Success;
        m_pending = {std::byte{reply}, std::byte{0}, std::byte{3}};
        if (code == opcode::Connect)
            m_pending = {std::byte{reply}, std::byte{0}, std::byte{7}, std::byte{0x10},
                         std::byte{0},     std::byte{0x20}, std::byte{0}};
        m_at = 0;
        return {};
    }
    Result<std::size_t> receive(std::span<std::byte> buffer) noexcept override {
        const std::size_t take = std::min(buffer.size(), m_pending.size() - m_at);
        std::memcpy(buffer.data(), m_pending.data() + m_at, take);
        m_at += take;
        return take;
    }

private:
    std::vector<std::byte> m_pending;
    std::size_t m_at = 0;
};

void BM_PushObject(benchmark::State& state) {
    const std::vector<std::byte> object(static_cast<std::size_t>(state.range(0)), std::byte{0x5A});
    for (auto _ : state) {
        AcceptingStream stream;
        std::size_t position = 0;
        const ReadData read = [&](std::span<std::byte> buffer) -> Result<std::size_t> {
            const std::size_t take = std::min(buffer.size(), object.size() - position);
            std::memcpy(buffer.data(), object.data() + position, take);
            position += take;
            return take;
        };
        benchmark::DoNotOptimize(pushObject(stream, u"bench.bin", object.size(), read, {}).ok());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PushObject)->Arg(0)->Arg(1024)->Arg(1 << 20);

}  // namespace
}  // namespace zavro::core::obex

BENCHMARK_MAIN();
