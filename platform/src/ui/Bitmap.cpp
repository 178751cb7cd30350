/*
 * Wraps cairo image surfaces in shared, reference-counted Bitmap data and lets a numeric handle
 * find that data again. Every construction path goes through wrap, which records the data's
 * address in a mutex-guarded registry of weak pointers; the custom deleter removes that entry
 * before the surface is destroyed. fromHandle uses the registry to rebuild a Bitmap from a handle
 * produced by handle(). PNG loaders pass cairo's result through checked, which turns a failed
 * surface into BadFormat. Pixel readers flush the surface before reading its raw memory.
 */
#include "platform/ui/Bitmap.h"

#include <cairo.h>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace zavro::ui {

// Sole owner of the cairo surface, released once when the last shared owner lets go.
struct Bitmap::Data {
    cairo_surface_t* surface = nullptr;
    ~Data() {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

namespace {

// Guards every read and write of the registry, including the erase done by wrap's deleter.
std::mutex g_registryMutex;
// Maps a data address (the value a handle carries) to a weak pointer, so the registry itself never
// keeps a bitmap alive.
std::unordered_map<std::uintptr_t, std::weak_ptr<Bitmap::Data>>& registry() {
    static std::unordered_map<std::uintptr_t, std::weak_ptr<Bitmap::Data>> bitmaps;
    return bitmaps;
}

std::shared_ptr<Bitmap::Data> wrap(cairo_surface_t* surface) {
    // The deleter erases the registry entry under the lock before deleting the data. A fromHandle
    // that runs after the last owner is gone but before this erase gets an expired weak pointer,
    // and lock() then yields an empty Bitmap.
    auto data = std::shared_ptr<Bitmap::Data>(new Bitmap::Data{surface}, [](Bitmap::Data* d) {
        {
            const std::lock_guard lock(g_registryMutex);
            registry().erase(reinterpret_cast<std::uintptr_t>(d));
        }
        std::default_delete<Bitmap::Data>()(d);
    });
    const std::lock_guard lock(g_registryMutex);
    // Registration happens after the shared pointer exists, so the key is the same address that
    // handle() later reports.
    registry()[reinterpret_cast<std::uintptr_t>(data.get())] = data;
    return data;
}

struct PngReader {
    std::span<const std::byte> bytes;
    std::size_t offset = 0;
};

// Cairo's PNG read callback. It fails instead of reading short: with 100 bytes, offset 96 and a
// request for 8, only 4 remain, so it returns READ_ERROR and a truncated PNG becomes a decode
// failure.
cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->bytes.size() - reader->offset < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// On a cairo error status the surface is destroyed here and not wrapped, so a failed load leaves
// nothing registered. Read errors and undecodable data both end up as BadFormat.
Result<Bitmap> checked(cairo_surface_t* surface, Bitmap (*make)(cairo_surface_t*)) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return Failure{err::BadFormat};
    }
    return make(surface);
}

}  // namespace

Bitmap Bitmap::create(int width, int height) {
    return Bitmap(wrap(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)));
}

Bitmap Bitmap::createMask(int width, int height) {
    return Bitmap(wrap(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)));
}

Result<Bitmap> Bitmap::fromPng(std::span<const std::byte> bytes) {
    PngReader reader{bytes};
    return checked(cairo_image_surface_create_from_png_stream(readPng, &reader),
                   [](cairo_surface_t* s) { return Bitmap(wrap(s)); });
}

// The existence test comes first so a missing file reports FileNotFound instead of the BadFormat
// that cairo's failure would give.
Result<Bitmap> Bitmap::loadPng(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path))
        return Failure{err::FileNotFound};
    return checked(cairo_image_surface_create_from_png(path.c_str()),
                   [](cairo_surface_t* s) { return Bitmap(wrap(s)); });
}

Result<Bitmap> Bitmap::fromResource(const res::ResourceModule& module, std::uint32_t id) {
    // Png is tried before Icon. The first type that has the id is decoded, and its result is
    // returned even if decoding fails, so a later type is not tried.
    for (const auto type : {res::ResourceType::Png, res::ResourceType::Icon}) {
        if (const auto bytes = module.find(type, id))
            return fromPng(*bytes);
    }
    return Failure{err::NotFound};
}

// A handle is the data's address. An unknown handle, or one whose bitmap has already been
// released, gives an empty Bitmap.
Bitmap Bitmap::fromHandle(BitmapHandle handle) {
    const std::lock_guard lock(g_registryMutex);
    const auto it = registry().find(static_cast<std::uintptr_t>(handle));
    if (it == registry().end())
        return {};
    return Bitmap(it->second.lock());
}

int Bitmap::width() const noexcept {
    return m_data ? cairo_image_surface_get_width(m_data->surface) : 0;
}

int Bitmap::height() const noexcept {
    return m_data ? cairo_image_surface_get_height(m_data->surface) : 0;
}

BitmapHandle Bitmap::handle() const noexcept {
    return static_cast<BitmapHandle>(reinterpret_cast<std::uintptr_t>(m_data.get()));
}

cairo_surface_t* Bitmap::surface() const noexcept {
    return m_data ? m_data->surface : nullptr;
}

// Coordinates outside the bitmap, and an empty bitmap, give 0. A8 keeps one byte per pixel. ARGB32
// holds a native-endian 32-bit word with alpha in the top byte. Any other format is treated as
// fully opaque.
std::uint8_t Bitmap::alpha(int x, int y) const noexcept {
    if (!m_data || x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    cairo_surface_flush(m_data->surface);
    const unsigned char* row =
        cairo_image_surface_get_data(m_data->surface) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_data->surface);
    switch (cairo_image_surface_get_format(m_data->surface)) {
        case CAIRO_FORMAT_A8:
            return row[x];
        case CAIRO_FORMAT_ARGB32: {
            std::uint32_t value;
            std::memcpy(&value, row + x * 4, 4);
            return static_cast<std::uint8_t>(value >> 24);
        }
        default:
            return 255;
    }
}

// Cairo stores colour premultiplied by alpha, so partly transparent pixels are scaled back. With
// a=128 and stored red 64, red becomes 64*255/128 = 127. A8 masks and out-of-range points return
// 0. Formats other than ARGB32 are read with alpha taken as 255, so no division happens.
Color Bitmap::pixel(int x, int y) const noexcept {
    if (!m_data || x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    cairo_surface_flush(m_data->surface);
    const cairo_format_t format = cairo_image_surface_get_format(m_data->surface);
    if (format == CAIRO_FORMAT_A8)
        return 0;
    const unsigned char* row =
        cairo_image_surface_get_data(m_data->surface) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_data->surface);
    std::uint32_t value;
    std::memcpy(&value, row + x * 4, 4);
    int a = format == CAIRO_FORMAT_ARGB32 ? static_cast<int>(value >> 24) : 255;
    int r = (value >> 16) & 0xFF;
    int g = (value >> 8) & 0xFF;
    int b = value & 0xFF;
    if (a > 0 && a < 255) {
        r = r * 255 / a;
        g = g * 255 / a;
        b = b * 255 / a;
    }
    return rgb(r, g, b);
}

// An empty bitmap has no surface to write and fails with InvalidParameter. Pending drawing is
// flushed first so it appears in the file.
Result<void> Bitmap::savePng(const std::filesystem::path& path) const {
    if (!m_data)
        return Failure{err::InvalidParameter};
    cairo_surface_flush(m_data->surface);
    if (cairo_surface_write_to_png(m_data->surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        return Failure{err::WriteFault};
    return {};
}

}  // namespace zavro::ui
