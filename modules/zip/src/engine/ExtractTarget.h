#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "ZipEntry.h"
#include "platform/base/Result.h"
#include "platform/fs/File.h"

namespace zavro::zip {

// A file being extracted. It is written under a temporary name ("ZTMP%d.$$$") in the target's
// folder and takes the target's place only when complete, so that a damaged entry or a full
// disk never destroys the file it was to replace.
class ExtractTarget {
public:
    [[nodiscard]] static Result<ExtractTarget> create(const WString& target);

    ExtractTarget(ExtractTarget&&) noexcept = default;
    ExtractTarget& operator=(ExtractTarget&&) = delete;
    ~ExtractTarget();

    [[nodiscard]] Result<void> write(std::span<const unsigned char> data);

    // Sets the times, puts the file in place and gives it the attributes.
    [[nodiscard]] Result<void> commit(const fs::FileTimes& times,
                                      std::optional<std::uint32_t> attributes);

private:
    ExtractTarget(fs::File file, WString temporary, WString target)
        : m_file(std::move(file)), m_temporary(std::move(temporary)), m_target(std::move(target)) {}

    std::optional<fs::File> m_file;
    WString m_temporary;
    WString m_target;
};

// Creates a device folder and every missing folder above it.
[[nodiscard]] bool createFolders(WStringView path);

// The device attributes an entry records (read-only, hidden, system, archive), when its host
// system is one whose attributes the engine understands.
[[nodiscard]] std::optional<std::uint32_t> entryAttributes(const ZipEntry& entry);

}  // namespace zavro::zip
