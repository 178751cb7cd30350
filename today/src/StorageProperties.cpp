/*
 * Shows a folder's properties through the core. It looks up two of the core's functions by name,
 * gets the shared allocator, builds an item for the path, wraps that item in a file-operation
 * object and runs its Properties command. Any failed step returns false and the caller chooses
 * another way. The item is owned by a unique_ptr from the moment it exists, so every early return
 * releases its folder and frees it with the same allocator that made it.
 */
#include "StorageProperties.h"

#include <memory>

#include "CoreLibrary.h"
#include "core/CoreExports.h"
#include "core/FileOperationObject.h"
#include "core/ObjectPtr.h"
#include "core/ShellMalloc.h"

namespace zavro::today {

namespace {

// An item made by the core: its folder lets go of it, then the shared allocator frees it.
struct CoreItemDeleter {
    // Set from the allocator fetched in showStorageProperties before any item is made, so it is
    // never null when the deleter runs.
    ZShellMalloc* allocator = nullptr;
    void operator()(Pidl* item) const noexcept {
        if (item->folder != nullptr)
            item->folder->Release();
        allocator->Free(item);
    }
};

}  // namespace

bool showStorageProperties(ui::WindowHandle owner, WStringView folder) {
    auto* getMalloc = coreFunction<decltype(ZShellGetMalloc)>("ZShellGetMalloc");
    auto* createItem = coreFunction<decltype(ZShellCreateFilePidl)>("ZShellCreateFilePidl");
    ZShellMalloc* allocator = nullptr;
    // The allocator call succeeds only on 1, and the item call only on 0; the checks follow these
    // two different conventions.
    if (getMalloc == nullptr || createItem == nullptr || getMalloc(&allocator) != 1 ||
        allocator == nullptr)
        return false;
    const WString path(folder);
    Pidl* raw = nullptr;
    if (createItem(path.c_str(), &raw) != 0 || raw == nullptr)
        return false;
    const std::unique_ptr<Pidl, CoreItemDeleter> item(raw, CoreItemDeleter{allocator});
    // An item without a folder cannot have a file-operation object built over it; returning here
    // still frees the item through the deleter.
    if (item->folder == nullptr)
        return false;
    Pidl* items[] = {item.get()};
    auto operation = core::createItemObject<ZShellFileOperation>(*item->folder, owner, items,
                                                                 shell::object::FileOperation);
    // The command is queried first and invoked only when the query returns 0; true means both
    // succeeded.
    return operation && operation->QueryCommand(core::command::Properties) == 0 &&
           operation->InvokeCommand(core::command::Properties, nullptr, 0) == 0;
}

}  // namespace zavro::today
