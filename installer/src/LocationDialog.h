#pragma once

#include <optional>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The dialog "Выбор Расположения и Языка": where the packages go and in which language.
namespace zavro::installer {

struct LocationOptions {
    bool chooseStorage = false;         // the list of storages shows only when allowed
    std::vector<WString> cards;         // storage card names, after the main memory
    std::optional<WString> proposedCard;
    std::vector<WString> languages;     // the language list shows only with two or more
    WString language;
};

struct LocationChoice {
    WString destination;  // "\<card>\", or empty for the main memory
    WString language;
};

// Nothing when the user cancels.
[[nodiscard]] std::optional<LocationChoice> chooseLocation(ui::WindowHandle owner,
                                                           const LocationOptions& options);

}  // namespace zavro::installer
