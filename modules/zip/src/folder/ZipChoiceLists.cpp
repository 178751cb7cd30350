/*
 * Fills dialog combo boxes with runs of resource texts and reads back the chosen row. It also maps
 * compression levels to and from the rows of the level lists, whose rows follow the kLevels order,
 * so the result of levelIndex can be passed to fillChoices and the result of chosenIndex can be
 * passed to levelAt.
 */
#include "ZipDialogs.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "support/Texts.h"

namespace zavro::zip {

namespace {

// The levels of the level lists' entries, best first.
constexpr std::uint32_t kLevels[] = {9, 5, 3, 1, 0};

}  // namespace

// Adds one row per text id, from firstText to lastText inclusive, so row i shows text firstText +
// i; the row `selected` is then made current.
void fillChoices(ui::WindowHandle dialog, int combo, std::uint32_t firstText,
                 std::uint32_t lastText, int selected) {
    for (std::uint32_t text = firstText; text <= lastText; ++text) {
        const WString label = support::loadText(text);
        ui::sendDialogItemMessage(dialog, combo, ui::combobox::msg::AddString, 0,
                                  ui::toLParam(label.c_str()));
    }
    ui::sendDialogItemMessage(dialog, combo, ui::combobox::msg::SetCurSel,
                              static_cast<ui::WParam>(selected));
}

int chosenIndex(ui::WindowHandle dialog, int combo) {
    return static_cast<int>(
        ui::sendDialogItemMessage(dialog, combo, ui::combobox::msg::GetCurSel));
}

// Row of a level in kLevels: level 3 gives 2, and an unlisted level such as 7 gives -1.
int levelIndex(std::uint32_t level) noexcept {
    const auto* found = std::find(std::begin(kLevels), std::end(kLevels), level);
    return found == std::end(kLevels) ? -1 : static_cast<int>(found - std::begin(kLevels));
}

// Inverse of levelIndex: any index outside 0..4 falls back to level 5.
std::uint32_t levelAt(int index) noexcept {
    return index < 0 || index >= static_cast<int>(std::size(kLevels))
               ? 5
               : kLevels[static_cast<std::size_t>(index)];
}

}  // namespace zavro::zip
