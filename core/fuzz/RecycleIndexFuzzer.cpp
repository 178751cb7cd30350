// Feeds arbitrary bytes to the recycle bin's index reader: the index lives on storage cards that
// other devices write. The bytes become the index of a bin on a scratch device, which is opened,
// searched and rewritten as recycling and restoring would.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../src/RecycleIndex.h"
#include "platform/device/DeviceFolders.h"
#include "platform/fs/MountTable.h"

namespace {

const std::filesystem::path& binFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zavro-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        zavro::device::setDeviceFolder(std::filesystem::path(made ? made : "/tmp") / "device");
        static_cast<void>(zavro::fs::MountTable::current());
        return zavro::device::deviceFolder() / "store" / "~Recycled";
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = binFolder();
    // A damaged index is deleted with its emptied folder.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "~Recycle.zrb", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto index = zavro::core::RecycleIndex::open(u"\\~Recycled");
    if (!index)
        return 0;
    static_cast<void>(index->find(u"a.txt"));
    if (!index->entries().empty())
        static_cast<void>(index->remove(0, 0));
    static_cast<void>(index->append(u"\\My Documents\\a.txt", 1));
    return 0;
}
