#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "platform/registry/Store.h"
#include "registry/RegFileStatus.h"

namespace zavro::registryfolders {

// Reads .reg files into a registry store: version-5 files in UTF-16LE (with the byte-order
// mark) and "REGEDIT4" files in the device's ANSI code page. The file is read in windows of
// 32768 bytes, each parsed and written as one transaction; a line longer than a window widens
// the window. Keys are created, never deleted. The import stops at the first line it cannot
// parse or write and reports it; what was written before stays written.
class RegImporter {
public:
    static constexpr std::size_t kWindowBytes = 32768;
    // The widest window: room for a value of the largest size the registry takes, in hex.
    static constexpr std::size_t kMaxWindowBytes = 16 * 1024 * 1024;

    explicit RegImporter(registry::Store& store) noexcept : m_store(store) {}

    [[nodiscard]] RegFileStatus importFile(const std::filesystem::path& file);
    [[nodiscard]] RegFileStatus importBytes(std::span<const std::byte> bytes);

    // What the last import wrote.
    [[nodiscard]] std::uint64_t valuesWritten() const noexcept { return m_valuesWritten; }

private:
    class StoreSink;
    // `read(n)` gives up to n more bytes of the file, fewer only at its end.
    using Reader = std::function<std::string(std::size_t)>;
    [[nodiscard]] RegFileStatus run(const Reader& read);

    registry::Store& m_store;
    std::uint64_t m_valuesWritten = 0;
};

}  // namespace zavro::registryfolders
