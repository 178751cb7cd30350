// Throughput of the cipher engine: encrypting and decrypting a 16 MB file with each provider and
// algorithm, through the device file system as the module does it.

#include <benchmark/benchmark.h>

#include <fstream>

#include "crypt/CipherEngine.h"
#include "platform/crypto/CryptoProvider.h"
#include "platform/device/DeviceFolders.h"
#include "platform/fs/MountTable.h"
#include "testing/TempDir.h"

namespace {

using namespace zavro;

// 16 << 20 is 16,777,216 bytes, which Device writes as sixteen 1 MB blocks; a size that is not a
// multiple of the block would leave the file short by the remainder.
constexpr std::size_t kFileSize = 16 << 20;

struct Algorithm {
    WStringView provider;
    std::uint32_t id;
};

// Each entry is one benchmark run: DenseRange passes the indices 0 to 6, and encryptAndDecrypt
// uses the index to pick the provider and algorithm id.
constexpr Algorithm kAlgorithms[] = {
    {crypto::kBaseProvider, crypto::alg::Rc2},          {crypto::kBaseProvider, crypto::alg::Rc4},
    {crypto::kBaseProvider, crypto::alg::Des},          {crypto::kEnhancedProvider, crypto::alg::Rc2},
    {crypto::kEnhancedProvider, crypto::alg::Rc4},      {crypto::kEnhancedProvider, crypto::alg::TripleDes112},
    {crypto::kEnhancedProvider, crypto::alg::TripleDes},
};

class Device {
public:
    // Sets the device folder to the temporary directory, then fills data.bin in its store folder
    // with a repeating byte pattern.
    Device() {
        device::setDeviceFolder(m_dir.path() / "device");
        std::ofstream out(store() / "data.bin", std::ios::binary);
        std::string block(1 << 20, '\0');
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + 7);
        for (std::size_t i = 0; i < kFileSize / block.size(); ++i) out << block;
    }
    std::filesystem::path store() const {
        (void)fs::MountTable::current();
        return m_dir.path() / "device" / "store";
    }

private:
    testing::TempDir m_dir;
};

void encryptAndDecrypt(benchmark::State& state) {
    // Static, so the 16 MB file is written once, on the first run, and reused by every algorithm's
    // run.
    static Device device;
    const Algorithm& algorithm = kAlgorithms[state.range(0)];
    crypt::CipherSettings settings;
    settings.provider = algorithm.provider;
    settings.algorithmId = algorithm.id;
    const crypt::CipherEngine engine(settings);
    for (auto _ : state) {
        // With deleteSource set, encrypting removes data.bin after writing data_bin.zxf, and
        // decrypting removes the .zxf after restoring data.bin, so each iteration starts from the
        // same file.
        if (engine.encryptFile(u"\\data.bin", {u"password", true}) != 0 ||
            engine.decryptFile(u"\\data_bin.zxf", {u"password", true}) != 0) {
            state.SkipWithError("the engine failed");
            break;
        }
    }
    // Each iteration passes the file through the engine twice, once to encrypt and once to
    // decrypt, so 2 × 16 MB counts toward throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * kFileSize);
    state.SetLabel(std::string(algorithm.provider == crypto::kBaseProvider ? "Base " : "Enhanced ") +
                   std::to_string(algorithm.id));
}

BENCHMARK(encryptAndDecrypt)->DenseRange(0, std::size(kAlgorithms) - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
