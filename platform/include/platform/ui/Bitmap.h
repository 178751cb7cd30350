#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/base/Result.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/Types.h"

using cairo_surface_t = struct _cairo_surface;

// Bitmaps: 32-bit pixels with alpha (icons are bitmaps too), or 8-bit alpha masks.
namespace zavro::ui {

// The number that image messages carry (the static control's set-image message).
enum class BitmapHandle : std::uintptr_t {};
inline constexpr BitmapHandle kNoBitmap{};

// Image types of the image messages.
namespace image {
inline constexpr WParam Bitmap = 0;
inline constexpr WParam Icon = 1;
}  // namespace image

class Bitmap {
public:
    Bitmap() = default;
    // A bitmap of the given size, fully transparent.
    static Bitmap create(int width, int height);
    // An 8-bit alpha mask, fully transparent.
    static Bitmap createMask(int width, int height);
    static Result<Bitmap> fromPng(std::span<const std::byte> bytes);
    static Result<Bitmap> loadPng(const std::filesystem::path& path);
    // A PNG image of the module (type Png, else Icon); err::NotFound when missing.
    static Result<Bitmap> fromResource(const res::ResourceModule& module, std::uint32_t id);
    // The bitmap a handle names, or a null bitmap.
    [[nodiscard]] static Bitmap fromHandle(BitmapHandle handle);

    [[nodiscard]] bool valid() const noexcept { return m_data != nullptr; }
    [[nodiscard]] int width() const noexcept;
    [[nodiscard]] int height() const noexcept;
    [[nodiscard]] BitmapHandle handle() const noexcept;
    [[nodiscard]] cairo_surface_t* surface() const noexcept;
    // The colour of one pixel (alpha dropped; premultiplied channels undone).
    [[nodiscard]] Color pixel(int x, int y) const noexcept;
    [[nodiscard]] std::uint8_t alpha(int x, int y) const noexcept;
    Result<void> savePng(const std::filesystem::path& path) const;

    struct Data;

private:
    explicit Bitmap(std::shared_ptr<Data> data) : m_data(std::move(data)) {}
    std::shared_ptr<Data> m_data;
};

}  // namespace zavro::ui
