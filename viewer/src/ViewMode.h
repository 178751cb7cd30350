#pragma once

#include <cstddef>
#include <span>

#include "platform/base/WString.h"

// The ways the viewer shows a file, numbered as its menu and stored state number them, and the
// automatic choice among them.
namespace zavro::viewer {

enum class ViewMode : int {
    AnsiText = 0,
    UnicodeText = 1,
    Binary = 2,
    Hex = 3,
    Picture = 4,
    Html = 5,
    Automatic = 6,
    RichText = 7,
    InkNote = 8,
};

// The number of leading bytes the automatic choice looks at.
inline constexpr std::size_t kDetectionBytes = 1024;

// The view for a file from its name and its first kDetectionBytes bytes. `pictureFailed`
// excludes the picture view once a decode has failed in this window.
[[nodiscard]] ViewMode chooseViewMode(WStringView fileName, std::span<const std::byte> head,
                                      bool pictureFailed) noexcept;

// The view a chosen mode really gets: Automatic is resolved, and Unicode text needs the
// byte-order mark FF FE (without it the file is shown as ANSI text).
[[nodiscard]] ViewMode resolveViewMode(ViewMode requested, WStringView fileName,
                                       std::span<const std::byte> head,
                                       bool pictureFailed) noexcept;

[[nodiscard]] bool startsWithByteOrderMark(std::span<const std::byte> bytes) noexcept;

// Whether the bytes read as plain single-byte text: only tab, LF, CR, printable ASCII and high
// bytes, with printable ASCII more than 90 % of all.
[[nodiscard]] bool looksLikePlainText(std::span<const std::byte> head) noexcept;

}  // namespace zavro::viewer
