// Export and import of a registry file of 100,000 values (100 keys of 1,000 values each:
// strings, DWORDs and short binaries).
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/registry/Key.h"
#include "platform/registry/Store.h"
#include "platform/text/Format.h"
#include "registry/RegExporter.h"
#include "registry/RegImporter.h"

namespace zavro::registryfolders {
namespace {

namespace type = registry::type;

// 100 keys of 1000 values each give the 100,000 items counted per iteration.
constexpr std::uint32_t kKeys = 100;
constexpr std::uint32_t kValuesPerKey = 1000;

// The folder name carries the process id so runs in parallel do not share it. Leftovers from an
// earlier run with the same id are removed first, and the folder is removed again on destruction.
class Scratch {
public:
    Scratch() {
        m_folder = std::filesystem::temp_directory_path() /
                   ("zavro-regfiles-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    ~Scratch() { std::filesystem::remove_all(m_folder); }
    std::filesystem::path operator/(const char* name) const { return m_folder / name; }

private:
    std::filesystem::path m_folder;
};

// All values are written inside one batch. The value type follows v % 3, so each key gets about a
// third DWORDs, a third UTF-16 strings and a third binaries.
void fill(registry::Store& store) {
    auto batch = store.beginBatch().value();
    registry::Key root = store.root(registry::RootKey::LocalMachine);
    for (std::uint32_t k = 0; k < kKeys; ++k) {
        registry::Key key = root.create(text::format(u"Software\\Bench\\Key%03u", k)).value().key;
        for (std::uint32_t v = 0; v < kValuesPerKey; ++v) {
            const WString name = text::format(u"Value %u", v);
            std::vector<std::byte> data;
            registry::ValueType t = v % 3;
            if (t == 0) {
                t = type::Dword;
                // Only the low bytes of v and k are stored: v = 300 gives 0x2C.
                data = {std::byte(v), std::byte(k), std::byte{0}, std::byte{0}};
            } else if (t == 1) {
                t = type::Sz;
                for (const char16_t c : text::format(u"C:\\Program Files\\App %u\\file.txt", v)) {
                    // Each char16_t is split into its low and high byte, little-endian. The two
                    // zero bytes added after the loop are the string's terminator.
                    data.push_back(std::byte(c & 0xFF));
                    data.push_back(std::byte(c >> 8));
                }
                data.insert(data.end(), 2, std::byte{0});
            } else {
                t = type::Binary;
                // Binary lengths run from 0 to 39 bytes: v = 5 gives five bytes of 0x05, and v =
                // 80 gives an empty value.
                data.assign(v % 40, std::byte(v));
            }
            if (!key.setValue(name, t, data).ok())
                std::abort();
        }
    }
}

void BM_Export100kValues(benchmark::State& state) {
    Scratch scratch;
    auto store = registry::Store::open(scratch / "registry.db").value();
    // The store is filled once, outside the timed loop, so only the exports are measured. Each
    // iteration overwrites out.reg.
    fill(*store);
    for (auto _ : state) {
        if (!RegExporter(*store).exportRegistry(scratch / "out.reg").ok())
            std::abort();
    }
    // The size of the last export, in decimal megabytes.
    state.counters["file_MB"] = std::filesystem::file_size(scratch / "out.reg") / 1e6;
    state.SetItemsProcessed(state.iterations() * kKeys * kValuesPerKey);
}
BENCHMARK(BM_Export100kValues)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Import100kValues(benchmark::State& state) {
    Scratch scratch;
    {
        // The source store sits in its own scope, so it is closed before anything is timed.
        auto source = registry::Store::open(scratch / "source.db").value();
        fill(*source);
        if (!RegExporter(*source).exportRegistry(scratch / "in.reg").ok())
            std::abort();
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round opens a new target store with timing paused. The open is not measured, and no
        // import writes over values from an earlier round.
        auto target =
            registry::Store::open(scratch / ("target" + std::to_string(round++) + ".db").c_str())
                .value();
        state.ResumeTiming();
        RegImporter importer(*target);
        // An import that reports success but writes fewer than all 100,000 values also aborts the
        // run.
        if (!importer.importFile(scratch / "in.reg").ok() ||
            importer.valuesWritten() != kKeys * kValuesPerKey) {
            std::abort();
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeys * kValuesPerKey);
}
BENCHMARK(BM_Import100kValues)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zavro::registryfolders

BENCHMARK_MAIN();
