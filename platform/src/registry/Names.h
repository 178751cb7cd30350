#pragma once

#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

namespace zavro::registry {

// The key under which a name is stored and compared: the name in upper case as big-endian
// UTF-16. Plain byte order of folds is then the order of text::compareNoCase.
[[nodiscard]] std::string foldName(WStringView name);

// The names of a key path joined with "\"; empty components (a leading, trailing or doubled
// "\") are skipped. A name longer than the registry allows fails with err::InvalidParameter.
[[nodiscard]] Result<std::vector<WStringView>> splitKeyPath(WStringView path);

}  // namespace zavro::registry
