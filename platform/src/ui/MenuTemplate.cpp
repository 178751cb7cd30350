/*
 * Turns menu templates into bytes and back. Each level is a 16-bit count followed by each item's
 * flags, id and text, with a popup's nested level written right after it. Decoding fails with
 * BadFormat when the reader fails or nesting goes past kMaxDepth.
 */
#include "TemplateBytes.h"
#include "platform/ui/Menu.h"

namespace zavro::ui {

namespace {

void writeItems(detail::TemplateWriter& out, std::span<const MenuTemplateItem> items) {
    out.u16(static_cast<std::uint32_t>(items.size()));
    for (const auto& item : items) {
        out.u32(item.flags);
        out.u32(item.id);
        out.str(item.text);
        if (item.flags & mf::Popup)
            writeItems(out, item.items);
    }
}

// Sub-menus nest at most this deep; a deeper template is broken.
constexpr int kMaxDepth = 16;

std::vector<MenuTemplateItem> readItems(detail::TemplateReader& in, int depth, bool& ok) {
    std::vector<MenuTemplateItem> items;
    // The depth is checked before the count is read, so a template nesting popups without end
    // stops at depth 17.
    if (depth > kMaxDepth) {
        ok = false;
        return items;
    }
    const std::size_t count = in.u16();
    // Stops as soon as the reader fails or a nested level has failed; decodeMenuTemplate then
    // drops the partial result.
    for (std::size_t i = 0; i < count && in.ok() && ok; ++i) {
        MenuTemplateItem item;
        item.flags = in.u32();
        item.id = in.u32();
        item.text = in.str();
        if (item.flags & mf::Popup)
            item.items = readItems(in, depth + 1, ok);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

std::vector<std::byte> encodeMenuTemplate(std::span<const MenuTemplateItem> items) {
    detail::TemplateWriter out;
    writeItems(out, items);
    return out.take();
}

Result<std::vector<MenuTemplateItem>> decodeMenuTemplate(std::span<const std::byte> bytes) {
    detail::TemplateReader in(bytes);
    bool ok = true;
    auto items = readItems(in, 0, ok);
    if (!ok || !in.ok())
        return Failure{err::BadFormat};
    return items;
}

}  // namespace zavro::ui
