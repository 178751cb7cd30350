// Feeds arbitrary bytes to the .reg import parser, writing into a scratch registry file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <unistd.h>

#include "platform/registry/Store.h"
#include "registry/RegImporter.h"

namespace {

// One store file per process, in a directory named after the pid. The directory is removed first
// so that a run never starts from an earlier run's file.
std::shared_ptr<zavro::registry::Store> scratchStore() {
    const auto file = std::filesystem::temp_directory_path() /
                      ("zavro-reg-fuzz-" + std::to_string(getpid())) / "registry.db";
    std::filesystem::remove_all(file.parent_path());
    return zavro::registry::Store::open(file).value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto store = scratchStore();
    // The store is static and shared by all inputs, so keys from earlier inputs stay in it. The
    // import result is ignored.
    zavro::registryfolders::RegImporter importer(*store);
    (void)importer.importBytes(std::as_bytes(std::span(data, size)));
    return 0;
}
