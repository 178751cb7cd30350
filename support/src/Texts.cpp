/*
 * Fetches texts by id from the text module, either as a string or into a caller's buffer.
 */
#include "support/Texts.h"

#include <algorithm>

#include "support/LanguageModule.h"

namespace zavro::support {

WString loadText(std::uint32_t id) {
    // An id with no text gives an empty string.
    return textModule().string(id).value_or(WString());
}

std::size_t loadText(std::uint32_t id, std::span<char16_t> buffer) noexcept {
    if (buffer.empty())
        return 0;
    const auto text = textModule().string(id);
    // One slot is kept for the terminator. A 5-slot buffer takes at most 4 characters, and a
    // 1-slot buffer takes none but is still terminated.
    const std::size_t count = text ? std::min(text->size(), buffer.size() - 1) : 0;
    if (text)
        std::copy_n(text->begin(), count, buffer.begin());
    buffer[count] = u'\0';
    return count;
}

}  // namespace zavro::support
