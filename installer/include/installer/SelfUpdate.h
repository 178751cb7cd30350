#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "platform/base/Result.h"

// Replacing this program with a newer one from the server: the new copy is downloaded beside the
// program as "<name>_new.exe", started with "/update" to take the program's place, and the
// program, started again with "/delnew", removes the copy. Paths are host paths.
namespace zavro::installer {

// "WebInstaller.exe" → "WebInstaller_new.exe".
[[nodiscard]] std::filesystem::path newCopyPath(const std::filesystem::path& program);

// The program a new copy replaces ("WebInstaller_new.exe" → "WebInstaller.exe"), or nothing for
// a name without "_new.exe".
[[nodiscard]] std::optional<std::filesystem::path> replacedProgram(
    const std::filesystem::path& newCopy);

// Whether a downloaded program can run where this one runs: an executable of the same class,
// byte order and machine as the running program's header.
[[nodiscard]] bool builtForThisMachine(std::span<const std::byte> downloaded,
                                       std::span<const std::byte> running) noexcept;

// Puts the new copy in the program's place through a temporary file beside it, so the program is
// never missing: until the swap the old one stays whole. Retries the swap up to 20 times at
// 100 ms while the program is busy.
Result<void> replaceProgram(const std::filesystem::path& newCopy,
                            const std::filesystem::path& program);

// Deletes the new copy beside the program, retrying up to 10 times at 100 ms while it still runs.
Result<void> deleteNewCopy(const std::filesystem::path& program);

}  // namespace zavro::installer
