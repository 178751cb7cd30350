#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The binary editor control of the value dialogs: rows of four bytes in "Courier New" with a
// vertical scroll bar, edited with the pen and the keys (see BinaryBuffer).
namespace zavro::registryfolders {

inline constexpr WStringView kBinaryEditorClass = u"ZRegBinaryEdit";

bool registerBinaryEditor() noexcept;

void setBinaryEditorData(ui::WindowHandle editor, std::span<const std::byte> data) noexcept;
[[nodiscard]] std::vector<std::byte> binaryEditorData(ui::WindowHandle editor);

}  // namespace zavro::registryfolders
