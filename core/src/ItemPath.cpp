#include "core/ItemPath.h"

#include <algorithm>
#include <vector>

#include "core/CollectItems.h"
#include "core/CoreExports.h"
#include "platform/fs/DevicePath.h"
#include "platform/text/Case.h"

namespace zavro::core {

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
    if (known == 0 && ZShellGetSpecialFolderLocation(ui::kNoWindow, 0, &item) != 0)
        return nullptr;
    ItemPtr current(item);
    for (std::size_t i = known; i < components.size(); ++i) {
        std::vector<ItemPtr> found = collectItems(*current, shell::enumerate::NoFilter);
        auto match = std::find_if(found.begin(), found.end(), [&](const ItemPtr& child) {
            const char16_t* name = child->folder->GetItemText(
                child.get(), shell::itemText::NameWithExtension, nullptr, 0);
            return name && text::equalsNoCase(name, components[i]);
        });
        if (match == found.end())
            return nullptr;
        // A child points at its folder item; a full-path item stands alone.
        Pidl* full = nullptr;
        if ((*match)->folder->MakeFullPathItem(match->get(), &full) != 0 || !full)
            return nullptr;
        current.reset(full);
    }
    return current;
}

}  // namespace zavro::core
