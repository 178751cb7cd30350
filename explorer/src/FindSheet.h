#pragma once

#include <optional>

#include "FindSession.h"
#include "platform/ui/Types.h"

// The Find command's sheet: "Поиск" and "Дополнительно", run modally over the owner.
namespace zavro::explorer {

// The folder a search from `path` starts in: the path itself or its nearest existing parent,
// "\" when none exists.
[[nodiscard]] WString nearestExistingFolder(WStringView path);

// Runs the sheet; the hit the user tapped, if any, for the owner to open.
std::optional<FindOutcome> runFindSheet(ui::WindowHandle owner, WStringView settingsKey,
                                        WStringView startFolder);

}  // namespace zavro::explorer
