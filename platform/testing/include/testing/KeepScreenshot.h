#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ui/Screen.h"

namespace zavro::testing {

// With ZAVRO_SCREENSHOT_DIR set, the screen as it is now is kept there as NAME.png: the
// pictures in docs/screenshots are renewed this way.
inline void keepScreenshot(std::string_view name) {
    if (const char* folder = std::getenv("ZAVRO_SCREENSHOT_DIR"))
        (void)ui::saveScreenshot(std::string(folder) + "/" + std::string(name) + ".png");
}

}  // namespace zavro::testing
