/*
 * Shows an HTML file in the platform's HTML control and supplies the images it asks for. show
 * loads the control's library and replaces any earlier control with a new child window over the
 * given area. It then feeds the control the whole file followed by an end-of-source message, and
 * keeps the viewed file's folder for image lookups. onNotify answers each inline-image request by
 * reading and decoding the named file. It then hands the control either the bitmap or a failure
 * for that request's cookie.
 */
#include "HtmlPane.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fs/DevicePath.h"
#include "platform/fs/File.h"
#include "platform/image/Picture.h"
#include "platform/ui/Window.h"

namespace zavro::viewer {

namespace {

// An image's file: names relative to the viewed file's folder, with either separator.
WString imagePath(WStringView source, WStringView folder) {
    WString path(source);
    std::replace(path.begin(), path.end(), u'/', u'\\');
    // A name starting with a backslash is taken as a full path; any other, such as "img/a.png", is
    // looked up as img\a.png under the viewed file's folder.
    return path.starts_with(u'\\') ? path : fs::joinPath(folder, path);
}

std::optional<ui::Bitmap> decodeImage(WStringView path) {
    auto file =
        fs::File::open(path, fs::access::Read, fs::share::Read, fs::Disposition::OpenExisting);
    if (!file)
        return std::nullopt;
    std::vector<std::byte> bytes;
    // Read in 64 KiB pieces until a zero-length read; any read error or undecodable data drops the
    // image.
    std::vector<std::byte> chunk(64 * 1024);
    for (;;) {
        auto n = file->read(chunk);
        if (!n)
            return std::nullopt;
        if (*n == 0)
            break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(*n));
    }
    auto picture = image::decode(bytes);
    if (!picture)
        return std::nullopt;
    return image::toBitmap(*picture);
}

}  // namespace

bool HtmlPane::show(ui::WindowHandle parent, const ui::Rect& area, std::span<const std::byte> bytes,
                    WStringView filePath) {
    // The library is checked before the old control is closed, so a failure leaves any existing
    // control in place.
    if (!m_library.load())
        return false;
    close();
    // Stored before the control exists, because image requests are resolved against it.
    m_folder = fs::parentPath(filePath);
    m_control = ui::createWindow({.className = ui::htmlview::kClassName,
                                  .text = {},
                                  .style = ui::style::Child | ui::style::Visible,
                                  .exStyle = 0,
                                  .rect = area,
                                  .parent = parent});
    if (m_control == ui::kNoWindow)
        return false;
    // A byte-order mark makes the file UTF-16; otherwise it goes as 8-bit text.
    if (bytes.size() >= 2 && bytes[0] == std::byte{0xFF} && bytes[1] == std::byte{0xFE}) {
        std::u16string wide((bytes.size() - 2) / 2, u'\0');
        std::memcpy(wide.data(), bytes.data() + 2, wide.size() * 2);
        ui::sendMessage(m_control, ui::htmlview::msg::AddTextW, 0,
                        reinterpret_cast<ui::LParam>(wide.c_str()));
    } else {
        // Copied into a std::string so the control receives a terminated string; the span itself
        // carries no terminator.
        const std::string narrow(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        ui::sendMessage(m_control, ui::htmlview::msg::AddText, 0,
                        reinterpret_cast<ui::LParam>(narrow.c_str()));
    }
    ui::sendMessage(m_control, ui::htmlview::msg::EndOfSource);
    ui::setFocus(m_control);
    return true;
}

void HtmlPane::close() noexcept {
    if (m_control != ui::kNoWindow)
        ui::destroyWindow(m_control);
    m_control = ui::kNoWindow;
}

void HtmlPane::place(const ui::Rect& area) noexcept {
    if (m_control != ui::kNoWindow)
        ui::moveWindow(m_control, area);
}

bool HtmlPane::onNotify(const ui::htmlview::Notification& notification) {
    // Notifications from other windows return false so the caller can route them elsewhere.
    if (m_control == ui::kNoWindow || notification.header.from != m_control)
        return false;
    if (notification.header.code == ui::htmlview::notify::InlineImage) {
        const auto bitmap = notification.target
                                ? decodeImage(imagePath(notification.target, m_folder))
                                : std::nullopt;
        if (bitmap) {
            ui::sendMessage(m_control, ui::htmlview::msg::SetImage, notification.cookie,
                            reinterpret_cast<ui::LParam>(&*bitmap));
        } else {
            ui::sendMessage(m_control, ui::htmlview::msg::ImageFail, notification.cookie);
        }
    }
    // True for every notification from this control, whether or not it asked for an image.
    return true;
}

}  // namespace zavro::viewer
