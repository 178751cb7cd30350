#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Types.h"

namespace zavro::ui {
class DeviceContext;

// The number that list, tree and toolbar messages carry for an image list.
enum class ImageListHandle : std::uintptr_t {};
inline constexpr ImageListHandle kNoImageList{};

// Drawing styles of ImageList::draw.
namespace ild {
inline constexpr std::uint32_t Normal = 0x0000;
inline constexpr std::uint32_t Focus = 0x0002;     // blended a quarter with the highlight
inline constexpr std::uint32_t Selected = 0x0004;  // blended half with the highlight
inline constexpr std::uint32_t OverlayMask = 0x0F00;
// The overlay (1..15) to draw on top of the image.
[[nodiscard]] constexpr std::uint32_t overlay(int index) noexcept {
    return static_cast<std::uint32_t>(index & 0xF) << 8;
}
}  // namespace ild

// Images of one size (icons), added one by one or cut from a strip, drawn with their alpha, and
// overlays (images drawn over others, such as a shortcut arrow).
class ImageList {
public:
    ImageList() = default;
    static ImageList create(Size imageSize);
    [[nodiscard]] static ImageList fromHandle(ImageListHandle handle);

    [[nodiscard]] bool valid() const noexcept { return m_data != nullptr; }
    [[nodiscard]] ImageListHandle handle() const noexcept;
    [[nodiscard]] Size imageSize() const noexcept;
    [[nodiscard]] int count() const noexcept;

    // Cuts a strip (as wide as a whole number of images) into images; the pixels of the mask
    // colour become transparent. The index of the first image, or -1.
    int addStrip(const Bitmap& strip, std::optional<Color> maskColor = std::nullopt);
    int add(const Bitmap& image);
    bool replace(int index, const Bitmap& image);
    // Removes one image, or all with -1.
    bool remove(int index);
    [[nodiscard]] Bitmap image(int index) const;
    // Makes an image the overlay with the number (1..15).
    bool setOverlayImage(int image, int overlay);
    void draw(DeviceContext& dc, int index, Point at, std::uint32_t style = ild::Normal) const;

    struct Data;

private:
    explicit ImageList(std::shared_ptr<Data> data) : m_data(std::move(data)) {}
    std::shared_ptr<Data> m_data;
};

}  // namespace zavro::ui
