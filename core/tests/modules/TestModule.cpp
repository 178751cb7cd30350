// A namespace module for the core's tests. TEST_ROOT_EXPORT names its root export, TEST_ROOT_FAILS
// makes the root export fail, TEST_KIND is the namespace type of its root.

#include <cstring>

#include "TestFolder.h"
#include "core/CoreExports.h"

namespace {

TestFolder g_folder;
int g_destroyed = 0;

int makeRoot(Pidl** out) noexcept {
    *out = nullptr;
    if (TEST_ROOT_FAILS)
        return -1;
    ZShellMalloc* allocator = nullptr;
    ZShellGetMalloc(&allocator);
    auto* root = static_cast<Pidl*>(allocator->Alloc(sizeof(Pidl)));
    std::memset(root, 0, sizeof(Pidl));
    root->size = sizeof(Pidl);
    root->folder = &g_folder;
    root->kind = TEST_KIND | pidl::Root;
    *out = root;
    return 0;
}

}  // namespace

extern "C" int TEST_ROOT_EXPORT(Pidl** out) noexcept {
    return makeRoot(out);
}
extern "C" int ZShellDestroyModule(ZWindowHandle) noexcept {
    return ++g_destroyed;
}
extern "C" int TestModuleDestroyCount() noexcept {
    return g_destroyed;
}
extern "C" int TestModuleReleaseCount() noexcept {
    return g_folder.released;
}
