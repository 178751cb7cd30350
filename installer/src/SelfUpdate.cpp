/*
 * Replaces the running program with a downloaded copy. The new copy sits beside the program under
 * a "_new.exe" name, and the two path helpers map between the two names in both directions.
 * builtForThisMachine compares the download's ELF header with the running program's.
 * replaceProgram copies the new copy into place through a temporary file, and deleteNewCopy
 * removes it afterwards; both retry with short pauses.
 */
#include "installer/SelfUpdate.h"

#include <chrono>
#include <cstring>
#include <elf.h>
#include <thread>

#include "platform/base/ErrorCodes.h"

namespace zavro::installer {

namespace {

constexpr std::string_view kExtension = ".exe";
constexpr std::string_view kNewSuffix = "_new.exe";
constexpr int kReplaceAttempts = 20;
constexpr int kDeleteAttempts = 10;
constexpr auto kRetryPause = std::chrono::milliseconds(100);

// Runs the step until it succeeds or the attempts run out; the last failure is returned.
template <class Step>
Result<void> retried(int attempts, Step step) {
    std::error_code error;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // With 20 attempts that is at most 19 pauses of 100 ms.
        if (attempt > 0)
            std::this_thread::sleep_for(kRetryPause);
        error.clear();
        if (step(error))
            return {};
    }
    return Failure{errorFromErrno(error.value())};
}

}  // namespace

// "app.exe" becomes "app_new.exe"; a name without ".exe", such as "app", also becomes
// "app_new.exe".
std::filesystem::path newCopyPath(const std::filesystem::path& program) {
    std::string name = program.filename().string();
    if (name.ends_with(kExtension))
        name.resize(name.size() - kExtension.size());
    return program.parent_path() / (name + std::string(kNewSuffix));
}

std::optional<std::filesystem::path> replacedProgram(const std::filesystem::path& newCopy) {
    std::string name = newCopy.filename().string();
    // A bare "_new.exe" would leave an empty name, so it is refused, as are names without the
    // suffix.
    if (!name.ends_with(kNewSuffix) || name.size() == kNewSuffix.size())
        return std::nullopt;
    name.resize(name.size() - kNewSuffix.size());
    return newCopy.parent_path() / (name + std::string(kExtension));
}

bool builtForThisMachine(std::span<const std::byte> downloaded,
                         std::span<const std::byte> running) noexcept {
    // The identification bytes, the type and the machine: what decides whether it can run here.
    constexpr std::size_t kHeadSize = EI_NIDENT + 4;
    // kHeadSize is 16 + 4 = 20 bytes; a shorter image, or a download without the ELF magic, is
    // refused.
    if (downloaded.size() < kHeadSize || running.size() < kHeadSize ||
        std::memcmp(downloaded.data(), ELFMAG, SELFMAG) != 0)
        return false;
    // The class and data bytes must agree, so a build with a different word size or byte order is
    // refused.
    for (const std::size_t at : {std::size_t{EI_CLASS}, std::size_t{EI_DATA}})
        if (downloaded[at] != running[at])
            return false;
    // e_machine follows the 16 identification bytes and the two-byte e_type.
    return std::memcmp(downloaded.data() + EI_NIDENT + 2, running.data() + EI_NIDENT + 2, 2) == 0;
}

Result<void> replaceProgram(const std::filesystem::path& newCopy,
                            const std::filesystem::path& program) {
    namespace fsys = std::filesystem;
    // The temporary copy sits in the program's own directory, so the rename below stays on one
    // file system and replaces the program in a single step.
    const fsys::path temporary = program.parent_path() / ("." + program.filename().string() + ".tmp");
    std::error_code error;
    if (!fsys::copy_file(newCopy, temporary, fsys::copy_options::overwrite_existing, error))
        return Failure{errorFromErrno(error.value())};
    // Mode 0755: the owner may do everything, and group and others may read and run the file.
    fsys::permissions(temporary,
                      fsys::perms::owner_all | fsys::perms::group_read | fsys::perms::group_exec |
                          fsys::perms::others_read | fsys::perms::others_exec,
                      error);
    auto swapped = retried(kReplaceAttempts, [&](std::error_code& failure) {
        fsys::rename(temporary, program, failure);
        return !failure;
    });
    // After a failed swap the temporary copy is removed and the last rename error is returned.
    if (!swapped)
        fsys::remove(temporary, error);
    return swapped;
}

Result<void> deleteNewCopy(const std::filesystem::path& program) {
    const std::filesystem::path copy = newCopyPath(program);
    // Removing a file that is already gone is not an error, so a missing copy succeeds on the
    // first attempt.
    return retried(kDeleteAttempts, [&](std::error_code& failure) {
        std::filesystem::remove(copy, failure);
        return !failure;
    });
}

}  // namespace zavro::installer
