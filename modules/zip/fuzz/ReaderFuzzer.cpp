// Feeds arbitrary bytes to the reading side of the archive engine: listing, comment, test and
// extraction into a scratch folder of a scratch device.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/DeviceFolders.h"
#include "platform/fs/MountTable.h"
#include "zip/ZipEngine.h"

namespace {

const std::filesystem::path& scratch() {
    // Made once per process: a unique temporary folder becomes the device folder, or /tmp when
    // mkdtemp fails. The event receiver answers every report and question with 0, except a
    // password request.
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zavro-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        zavro::device::setDeviceFolder(std::filesystem::path(made ? made : "/tmp") / "device");
        static_cast<void>(zavro::fs::MountTable::current());
        zavro::zip::setArchiveEvent([](int kind, char16_t* text, std::intptr_t value) -> std::intptr_t {
            // Offer a password once so that the cipher paths run too.
            if (kind == zavro::zip::event::Password && value > 2) {
                text[0] = u'p';
                text[1] = 0;
                return 1;
            }
            return 0;
        });
        // The host folder behind the device path \My Documents.
        return zavro::device::deviceFolder() / "store" / "My Documents";
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = scratch();
    // Each input replaces the previous archive.
    std::ofstream(folder / "f.zip", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    using namespace zavro::zip;
    const zavro::WString archive = u"\\My Documents\\f.zip";
    // Results are ignored; only crashes count.
    UnzipRun(archive, mode::Comment, {}, {}, {});
    UnzipRun(archive, mode::List, {}, {}, {});
    UnzipRun(archive, mode::Test, {}, {}, {});
    // Extracts with folders kept and the OverwriteAll option in place of asking about existing
    // files.
    UnzipRun(archive, mode::Extract | mode::KeepFolders | mode::OverwriteAll,
             u"\\My Documents\\out", {}, {});
    std::error_code ignored;
    // Clears the extracted files so inputs do not pile up; the error_code overload keeps a failure
    // from throwing.
    std::filesystem::remove_all(folder / "out", ignored);
    return 0;
}
