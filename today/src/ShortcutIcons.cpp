#include "ShortcutIcons.h"

#include "CoreLibrary.h"
#include "PanelSettings.h"
#include "core/CoreExports.h"
#include "core/ObjectPtr.h"
#include "core/ShellMalloc.h"
#include "platform/fs/Attributes.h"
#include "platform/shell/FileInfo.h"
#include "platform/ui/ImageList.h"

namespace zavro::today {

// The image-lists object by its slots: its class is final in the core's header, so a call
// through that class would be bound to the core's symbols at link time, while the core is only
// loaded when wanted. Outside the anonymous namespace: there, with no class deriving from it in
// sight, the compiler may take its calls for calls of pure functions.
class ImageListsSlots {
public:
    virtual ui::ImageListHandle GetOverlayImages() noexcept = 0;
    virtual ui::ImageListHandle GetSystemImages(int small) noexcept = 0;
    virtual int Release() noexcept = 0;

protected:
    ~ImageListsSlots() = default;
};

namespace {

// The core's large type icons.
std::vector<ui::Bitmap> typeIcons() {
    std::vector<ui::Bitmap> icons;
    auto* getMalloc = coreFunction<decltype(ZShellGetMalloc)>("ZShellGetMalloc");
    auto* special =
        coreFunction<decltype(ZShellGetSpecialFolderLocation)>("ZShellGetSpecialFolderLocation");
    ZShellMalloc* allocator = nullptr;
    Pidl* root = nullptr;
    if (getMalloc == nullptr || special == nullptr || getMalloc(&allocator) != 1 ||
        special(ui::kNoWindow, core::special::DeviceRoot, &root) != 0 || root == nullptr)
        return icons;
    if (root->folder != nullptr) {
        Pidl* items[] = {root};
        auto lists = core::createItemObject<ImageListsSlots>(*root->folder, ui::kNoWindow, items,
                                                             shell::object::ImageLists);
        if (lists) {
            const ui::ImageList large = ui::ImageList::fromHandle(lists->GetSystemImages(0));
            for (int index = 0; index < large.count(); ++index)
                icons.push_back(large.image(index));
        }
        root->folder->Release();
    }
    allocator->Free(root);
    return icons;
}

}  // namespace

std::vector<ui::Bitmap> shortcutIcons(std::span<const WString> paths) {
    std::vector<ui::Bitmap> icons;
    if (paths.empty())
        return icons;
    const std::vector<ui::Bitmap> types = typeIcons();
    if (types.empty())
        return icons;
    for (const WString& path : paths) {
        const WString full = !path.empty() && path.front() == u'\\' ? path : u"\\" + path;
        const auto attributes = fs::getAttributes(full);
        if (path == kSeparator || !attributes) {
            icons.emplace_back();
            continue;
        }
        const int index = shellinfo::fileInfo(full, *attributes).iconIndex;
        icons.push_back(index >= 0 && static_cast<std::size_t>(index) < types.size()
                            ? types[static_cast<std::size_t>(index)]
                            : ui::Bitmap());
    }
    return icons;
}

}  // namespace zavro::today
