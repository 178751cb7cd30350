// Indexing the lines of a 100 MB text file held in memory, as the text views do on opening.

#include <cstddef>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "LineIndex.h"

namespace {

// 100 shifted left by 20 is 100 * 1048576 = 104857600 bytes.
constexpr std::size_t kFileSize = 100u << 20;

const std::string& textFile() {
    // Built once, on the first call, from a fixed seed, so every run and both benchmarks see the
    // same text. It holds lines of 0 to 120 'x' each ending in CRLF, cut to exactly kFileSize, so
    // the last line may lose its end.
    static const std::string text = [] {
        std::string out;
        out.reserve(kFileSize);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> lineLength(0, 120);
        while (out.size() < kFileSize) {
            out.append(static_cast<std::size_t>(lineLength(random)), 'x');
            out += "\r\n";
        }
        out.resize(kFileSize);
        return out;
    }();
    return text;
}

void indexAnsi(benchmark::State& state) {
    const auto bytes = std::as_bytes(std::span(textFile().data(), textFile().size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(zavro::viewer::indexAnsiLines(bytes));
    // The throughput counts the whole file once per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(indexAnsi)->Unit(benchmark::kMillisecond);

void indexWrapped(benchmark::State& state) {
    // The callback returns 7 for every char16_t, so the measured time stays on the indexing rather
    // than on the callback.
    const auto bytes = std::as_bytes(std::span(textFile().data(), textFile().size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            zavro::viewer::indexWrappedLines(bytes, false, 224, [](char16_t) { return 7; }));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(indexWrapped)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
