#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/res/ResourceFormat.h"

// A set of resources: a deliverable's own (linked in) or a language file loaded from disk. This is
// what the system calls an instance when it loads texts, dialogs, menus and images by number.
namespace zavro::res {

class ResourceModule {
public:
    // A module with no resources at all.
    ResourceModule() = default;

    // A view of a blob that outlives the module (a deliverable's linked-in resources).
    // Fails with err::BadFormat when the blob is not well-formed.
    static Result<ResourceModule> fromBlob(std::span<const std::byte> blob);
    // Reads a language file into memory; err::FileNotFound when there is none.
    static Result<ResourceModule> loadFile(const std::filesystem::path& path);

    // The bytes of one resource, or nullopt when the module has none of that type and id.
    [[nodiscard]] std::optional<std::span<const std::byte>> find(ResourceType type,
                                                                 std::uint32_t id) const noexcept;
    // A string of the string table, or nullopt when missing.
    [[nodiscard]] std::optional<WString> string(std::uint32_t id) const;

private:
    std::shared_ptr<const std::byte[]> m_owned;  // set when the module owns its bytes
    std::span<const std::byte> m_blob;
};

}  // namespace zavro::res
