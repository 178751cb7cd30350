/*
 * Turns a dialog template and its items into bytes and reads them back. encode writes the header
 * (style, extended style, rectangle, font points, face, caption) and then a 16-bit item count
 * followed by each item's style, extended style, rectangle, id, class name and text. decode reads
 * the same fields in the same order, so any change to one side must be made to the other. Reads go
 * on after a failure and are only checked at the end, where any failed read turns the whole result
 * into BadFormat.
 */
#include "platform/ui/DialogTemplate.h"

#include "TemplateBytes.h"

namespace zavro::ui {

namespace {

// A rectangle is stored as position and size, not as its far edges: left 10, top 20, right 110,
// bottom 70 is written as 10, 20, 100, 50.
void writeRect(detail::TemplateWriter& out, const Rect& r) {
    out.i16(r.left);
    out.i16(r.top);
    out.i16(r.width());
    out.i16(r.height());
}

// Rebuilds the rectangle from position and size, the inverse of writeRect.
Rect readRect(detail::TemplateReader& in) {
    const int x = in.i16();
    const int y = in.i16();
    const int cx = in.i16();
    const int cy = in.i16();
    return Rect::fromSize(x, y, cx, cy);
}

}  // namespace

std::vector<std::byte> DialogTemplate::encode() const {
    detail::TemplateWriter out;
    out.u32(style);
    out.u32(exStyle);
    writeRect(out, rect);
    out.u16(static_cast<std::uint32_t>(fontPoints));
    out.str(fontFace);
    out.str(caption);
    out.u16(static_cast<std::uint32_t>(items.size()));
    for (const auto& item : items) {
        out.u32(item.style);
        out.u32(item.exStyle);
        writeRect(out, item.rect);
        out.u32(static_cast<std::uint32_t>(item.id));
        out.str(item.className);
        out.str(item.text);
    }
    return out.take();
}

Result<DialogTemplate> DialogTemplate::decode(std::span<const std::byte> bytes) {
    detail::TemplateReader in(bytes);
    DialogTemplate result;
    result.style = in.u32();
    result.exStyle = in.u32();
    result.rect = readRect(in);
    result.fontPoints = in.u16();
    result.fontFace = in.str();
    result.caption = in.str();
    const std::size_t count = in.u16();
    // Stops as soon as the reader fails, so a count read from damaged bytes does not keep adding
    // empty items.
    for (std::size_t i = 0; i < count && in.ok(); ++i) {
        DialogItemTemplate item;
        item.style = in.u32();
        item.exStyle = in.u32();
        item.rect = readRect(in);
        item.id = static_cast<std::int32_t>(in.u32());
        item.className = in.str();
        item.text = in.str();
        result.items.push_back(std::move(item));
    }
    // Catches a failure in any earlier read, header fields included; the partly filled result is
    // dropped.
    if (!in.ok())
        return Failure{err::BadFormat};
    return result;
}

}  // namespace zavro::ui
