#include "ItemText.h"

#include "core/ShellFolder.h"

namespace zavro::explorer {

namespace {
// Full paths of every namespace fit, with room for the longest module path.
constexpr std::size_t kTextRoom = 1024;
}  // namespace

WString itemText(const Pidl* item, std::uint32_t type) {
    char16_t buffer[kTextRoom] = {};
    const char16_t* text =
        item && item->folder ? item->folder->GetItemText(item, type, buffer, kTextRoom) : nullptr;
    return text ? WString(text) : WString();
}

}  // namespace zavro::explorer
