#pragma once

// Makes the platform library "richink.dll" known, with its InitRichInkDLL.
namespace zavro::ui::richink::detail {

void registerRichInkLibrary();

}  // namespace zavro::ui::richink::detail
