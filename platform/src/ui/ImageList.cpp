/*
 * Holds a list of equal-size bitmaps in shared Data and gives each list a handle, the address of
 * that Data, found again through a registry of weak pointers whose entries each Data's deleter
 * removes. Images come in by cutting a strip into tiles or by copying the top-left corner of a
 * single bitmap, with an optional mask colour made transparent. Overlay numbers 1 to 15 name
 * images stored as index plus one. draw paints an image, blends in the highlight for the selected
 * or focused state, and lays the chosen overlay on top.
 */
#include "platform/ui/ImageList.h"

#include <array>
#include <cairo.h>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/ui/DeviceContext.h"

namespace zavro::ui {

struct ImageList::Data {
    Size size;
    std::vector<Bitmap> images;
    // Entry 0 stays unused, since setOverlayImage only accepts overlay numbers 1 to 15.
    std::array<int, 16> overlays{};  // image index + 1 per overlay number; 0 for none
};

namespace {

std::mutex g_registryMutex;
std::unordered_map<std::uintptr_t, std::weak_ptr<ImageList::Data>>& registry() {
    static std::unordered_map<std::uintptr_t, std::weak_ptr<ImageList::Data>> lists;
    return lists;
}

// A copy of one image of the source at the list's size, with the mask colour made transparent.
Bitmap cut(const Bitmap& source, const Rect& from, std::optional<Color> mask) {
    Bitmap image = Bitmap::create(from.width(), from.height());
    {
        DeviceContext dc(image);
        dc.drawBitmap(source, {0, 0, from.width(), from.height()}, from);
    }
    if (!mask)
        return image;
    Bitmap keyed = Bitmap::create(from.width(), from.height());
    DeviceContext dc(keyed);
    dc.transparentBlit(image, {0, 0, from.width(), from.height()},
                       {0, 0, from.width(), from.height()}, *mask);
    return keyed;
}

}  // namespace

ImageList ImageList::create(Size imageSize) {
    // The deleter removes the registry entry before the Data goes, so a stale handle finds
    // nothing.
    auto data = std::shared_ptr<Data>(new Data{imageSize, {}, {}}, [](Data* d) {
        {
            const std::lock_guard lock(g_registryMutex);
            registry().erase(reinterpret_cast<std::uintptr_t>(d));
        }
        std::default_delete<Data>()(d);
    });
    const std::lock_guard lock(g_registryMutex);
    registry()[reinterpret_cast<std::uintptr_t>(data.get())] = data;
    return ImageList(std::move(data));
}

ImageList ImageList::fromHandle(ImageListHandle handle) {
    const std::lock_guard lock(g_registryMutex);
    const auto it = registry().find(static_cast<std::uintptr_t>(handle));
    // An unknown handle gives an empty list. So does an expired one, whose lock yields null data,
    // and every member then acts on that null data as on an empty list.
    return it == registry().end() ? ImageList() : ImageList(it->second.lock());
}

ImageListHandle ImageList::handle() const noexcept {
    return static_cast<ImageListHandle>(reinterpret_cast<std::uintptr_t>(m_data.get()));
}

Size ImageList::imageSize() const noexcept {
    return m_data ? m_data->size : Size{};
}

int ImageList::count() const noexcept {
    return m_data ? static_cast<int>(m_data->images.size()) : 0;
}

// The strip's width must be a whole number of images and its height at least one image; any rows
// below that are ignored. A 64x16 strip with 16x16 images adds 4 images, left to right, and
// returns the index of the first of them.
int ImageList::addStrip(const Bitmap& strip, std::optional<Color> maskColor) {
    if (!m_data || !strip.valid() || m_data->size.cx <= 0 || strip.width() % m_data->size.cx != 0 ||
        strip.height() < m_data->size.cy)
        return -1;
    const int first = count();
    for (int x = 0; x < strip.width(); x += m_data->size.cx)
        m_data->images.push_back(
            cut(strip, Rect::fromSize(x, 0, m_data->size.cx, m_data->size.cy), maskColor));
    return first;
}

int ImageList::add(const Bitmap& image) {
    if (!m_data || !image.valid())
        return -1;
    // Only the top-left corner, at the list's image size, is copied.
    m_data->images.push_back(cut(image, {0, 0, m_data->size.cx, m_data->size.cy}, std::nullopt));
    return count() - 1;
}

bool ImageList::replace(int index, const Bitmap& image) {
    if (!m_data || index < 0 || index >= count() || !image.valid())
        return false;
    m_data->images[static_cast<std::size_t>(index)] =
        cut(image, {0, 0, m_data->size.cx, m_data->size.cy}, std::nullopt);
    return true;
}

bool ImageList::remove(int index) {
    if (!m_data)
        return false;
    // An index of -1 empties the list and clears every overlay.
    if (index == -1) {
        m_data->images.clear();
        m_data->overlays.fill(0);
        return true;
    }
    if (index < 0 || index >= count())
        return false;
    m_data->images.erase(m_data->images.begin() + index);
    // Stored entries are index plus one. Removing image 2 clears overlays stored as 3 and moves
    // those above down, so a stored 6 (image 5) becomes 5 (image 4).
    for (int& overlay : m_data->overlays) {
        if (overlay == index + 1)
            overlay = 0;
        else if (overlay > index + 1)
            --overlay;
    }
    return true;
}

Bitmap ImageList::image(int index) const {
    if (!m_data || index < 0 || index >= count())
        return {};
    return m_data->images[static_cast<std::size_t>(index)];
}

bool ImageList::setOverlayImage(int image, int overlay) {
    if (!m_data || image < 0 || image >= count() || overlay < 1 || overlay > 15)
        return false;
    m_data->overlays[static_cast<std::size_t>(overlay)] = image + 1;
    return true;
}

void ImageList::draw(DeviceContext& dc, int index, Point at, std::uint32_t style) const {
    const Bitmap picture = image(index);
    if (!picture.valid())
        return;
    dc.drawBitmap(picture, at);
    // Selected blends the highlight at 50%; otherwise Focus blends it at 25%.
    const double blend = (style & ild::Selected) ? 0.5 : (style & ild::Focus) ? 0.25 : 0.0;
    if (blend > 0) {
        // The highlight laid over the image's own pixels only.
        const Color c = sysColor(color::Highlight);
        cairo_t* cr = dc.cairo();
        cairo_save(cr);
        cairo_set_source_rgba(cr, redOf(c) / 255.0, greenOf(c) / 255.0, blueOf(c) / 255.0, blend);
        // The image's own alpha is the mask, so transparent pixels stay untouched.
        cairo_mask_surface(cr, picture.surface(), at.x, at.y);
        cairo_restore(cr);
    }
    const int overlay = static_cast<int>((style & ild::OverlayMask) >> 8);
    if (overlay > 0) {
        // An unset overlay holds 0, which gives -1 here, and nothing is drawn.
        const int overlayImage = m_data->overlays[static_cast<std::size_t>(overlay)] - 1;
        if (overlayImage >= 0)
            dc.drawBitmap(image(overlayImage), at);
    }
}

}  // namespace zavro::ui
