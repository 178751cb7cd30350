// Copying a 4 MB file into a share of smbd on loopback and back out of it, through a connected
// network drive: the pieces, the writes and reads of the client library, and the times set at
// the end. Reported as bytes per second.
#include <benchmark/benchmark.h>

#include "platform/fs/FileOperations.h"
#include "platform/fs/NetworkDrives.h"
#include "platform/net/SmbClient.h"
#include "testing/SambaServer.h"
#include "testing/TestDevice.h"

namespace {

using namespace zavro;

constexpr std::size_t kFileBytes = 4 * 1024 * 1024;

// A device with a 4 MB file in \Temp and a connected share of a server of its own, once per run.
struct ConnectedShare {
    ConnectedShare() {
        if (!server.running())
            return;
        net::smb::setPort(server.port());
        testing::TestDevice::writeHostFile(device.store() / "Temp" / "big.bin",
                                           std::string(kFileBytes, 'z'));
        connected = static_cast<bool>(fs::connectNetworkDrive(u"\\\\127.0.0.1\\pub", u"\\Network"));
    }
    testing::TestDevice device;
    testing::SambaServer server;
    bool connected = false;
};

ConnectedShare& share() {
    static ConnectedShare instance;
    return instance;
}

void copyBetween(benchmark::State& state, WStringView source, WStringView target) {
    if (!share().connected) {
        state.SkipWithError("smbd cannot run here");
        return;
    }
    for (auto _ : state) {
        if (!fs::copyFile(source, target, false)) {
            state.SkipWithError("the copy failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

void BM_CopyIntoShare(benchmark::State& state) {
    copyBetween(state, u"\\Temp\\big.bin", u"\\Network\\pub\\big.bin");
}
BENCHMARK(BM_CopyIntoShare)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyOutOfShare(benchmark::State& state) {
    copyBetween(state, u"\\Network\\pub\\big.bin", u"\\Temp\\back.bin");
}
BENCHMARK(BM_CopyOutOfShare)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
