#pragma once

#include <filesystem>
#include <memory>

#include "platform/base/Result.h"
#include "platform/registry/ValueTypes.h"

// A registry store: one SQLite database that every program of a device shares. The device's
// store is `registry.db` in the device folder; any other file can be opened as a store too.
namespace zavro::registry {

class Database;
class Key;

class Store : public std::enable_shared_from_this<Store> {
public:
    // Opens (creating when missing) the store kept in that file, and its folder.
    [[nodiscard]] static Result<std::shared_ptr<Store>> open(const std::filesystem::path& file);

    // The process-wide current store: the one chosen with setCurrent, else the device's, opened
    // on first use (and again when the process switches to another device).
    [[nodiscard]] static Result<std::shared_ptr<Store>> current();
    static void setCurrent(std::shared_ptr<Store> store);

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    [[nodiscard]] const std::filesystem::path& file() const noexcept { return m_file; }

    // A handle of one of the four root keys.
    [[nodiscard]] Key root(RootKey root);

    // SQLite's own consistency check of the whole file.
    [[nodiscard]] Result<void> checkIntegrity();

    // Groups the writes of this thread into one transaction until the batch ends: bulk work
    // (imports) then costs one commit instead of one per value. Each write in a batch still
    // succeeds or fails as a whole; ending the batch commits everything that succeeded.
    // Other threads of the process wait for the batch to end.
    class Batch {
    public:
        Batch(Batch&& other) noexcept;
        Batch& operator=(Batch&&) = delete;
        ~Batch();
        // Commits now; the batch is over even when the commit fails.
        [[nodiscard]] Result<void> commit();

    private:
        friend class Store;
        explicit Batch(std::shared_ptr<Store> store) noexcept : m_store(std::move(store)) {}
        std::shared_ptr<Store> m_store;
    };
    [[nodiscard]] Result<Batch> beginBatch();

private:
    friend class Key;
    [[nodiscard]] Database& database() noexcept { return *m_database; }

    Store(std::filesystem::path file, std::unique_ptr<Database> database);

    std::filesystem::path m_file;
    std::unique_ptr<Database> m_database;
};

}  // namespace zavro::registry
