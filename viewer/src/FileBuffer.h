#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The whole viewed file in one buffer, kept for the next file while it is large enough.
namespace zavro::viewer {

// Attribute of modules executed in place from ROM, which cannot be opened as files.
inline constexpr std::uint32_t kRomModuleAttribute = 0x2000;

// Why a file could not be shown, each with its own message.
enum class OpenFailure { None, RomModule, NotFound, CannotOpen, NotEnoughMemory };

class FileBuffer {
public:
    // Reads the whole file (opened for reading without sharing).
    [[nodiscard]] OpenFailure load(WStringView path) noexcept;

    [[nodiscard]] std::span<const std::byte> bytes() const noexcept {
        return {m_data.get(), m_size};
    }

private:
    std::unique_ptr<std::byte[]> m_data;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

// The failure for a file that did not open, from the open error and the file's attributes.
[[nodiscard]] OpenFailure classifyOpenFailure(ErrorCode error,
                                              std::optional<std::uint32_t> attributes) noexcept;

}  // namespace zavro::viewer
