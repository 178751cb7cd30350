#pragma once

#include "crypt/CipherSettings.h"

namespace zavro::crypt {

// The settings this process encrypts with: read from the registry on first use, changed (and
// saved) only by the settings dialog, so every engine sees a change at once.
[[nodiscard]] CipherSettings& processSettings();

}  // namespace zavro::crypt
