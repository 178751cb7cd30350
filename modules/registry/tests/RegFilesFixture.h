/*
 * Shared helpers for the .reg tests: they build value data and expected file bytes, read and write
 * files byte for byte, and make names printable in failure messages. RegFilesTest gives each test
 * a registry store in a temporary folder. key() creates a key path under a root and returns it,
 * and value() reads one value back, or nothing when the key or the value is missing.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry/Key.h"
#include "platform/registry/Store.h"
#include "testing/TempDir.h"

namespace zavro::registryfolders {

// Copies the characters unchanged. A plain literal turned into a string_view stops at its first
// zero byte, so data with zeros is passed with an explicit length.
inline std::vector<std::byte> bytes(std::string_view raw) {
    const auto view = std::as_bytes(std::span(raw.data(), raw.size()));
    return {view.begin(), view.end()};
}

// Low byte first, then two zero bytes at the end: u"ab" gives 61 00 62 00 00 00.
inline std::vector<std::byte> utf16z(std::u16string_view text) {
    std::vector<std::byte> out;
    for (const char16_t c : text) {
        out.push_back(std::byte(c & 0xFF));
        out.push_back(std::byte(c >> 8));
    }
    out.insert(out.end(), 2, std::byte{0});
    return out;
}

// Text as UTF-16LE bytes.
inline std::string utf16Text(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// The bytes of a UTF-16LE .reg file holding the text, with its byte-order mark.
inline std::string utf16File(std::u16string_view text) {
    return "\xFF\xFE" + utf16Text(text);
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// Keeps ASCII and turns anything else into '?'.
inline std::string narrow(WStringView text) {
    std::string out;
    for (const char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// A registry store in a temporary folder.
class RegFilesTest : public ::testing::Test {
protected:
    void SetUp() override { m_store = registry::Store::open(m_dir / "registry.db").value(); }

    registry::Key key(WStringView path, registry::RootKey root = registry::RootKey::LocalMachine) {
        return m_store->root(root).create(path).value().key;
    }
    std::optional<registry::Value> value(WStringView path, WStringView name,
                                         registry::RootKey root = registry::RootKey::LocalMachine) {
        auto opened = m_store->root(root).open(path);
        if (!opened.ok())
            return std::nullopt;
        auto found = opened->queryValue(name);
        return found.ok() ? std::optional(*found) : std::nullopt;
    }

    // Declared before m_store, so the store is destroyed first.
    testing::TempDir m_dir;
    std::shared_ptr<registry::Store> m_store;
};

}  // namespace zavro::registryfolders
