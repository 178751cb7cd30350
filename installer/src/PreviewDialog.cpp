/*
 * Fetches a skin's preview picture from the update server, decodes it into a bitmap and shows it
 * in a modal dialog. The bitmap lives in showPreview and reaches the dialog procedure only as a
 * pointer in the init parameter, so it stays alive until dialogBox returns.
 */
#include "PreviewDialog.h"

#include "installer/UpdateRules.h"
#include "installer/UpdateServer.h"
#include "platform/image/Picture.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Static.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

namespace zavro::installer {

namespace {

inline constexpr std::uint32_t kTemplate = 40220;
inline constexpr int kPicture = 40221;

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        const auto* bitmap = reinterpret_cast<const ui::Bitmap*>(lParam);
        // A null pointer, sent when the address is empty or the fetch or decode failed, leaves the
        // picture control blank.
        if (bitmap != nullptr) {
            ui::sendDialogItemMessage(dialog, kPicture, ui::staticctl::msg::SetImage,
                                      ui::image::Bitmap, static_cast<ui::LParam>(bitmap->handle()));
        }
        return 1;
    }
    if (message == ui::msg::Command) {
        const int id = static_cast<int>(wParam & 0xFFFF);
        // Only OK and Cancel close the dialog, and the caller gets no result back.
        if (id == ui::id::Ok || id == ui::id::Cancel) {
            ui::endDialog(dialog, id);
            return 1;
        }
    }
    return 0;
}

}  // namespace

void showPreview(ui::WindowHandle owner, WStringView address) {
    std::optional<ui::Bitmap> bitmap;
    if (!address.empty()) {
        const auto bytes = fetchSmallFile(resolveAddress(updateBaseAddress(), address));
        if (bytes) {
            if (auto picture = image::decode(std::as_bytes(std::span(bytes->data(), bytes->size()))))
                bitmap = image::toBitmap(*picture);
        }
    }
    ui::dialogBox(support::textModule(), kTemplate, owner, &procedure,
                  reinterpret_cast<ui::LParam>(bitmap ? &*bitmap : nullptr));
}

}  // namespace zavro::installer
