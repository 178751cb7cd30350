#pragma once

#include <optional>

#include "ObexReceive.h"
#include "platform/fs/File.h"

// Received objects stored as files of a device folder: written under a part name and given
// their own name only when whole, never over a file that is there ("name (2).ext" then).
namespace zavro::core::obex {

class FolderSink final : public ObjectSink {
public:
    explicit FolderSink(WString folder) : m_folder(std::move(folder)) {}
    ~FolderSink() override;
    FolderSink(const FolderSink&) = delete;
    FolderSink& operator=(const FolderSink&) = delete;

    Result<void> begin(WStringView name) override;
    Result<void> write(std::span<const std::byte> data) override;
    Result<void> finish() override;

    // The file the object was stored as, once finished.
    [[nodiscard]] const WString& storedPath() const noexcept { return m_stored; }

private:
    WString m_folder;
    WString m_name;
    WString m_partPath;
    std::optional<fs::File> m_part;
    WString m_stored;
};

}  // namespace zavro::core::obex
