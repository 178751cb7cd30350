#include "platform/base/SecureWipe.h"

#include <string.h>

namespace zavro {

void secureWipe(std::span<char16_t> text) noexcept {
    explicit_bzero(text.data(), text.size_bytes());
}

void secureWipe(WString& text) noexcept {
    // The characters past the size (up to the capacity) may still hold an earlier, longer text.
    text.resize(text.capacity());
    secureWipe(std::span(text.data(), text.size()));
    text.clear();
}

}  // namespace zavro
