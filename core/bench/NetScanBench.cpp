// The neighbourhood scan: reading a node-status answer, and one pass of queries over a /24 of
// loopback addresses without the pauses between sends (the cost of the scan itself, not of its
// pace).
#include <condition_variable>
#include <mutex>

#include <benchmark/benchmark.h>

#include "../src/NetBiosStatus.h"
#include "../src/NetScanner.h"

namespace zavro::core::netscan {
namespace {

void BM_ParseNodeStatus(benchmark::State& state) {
    std::vector<std::byte> answer(57 + 6 * 18 + 46, std::byte{0x20});
    answer[0] = std::byte{0x12};
    answer[1] = std::byte{0x34};
    answer[56] = std::byte{6};
    for (int i = 0; i < 6; ++i) {
        answer[57 + 18 * i + 15] = static_cast<std::byte>(i == 0 ? 0 : 0x20);
        answer[57 + 18 * i + 16] = std::byte{0x04};
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(parseNodeStatus(answer, 0x1234));
}
BENCHMARK(BM_ParseNodeStatus);

// Counts the passes the scan ends.
class PassCounter final : public ScanListener {
public:
    void computerFound(std::uint32_t, WString) override {}
    void passEnded() override {
        const std::lock_guard lock(m_mutex);
        ++m_passes;
        m_changed.notify_all();
    }
    void scanFailed() override { passEnded(); }
    void waitForFirst() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_passes > 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_passes = 0;
};

void BM_ScanPassOverLoopback24(benchmark::State& state) {
    for (auto _ : state) {
        PassCounter counter;
        // Port 9 (discard) of 127.0.0.x: nobody answers.
        NetScanner scanner({{0x7F000001, 0xFFFFFF00}}, counter, {9, 0, 0, 0x1234});
        counter.waitForFirst();
    }
}
BENCHMARK(BM_ScanPassOverLoopback24)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zavro::core::netscan

BENCHMARK_MAIN();
