/*
 * Shared fixture for the registry tests: every test gets a Store opened on registry.db in a new
 * temporary folder. makeKey creates keys below LocalMachine, bytes turns text into value data, and
 * narrow makes names printable for traces.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry/Key.h"
#include "platform/registry/Store.h"
#include "testing/TempDir.h"

namespace zavro::registry {

// A store in a fresh temporary file.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = Store::open(m_dir / "registry.db");
        ASSERT_TRUE(store.ok()) << store.error();
        // The store is held as a shared_ptr, and tests open further Stores on m_store->file().
        m_store = *store;
    }

    // A key below HKEY_LOCAL_MACHINE, created for the test.
    Key makeKey(WStringView path) {
        auto created = m_store->root(RootKey::LocalMachine).create(path);
        EXPECT_TRUE(created.ok()) << created.error();
        // On failure the test is marked failed and a closed Key is returned, so later calls
        // through it report InvalidHandle.
        return created.ok() ? std::move(created->key) : Key();
    }

    testing::TempDir m_dir;
    std::shared_ptr<Store> m_store;
};

inline std::vector<std::byte> bytes(std::string_view text) {
    // Copies the characters only, with no terminator, so bytes("") is empty data.
    const auto view = std::as_bytes(std::span(text.data(), text.size()));
    return {view.begin(), view.end()};
}

inline std::string narrow(WStringView text) {
    std::string out;
    for (const char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

}  // namespace zavro::registry
