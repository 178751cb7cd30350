#pragma once

#include <string>
#include <string_view>

namespace zavro {

// System text is UTF-16 wherever the data model says so; UTF-8 only at the host boundary.
using WString = std::u16string;
using WStringView = std::u16string_view;

}  // namespace zavro
