#pragma once

#include <cstdint>

#include "platform/res/ResourceModule.h"
#include "platform/ui/Types.h"

// The progress window of long operations: a modeless dialog with a status text, two lines
// (label and path), the main bar, and for operations over many files an overall bar. It is
// driven by the progress messages of support/ProgressMessages.h, each of which answers 1 once
// Cancel was pressed. The archive and FTP modules use the same window.

// What the progress window is made from.
struct ZProgressWindowRecord {
    std::uint32_t size;  // sizeof(ZProgressWindowRecord), else no window
    zavro::ui::WindowHandle parent;
    const zavro::res::ResourceModule* module;  // whose template 244 to use, when asked below
    std::uint32_t range;                       // the main bar's range, 0 to this
    std::uint32_t reserved1;
    std::uint32_t useModuleTemplate;  // non-zero: the module's template, as laid out there
    std::uint32_t reserved2;
};

extern "C" {
zavro::ui::WindowHandle ZShellCreateSinglProgressWnd(const ZProgressWindowRecord* record) noexcept;
zavro::ui::WindowHandle ZShellCreateMultiProgressWnd(const ZProgressWindowRecord* record) noexcept;
}

namespace zavro::core::progressWindow {
inline constexpr std::uint32_t kTemplate = 244;
inline constexpr int Status = 245;
inline constexpr int FirstLine = 246;
inline constexpr int SecondLine = 247;
inline constexpr int MainBar = 248;
inline constexpr int OverallBar = 249;
inline constexpr int Cancel = 2;

// A line's text: the label and the path, the path cut from the left with "..." when the line
// holds fewer characters.
[[nodiscard]] WString lineText(WStringView label, WStringView path, std::size_t characters);
}  // namespace zavro::core::progressWindow
