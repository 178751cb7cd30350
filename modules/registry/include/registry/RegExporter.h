#pragma once

#include <filesystem>
#include <functional>
#include <span>

#include "platform/registry/Store.h"
#include "registry/RegFileStatus.h"

namespace zavro::registryfolders {

// A key to export: a root key with the path of names below it (empty: the root key itself).
struct ExportKey {
    registry::RootKey root;
    WString path;
};

// Writes registry keys to a version-5 .reg file in UTF-16LE: the byte-order mark, the header,
// then each key depth-first (a key, its values in enumeration order, then its sub-keys in
// enumeration order). Every value is written whole, whatever its size. The file is written
// beside its final name and put in place only when the export succeeds, so a failed or
// cancelled export leaves whatever file was there before.
class RegExporter {
public:
    // Asked between keys; true ends the export as cancelled.
    using CancelCheck = std::function<bool()>;

    explicit RegExporter(registry::Store& store, CancelCheck cancelled = {})
        : m_store(store), m_cancelled(std::move(cancelled)) {}

    [[nodiscard]] RegFileStatus exportKeys(std::span<const ExportKey> keys,
                                           const std::filesystem::path& file);
    // The whole registry: the four root keys in the order the registry shows them.
    [[nodiscard]] RegFileStatus exportRegistry(const std::filesystem::path& file);

    // The line (or continued lines) of one value, as the file holds it. `asDefault` writes the
    // name part of the unnamed value.
    [[nodiscard]] static WString valueText(WStringView name, bool asDefault,
                                           registry::ValueType type,
                                           std::span<const std::byte> data);

private:
    class Output;
    [[nodiscard]] RegFileStatus exportKey(const ExportKey& key, Output& output);

    registry::Store& m_store;
    CancelCheck m_cancelled;
};

}  // namespace zavro::registryfolders
