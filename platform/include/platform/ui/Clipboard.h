#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The clipboard of the program: data by format, in movable memory blocks that the clipboard
// owns once set. Formats above 0xC000 are registered by name.
namespace zavro::ui {

namespace cf {
inline constexpr std::uint32_t Text = 1;
inline constexpr std::uint32_t UnicodeText = 13;
}  // namespace cf

// A block of movable memory: its bytes are reached by locking it.
class MemoryBlock {
public:
    MemoryBlock() = default;
    explicit MemoryBlock(std::size_t size)
        : m_bytes(std::make_shared<std::vector<std::byte>>(size)) {}

    [[nodiscard]] bool valid() const noexcept { return m_bytes != nullptr; }
    [[nodiscard]] std::size_t size() const noexcept { return m_bytes ? m_bytes->size() : 0; }
    // The bytes until the matching unlock (a block may be locked several times).
    [[nodiscard]] std::span<std::byte> lock() noexcept;
    void unlock() noexcept;

private:
    std::shared_ptr<std::vector<std::byte>> m_bytes;
    int m_locks = 0;
};

// The same number for the same name (without regard to case), from 0xC000 on; 0 for an empty
// name.
std::uint32_t registerClipboardFormat(WStringView name) noexcept;

// The clipboard is opened by one window at a time; data is set and read while it is open.
bool openClipboard(WindowHandle owner) noexcept;
bool closeClipboard() noexcept;
// Drops every format and makes the opener the owner.
bool emptyClipboard() noexcept;
// Hands the block to the clipboard, replacing earlier data of the format.
bool setClipboardData(std::uint32_t format, MemoryBlock block) noexcept;
// The block of a format (shared with the clipboard: do not change it), or an invalid block.
[[nodiscard]] MemoryBlock getClipboardData(std::uint32_t format) noexcept;
[[nodiscard]] bool isClipboardFormatAvailable(std::uint32_t format) noexcept;
[[nodiscard]] std::vector<std::uint32_t> clipboardFormats();
[[nodiscard]] WindowHandle clipboardOwner() noexcept;

// Text as cf::UnicodeText (UTF-16 with a terminating zero).
bool setClipboardText(WindowHandle owner, WStringView text) noexcept;
[[nodiscard]] std::optional<WString> clipboardText(WindowHandle owner);

}  // namespace zavro::ui
