// Value writes and reads on a registry file, one transaction per write as settings code does,
// and in one batch as imports do.
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/registry/Key.h"
#include "platform/registry/Settings.h"
#include "platform/registry/Store.h"
#include "platform/text/Format.h"

namespace zavro::registry {
namespace {

// The number of values every registry benchmark writes, reads or enumerates, and the multiplier
// for their items-processed counts.
constexpr std::uint32_t kValues = 100'000;

// Keeps a registry store in a temporary folder named after the process id. The folder is wiped
// before opening and again on destruction, so each instance starts from an empty store.
class BenchStore {
public:
    BenchStore() {
        m_folder = std::filesystem::temp_directory_path() /
                   ("zavro-registry-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_folder);
        m_store = Store::open(m_folder / "registry.db").value();
    }
    ~BenchStore() {
        // Releases the store before its folder is deleted, so the store's file is not removed
        // while the store is still open.
        m_store.reset();
        std::filesystem::remove_all(m_folder);
    }
    Key key(WStringView path) {
        return m_store->root(RootKey::LocalMachine).create(path).value().key;
    }
    Store& store() { return *m_store; }

private:
    std::filesystem::path m_folder;
    std::shared_ptr<Store> m_store;
};

// Builds the names once, outside the timed loops, so formatting is not measured. Names are
// zero-padded to six digits; i = 42 gives "Value000042".
std::vector<WString> valueNames() {
    std::vector<WString> names;
    names.reserve(kValues);
    for (std::uint32_t i = 0; i < kValues; ++i)
        names.push_back(text::format(u"Value%06u", i));
    return names;
}

void writeAll(const Key& key, const std::vector<WString>& names) {
    for (std::uint32_t i = 0; i < kValues; ++i) {
        // Aborts on the first failed write, so a run with a failed write ends instead of reporting
        // a time.
        if (!writeDword(key, names[i], i).ok())
            std::abort();
    }
}

void BM_Write100kValuesEachItsOwnTransaction(benchmark::State& state) {
    const auto names = valueNames();
    for (auto _ : state) {
        // A fresh store in every iteration means every write lands in an empty key. The single
        // iteration keeps the slow per-write case to one pass.
        BenchStore bench;
        writeAll(bench.key(u"Bench"), names);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Write100kValuesEachItsOwnTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Write100kValuesInOneBatch(benchmark::State& state) {
    const auto names = valueNames();
    for (auto _ : state) {
        BenchStore bench;
        Key key = bench.key(u"Bench");
        // Opens a batch around the same writeAll loop, so the only difference from the
        // per-transaction case is the batch and its commit.
        auto batch = bench.store().beginBatch().value();
        writeAll(key, names);
        if (!batch.commit().ok())
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Write100kValuesInOneBatch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Read100kValuesByName(benchmark::State& state) {
    const auto names = valueNames();
    BenchStore bench;
    Key key = bench.key(u"Bench");
    {
        auto batch = bench.store().beginBatch().value();
        writeAll(key, names);
    }
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const WString& name : names)
            sum += readDword(key, name).value_or(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Read100kValuesByName)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Enumerate100kValues(benchmark::State& state) {
    const auto names = valueNames();
    BenchStore bench;
    Key key = bench.key(u"Bench");
    {
        auto batch = bench.store().beginBatch().value();
        writeAll(key, names);
    }
    for (auto _ : state) {
        std::uint32_t count = 0;
        // Enumerates by index until the first failing call. Any count other than kValues aborts
        // the run.
        while (key.enumValue(count).ok())
            ++count;
        if (count != kValues)
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Enumerate100kValues)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zavro::registry

BENCHMARK_MAIN();
