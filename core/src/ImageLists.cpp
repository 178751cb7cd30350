/*
 * stripList cuts a PNG resource of the running module into square images; a missing resource or a
 * failed decode leaves the list without images. Each object builds its overlay list on first
 * request. The two system lists are built once per process and shared by all objects.
 */
#include "core/ImageLists.h"

#include <memory>
#include <mutex>

#include "support/LanguageModule.h"

namespace zavro::core {

// An image list cut from one of the core's PNG strips.
ui::ImageList stripList(std::uint32_t id, int size) {
    ui::ImageList list = ui::ImageList::create({size, size});
    const auto png = support::ownModule().find(res::ResourceType::Png, id);
    if (png) {
        if (auto bitmap = ui::Bitmap::fromPng(*png))
            list.addStrip(*bitmap);
    }
    return list;
}

ZShellImageLists* makeImageLists() {
    // The caller owns the object until its Release.
    return std::make_unique<ZShellImageLists>().release();
}

}  // namespace zavro::core

zavro::ui::ImageListHandle ZShellImageLists::GetOverlayImages() noexcept {
    if (!m_strip.valid())
        m_strip = zavro::core::stripList(zavro::core::iconStrip::CoreSmall, 16);
    return m_strip.handle();
}

zavro::ui::ImageListHandle ZShellImageLists::GetSystemImages(int small) noexcept {
    static std::once_flag once;
    static zavro::ui::ImageList smallList, largeList;
    std::call_once(once, [] {
        smallList = zavro::core::stripList(zavro::core::iconStrip::TypesSmall, 16);
        largeList = zavro::core::stripList(zavro::core::iconStrip::TypesLarge, 32);
    });
    return small ? smallList.handle() : largeList.handle();
}

// Deletes the object on return; it must not be used after Release.
int ZShellImageLists::Release() noexcept {
    std::unique_ptr<ZShellImageLists> self(this);
    return 0;
}
