#pragma once

#include <optional>
#include <string_view>

#include "platform/sys/Library.h"

// A platform library whose entry registers a control's class: loaded and its entry called once,
// on first need; a failure is remembered and not tried again.
namespace zavro::support {

class ControlLibrary {
public:
    ControlLibrary(WStringView fileName, std::string_view entry)
        : m_fileName(fileName), m_entry(entry) {}

    // True when the library is loaded and its entry succeeded.
    bool load();

private:
    WStringView m_fileName;
    std::string_view m_entry;
    std::optional<sys::Library> m_library;
    bool m_failed = false;
};

}  // namespace zavro::support
