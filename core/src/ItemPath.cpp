#include "core/ItemPath.h"

#include <algorithm>
#include <vector>

#include "core/CollectItems.h"
#include "core/CoreExports.h"
#include "core/RootNamespace.h"
#include "platform/fs/DevicePath.h"
#include "platform/text/Case.h"

namespace zavro::core {

namespace {

bool named(const ItemPtr& child, WStringView name) {
    const char16_t* text =
        child->folder->GetItemText(child.get(), shell::itemText::NameWithExtension, nullptr, 0);
    return text && text::equalsNoCase(text, name);
}

// The full-path item of the child of `folder` named `name`, or null.
ItemPtr childNamed(Pidl& folder, WStringView name) {
    std::vector<ItemPtr> found =
        collectItems(folder, shell::enumerate::NoFilter | shell::enumerate::Open);
    auto match = std::find_if(found.begin(), found.end(),
                              [&](const ItemPtr& child) { return named(child, name); });
    if (match == found.end()) {
        // A namespace may keep its folders out of a listing of everything (the registry can
        // leave keys to the tree): they are still there to be walked through.
        found = collectItems(folder, shell::enumerate::Folders | shell::enumerate::Open);
        match = std::find_if(found.begin(), found.end(),
                             [&](const ItemPtr& child) { return named(child, name); });
        if (match == found.end())
            return nullptr;
    }
    // A child points at its folder item; a full-path item stands alone.
    Pidl* full = nullptr;
    if ((*match)->folder->MakeFullPathItem(match->get(), &full) != 0 || !full)
        return nullptr;
    return ItemPtr(full);
}

// The roots of the modules' own namespaces (the registry's four root keys sit below one),
// loaded once they are found and kept for the process: their items' folders live in the
// modules' libraries.
std::vector<RootRecord>& moduleRoots() {
    static std::vector<RootRecord> roots;
    if (roots.empty()) {
        for (const RootMode mode : {RootMode::Normal, RootMode::SingleModule}) {
            for (RootRecord& root : buildRootNamespace(mode)) {
                if (root.library)
                    roots.push_back(std::move(root));
            }
        }
    }
    return roots;
}

// The top item of a module's namespace named by a path's first component.
ItemPtr moduleItem(WStringView name) {
    for (RootRecord& root : moduleRoots()) {
        if (ItemPtr item = childNamed(*root.item, name))
            return item;
    }
    return nullptr;
}

}  // namespace

ItemPtr itemOfPath(WStringView path) {
    const std::vector<WString> components = fs::pathComponents(path);
    std::size_t known = components.size();
    Pidl* item = nullptr;
    for (; known > 0; --known) {
        WString prefix;
        for (std::size_t i = 0; i < known; ++i)
            prefix += u"\\" + components[i];
        if (ZShellCreateFilePidl(prefix.c_str(), &item) == 0)
            break;
    }
    ItemPtr current(item);
    // A path the file system knows nothing of may lie in a module's namespace.
    if (known == 0 && !components.empty()) {
        current = moduleItem(components.front());
        if (current)
            known = 1;
    }
    if (!current) {
        if (ZShellGetSpecialFolderLocation(ui::kNoWindow, 0, &item) != 0)
            return nullptr;
        current.reset(item);
    }
    for (std::size_t i = known; i < components.size(); ++i) {
        current = childNamed(*current, components[i]);
        if (!current)
            return nullptr;
    }
    return current;
}

}  // namespace zavro::core
