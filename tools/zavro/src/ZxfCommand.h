#pragma once

#include <span>
#include <string_view>

namespace zavro::cli {

// zavro zxf encrypt|decrypt FILE --password P ...
int runZxfCommand(std::span<const std::string_view> args);

}  // namespace zavro::cli
