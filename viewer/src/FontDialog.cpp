/*
 * Runs the modal font dialog: a list of the host's font faces and a size box offering common
 * heights. askFont passes an Exchange holding the current choice. At InitDialog the procedure
 * stores it and fill populates the controls; on OK read turns the controls back into a FontChoice
 * kept in confirmed. The setting holds the height negative, so fill shows its absolute value and
 * read negates the typed size again. A size outside 1 to kLargestSize makes read return nothing,
 * which askFont passes on even after OK.
 */
#include "FontDialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/text/Utf.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

namespace zavro::viewer {

namespace {

// Character heights offered in the size box; any other may be typed.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 28, 36};
// Larger heights are refused as typing slips.
constexpr int kLargestSize = 144;

// choice is read once at InitDialog; confirmed is filled only by the OK handler and may still be
// empty then.
struct Exchange {
    FontChoice choice;
    std::optional<FontChoice> confirmed;
};

void fill(ui::WindowHandle dialog, const FontChoice& current) {
    const ui::WindowHandle faces = ui::getDialogItem(dialog, fontDialog::Faces);
    for (const WString& face : ui::fontFaces())
        ui::sendMessage(faces, ui::listbox::msg::AddString, 0,
                        reinterpret_cast<ui::LParam>(face.c_str()));
    // A face the host lacks still shows as the chosen one.
    const auto at = [&] {
        return ui::sendMessage(faces, ui::listbox::msg::FindStringExact,
                               static_cast<ui::WParam>(-1),
                               reinterpret_cast<ui::LParam>(current.face.c_str()));
    };
    // When the current face is missing it is added, and at() is called again below because the add
    // can change the face's index.
    if (at() == ui::listbox::kError)
        ui::sendMessage(faces, ui::listbox::msg::AddString, 0,
                        reinterpret_cast<ui::LParam>(current.face.c_str()));
    // Selecting and scrolling to the face makes the current choice visible when the dialog opens.
    ui::sendMessage(faces, ui::listbox::msg::SetCurSel, static_cast<ui::WParam>(at()));
    ui::sendMessage(faces, ui::listbox::msg::SetTopIndex, static_cast<ui::WParam>(at()));

    const ui::WindowHandle sizes = ui::getDialogItem(dialog, fontDialog::Size);
    for (int size : kSizes) {
        const WString text = text::fromUtf8(std::to_string(size));
        ui::sendMessage(sizes, ui::combobox::msg::AddString, 0,
                        reinterpret_cast<ui::LParam>(text.c_str()));
    }
    // Example: a stored height of -12 shows as 12.
    ui::setDialogItemInt(dialog, fontDialog::Size, std::abs(current.height));
}

// The dialog's choice; nothing when the size is out of reason.
std::optional<FontChoice> read(ui::WindowHandle dialog) {
    const ui::WindowHandle faces = ui::getDialogItem(dialog, fontDialog::Faces);
    const auto index = ui::sendMessage(faces, ui::listbox::msg::GetCurSel);
    const auto size = ui::getDialogItemInt(dialog, fontDialog::Size);
    // A negative index means no face is selected; a missing or non-numeric size, zero, a negative
    // value or one above 144 are all refused.
    if (index < 0 || !size || *size <= 0 || *size > kLargestSize)
        return std::nullopt;
    const auto length = ui::sendMessage(faces, ui::listbox::msg::GetTextLen, index);
    // A negative length from the list gives an empty face instead of a huge allocation.
    WString face(static_cast<std::size_t>(std::max<ui::LResult>(0, length)), u'\0');
    ui::sendMessage(faces, ui::listbox::msg::GetText, static_cast<ui::WParam>(index),
                    reinterpret_cast<ui::LParam>(face.data()));
    // Negated back to the setting's form: typing 16 yields height -16.
    return FontChoice{std::move(face), -*size};
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    switch (message) {
        case ui::msg::InitDialog:
            ui::setWindowLong(dialog, ui::wl::UserData, lParam);
            fill(dialog, reinterpret_cast<const Exchange*>(lParam)->choice);
            return 1;
        case ui::msg::Command: {
            const int id = static_cast<int>(wParam & 0xFFFF);
            if (id == ui::id::Ok) {
                auto* exchange =
                    reinterpret_cast<Exchange*>(ui::getWindowLong(dialog, ui::wl::UserData));
                // May be empty; the dialog still ends with OK, and askFont then returns nothing.
                exchange->confirmed = read(dialog);
                ui::endDialog(dialog, ui::id::Ok);
                return 1;
            }
            if (id == ui::id::Cancel) {
                ui::endDialog(dialog, ui::id::Cancel);
                return 1;
            }
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace

std::optional<FontChoice> askFont(ui::WindowHandle owner, const FontChoice& current) {
    Exchange exchange{current, std::nullopt};
    const std::intptr_t answer = ui::dialogBox(support::textModule(), fontDialog::Template, owner,
                                               &procedure, reinterpret_cast<ui::LParam>(&exchange));
    // Cancel returns nothing whatever confirmed holds.
    if (answer != ui::id::Ok)
        return std::nullopt;
    return exchange.confirmed;
}

}  // namespace zavro::viewer
