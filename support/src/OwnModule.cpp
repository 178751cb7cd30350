#include <dlfcn.h>
#include <filesystem>

#include "platform/fs/MountTable.h"
#include "platform/text/Utf.h"
#include "support/LanguageModule.h"

// The resources rc links into the deliverable; a program linked without any (a test) has none.
extern "C" __attribute__((weak, visibility("hidden"))) const std::size_t zavroResourceBlobSize;
extern "C" __attribute__((weak, visibility("hidden"))) const unsigned char zavroResourceBlob[];

namespace zavro::support {

const res::ResourceModule& ownModule() {
    static const res::ResourceModule module = [] {
        if (&zavroResourceBlobSize == nullptr)
            return res::ResourceModule();
        const auto* bytes = reinterpret_cast<const std::byte*>(zavroResourceBlob);
        return res::ResourceModule::fromBlob({bytes, zavroResourceBlobSize})
            .valueOr(res::ResourceModule());
    }();
    return module;
}

WString ownFileName() {
    // The object this function lives in is the deliverable: the support library is linked into
    // each one with hidden symbols.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ownFileName), &info) == 0 || !info.dli_fname) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path host = std::filesystem::canonical(info.dli_fname, error);
    if (error)
        return {};
    return fs::MountTable::current()->toDevicePath(host).value_or(WString());
}

}  // namespace zavro::support
