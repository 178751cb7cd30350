#pragma once

#include <cstddef>
#include <span>

#include "platform/image/Picture.h"

// The decoders behind image::decode; each recognises its own format and answers
// err::NotSupported for data that is not of it.
namespace zavro::image::detail {

[[nodiscard]] Result<Picture> decodeWithStb(std::span<const std::byte> bytes) noexcept;
[[nodiscard]] Result<Picture> decodeTwoBitBitmap(std::span<const std::byte> bytes) noexcept;
[[nodiscard]] Result<Picture> decodeXBitmap(std::span<const std::byte> bytes) noexcept;

// An empty picture of the size, or err::NotEnoughMemory / err::InvalidData for sizes out of range.
[[nodiscard]] Result<Picture> allocatePicture(std::int64_t width, std::int64_t height) noexcept;

}  // namespace zavro::image::detail
