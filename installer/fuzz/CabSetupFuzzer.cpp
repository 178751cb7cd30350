// Feeds arbitrary bytes to the package setup-file reader and expands every folder it names: a
// folder that expands must stay a plain device path.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "installer/CabInstall.h"
#include "installer/CabSetup.h"

using namespace zavro;
using namespace zavro::installer;

namespace {

void checkFolder(WStringView folder) {
    const auto expanded = expandSetupFolder(folder, u"\\Program Files\\App");
    if (expanded && (expanded->find(u"..") != WString::npos || expanded->front() != u'\\'))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto setup = parseCabSetup(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!setup)
        return 0;
    checkFolder(setup->installDir);
    for (const WString& folder : setup->folders)
        checkFolder(folder);
    for (const CabSetupFile& file : setup->files) {
        if (file.source.empty())
            __builtin_trap();
        checkFolder(file.folder);
    }
    return 0;
}
