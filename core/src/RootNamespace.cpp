/*
 * Builds the list of top-level folder roots. In normal mode it starts with the device root, the
 * network folder and the recycle bin from the special-folder locations. It then adds one root for
 * each module under the modules key whose registry values allow it. In single-module mode it takes
 * only the first module registered with type 0x20, and it returns nothing unless exactly that one
 * root was found. tearDownRoot undoes a record: it frees the item and lets the module, or the core
 * for the device root, destroy itself.
 */
#include "core/RootNamespace.h"

#include "ModuleRegistry.h"
#include "core/CoreExports.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"

namespace zavro::core {

namespace {

constexpr std::uint16_t kRegistryType = 0x20;

using GetRoot = int(Pidl** out);
using DestroyModule = int(ZWindowHandle);

std::optional<RootRecord> specialRoot(int id, std::uint16_t type) {
    Pidl* item = nullptr;
    if (ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, id, &item) != 0)
        return std::nullopt;
    RootRecord record;
    record.item.reset(item);
    record.type = type;
    // Only the device root is marked as owned by the core, so tearDownRoot calls the core's
    // ZShellDestroyModule for that root alone.
    record.ownedByCore = id == special::DeviceRoot;
    return record;
}

// Loads one registered module and asks it for its root; nothing when any step fails.
std::optional<RootRecord> moduleRoot(const registry::Key& modules, WStringView name,
                                     RootMode mode) {
    auto key = modules.open(name);
    if (!key)
        return std::nullopt;
    const auto visible = registry::readDword(*key, u"Visible");
    const auto active = registry::readDword(*key, u"Active");
    const auto type = registry::readDword(*key, u"PidlTypeMask");
    // A module needs Visible, Active and PidlTypeMask all present, with Visible and the type mask
    // nonzero.
    if (!visible || !active || !type || *visible == 0 || *type == 0)
        return std::nullopt;
    // Normal mode skips inactive modules. Single-module mode ignores Active and instead requires
    // the type mask to equal exactly 0x20.
    if (mode == RootMode::Normal ? *active == 0 : *type != kRegistryType)
        return std::nullopt;

    const auto path = registry::readString(*key, u"Library");
    if (!path || path->empty())
        return std::nullopt;
    auto library = sys::Library::loadInstalled(*path);
    if (!library)
        return std::nullopt;
    auto* getRoot = library->findFunction<GetRoot>("ZShellGetRoot");
    // A library without ZShellGetRoot may name its root export in GetRootExport, which is looked
    // up by its UTF-8 form.
    if (!getRoot) {
        const auto exportName = registry::readString(*key, u"GetRootExport");
        if (exportName)
            getRoot = library->findFunction<GetRoot>(text::toUtf8(*exportName));
    }
    Pidl* item = nullptr;
    // A root without a folder is rejected, and any item already handed back is freed with the
    // shell allocator.
    if (!getRoot || getRoot(&item) < 0 || !item || !item->folder) {
        if (item)
            shellMalloc().Free(item);
        return std::nullopt;
    }
    RootRecord record;
    record.item.reset(item);
    record.type = static_cast<std::uint16_t>(*type);
    record.library = std::move(library).value();
    record.detailedViewOnly = registry::readDword(*key, u"DetailedViewOnly").value_or(0) != 0;
    return record;
}

}  // namespace

std::vector<RootRecord> buildRootNamespace(RootMode mode) {
    std::vector<RootRecord> roots;
    if (mode == RootMode::Normal) {
        if (auto root = specialRoot(special::DeviceRoot, pidl::FileSystem))
            roots.push_back(std::move(*root));
        if (auto root = specialRoot(special::NetworkFolder, pidl::FileSystem))
            roots.push_back(std::move(*root));
        if (auto root = specialRoot(special::RecycleBin, 0x810))
            roots.push_back(std::move(*root));
    }
    auto modules = registry::openKey(registry::RootKey::LocalMachine, kModulesKey);
    if (modules) {
        for (std::uint32_t index = 0;; ++index) {
            const auto name = modules->enumKey(index);
            if (!name)
                break;
            auto root = moduleRoot(*modules, *name, mode);
            if (!root)
                continue;
            roots.push_back(std::move(*root));
            if (mode == RootMode::SingleModule)
                break;
        }
    }
    if (mode == RootMode::SingleModule && (roots.size() != 1 || roots[0].type != kRegistryType)) {
        for (RootRecord& root : roots)
            tearDownRoot(root, zavro::ui::kNoWindow);
        roots.clear();
    }
    return roots;
}

void tearDownRoot(RootRecord& record, ZWindowHandle mainWindow) noexcept {
    // The item is released before the module is told to destroy itself, and the library is
    // unloaded only after that call.
    record.item.reset();
    if (record.library) {
        if (auto* destroy = record.library->findFunction<DestroyModule>("ZShellDestroyModule")) {
            destroy(mainWindow);
        }
        record.library.reset();
    } else if (record.ownedByCore) {
        ZShellDestroyModule(mainWindow);
    }
}

}  // namespace zavro::core
