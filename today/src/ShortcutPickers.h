#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// Choosing what a new shortcut points at: a program of the Start menu, a document or a folder
// (the last two with the core's dialogs, loaded on demand).
namespace zavro::today {

// Every ".lnk" of the Start menu's programs folder and its direct sub-folders, except "icon.lnk"
// and those already in the list, sorted by file name without regard to case.
[[nodiscard]] std::vector<WString> startMenuPrograms(std::span<const WString> present);

// Whether the core's dialogs can be had (documents and folders need them).
[[nodiscard]] bool coreDialogsAvailable();

[[nodiscard]] std::optional<WString> chooseProgram(ui::WindowHandle owner,
                                                   std::span<const WString> present);
[[nodiscard]] std::optional<WString> chooseDocument(ui::WindowHandle owner);
[[nodiscard]] std::optional<WString> chooseFolder(ui::WindowHandle owner);

}  // namespace zavro::today
