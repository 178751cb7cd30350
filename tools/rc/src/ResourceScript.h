#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/res/ResourceFormat.h"

namespace zavro::rc {

struct Resource {
    res::ResourceType type;
    std::uint32_t id;
    std::vector<std::byte> data;
};

// Compiles a resource script (UTF-8) into resources sorted by type and id. Files named by the
// script are read relative to `folder`. Throws ScriptError with the line of a mistake.
//
//   #define NAME 123                      names for numbers
//   STRINGTABLE BEGIN 710 "text" ... END  strings (BEGIN/END or braces)
//   4018 PNG "icons16.png"                a file's bytes (PNG, BITMAP, ICON, RCDATA)
//   200 DIALOG 0, 0, 160, 100             a dialog template: STYLE, EXSTYLE, CAPTION, FONT,
//     BEGIN LTEXT ... CONTROL ... END     then controls in dialog units (DIALOGEX alike)
//   300 MENU BEGIN POPUP "&File"          a menu template: POPUP with nested items, MENUITEM
//     BEGIN MENUITEM "&Open", 101 END END  "text", id [, GRAYED, CHECKED, INACTIVE], SEPARATOR
[[nodiscard]] std::vector<Resource> compileScript(std::string_view source,
                                                  const std::filesystem::path& folder);

}  // namespace zavro::rc
