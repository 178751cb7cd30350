#pragma once

#include "platform/ui/ImageList.h"

// The image-lists object (CreateItemObject id 1): the core's own 16-icon strip, which the list
// and the tree draw special items from, and the system image list of file types.
class ZShellImageLists final {
public:
    // The core's strip (small icons), made once per object and owned by it.
    virtual zavro::ui::ImageListHandle GetOverlayImages() noexcept;
    // The system image list of file-type icons, small or large; shared by the process.
    virtual zavro::ui::ImageListHandle GetSystemImages(int small) noexcept;
    virtual int Release() noexcept;

private:
    zavro::ui::ImageList m_strip;
};

namespace zavro::core {

// A new image-lists object, released with its Release.
[[nodiscard]] ZShellImageLists* makeImageLists();

// An image list cut from one of the core's PNG strips (empty when the resource is missing).
[[nodiscard]] ui::ImageList stripList(std::uint32_t id, int size);

// Resource numbers of the strips.
namespace iconStrip {
inline constexpr std::uint32_t CoreSmall = 4018;
inline constexpr std::uint32_t CoreLarge = 4020;
inline constexpr std::uint32_t TypesSmall = 4024;
inline constexpr std::uint32_t TypesLarge = 4025;
}  // namespace iconStrip

}  // namespace zavro::core
