#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

namespace zavro::registry {

// The platform's error number for an SQLite result code.
[[nodiscard]] ErrorCode errorFromSqlite(int code) noexcept;

// A prepared statement borrowed from the connection's cache; it is reset and its bindings
// cleared when the borrow ends.
class Statement {
public:
    explicit Statement(sqlite3_stmt* statement) noexcept : m_statement(statement) {}
    // A statement that could not be prepared: every step fails with that code.
    explicit Statement(int prepareError) noexcept : m_statement(nullptr), m_error(prepareError) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Text and blobs must stay alive until the statement is done; bindBlob copies.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, WStringView text);
    Statement& bind(int index, std::span<const std::byte> blob);
    Statement& bindBlob(int index, std::string_view bytes);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    [[nodiscard]] int step() noexcept { return m_statement ? sqlite3_step(m_statement) : m_error; }

    [[nodiscard]] std::int64_t integer(int column) const noexcept {
        return sqlite3_column_int64(m_statement, column);
    }
    [[nodiscard]] WString text(int column) const;
    [[nodiscard]] std::vector<std::byte> blob(int column) const;
    [[nodiscard]] std::string blobBytes(int column) const;

private:
    sqlite3_stmt* m_statement;
    int m_error = SQLITE_OK;
};

// One connection to a registry file, with its schema, locking and transactions. Every public
// operation of the registry runs inside read() or write(), which hold the connection's lock.
class Database {
public:
    [[nodiscard]] static Result<std::unique_ptr<Database>> open(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs a function that reads more than one statement in one consistent snapshot.
    template <class F>
    auto read(F&& body) -> decltype(body()) {
        std::lock_guard lock(m_mutex);
        if (m_batchDepth > 0)
            return body();
        if (const int code = exec("BEGIN"); code != SQLITE_OK)
            return Failure{errorFromSqlite(code)};
        auto result = body();
        exec("COMMIT");
        return result;
    }

    // Runs a function that writes, as one transaction, retrying while other processes hold
    // the write lock beyond the busy time-out. Inside a batch it runs as one savepoint.
    template <class F>
    auto write(F&& body) -> decltype(body()) {
        std::lock_guard lock(m_mutex);
        if (m_batchDepth > 0) {
            if (const int code = exec("SAVEPOINT step"); code != SQLITE_OK) {
                return Failure{errorFromSqlite(code)};
            }
            auto result = body();
            if (!result.ok())
                exec("ROLLBACK TO step");
            exec("RELEASE step");
            return result;
        }
        for (int attempt = 0;; ++attempt) {
            const bool mayRetry = attempt < kBusyRetries;
            if (const int code = exec("BEGIN IMMEDIATE"); code != SQLITE_OK) {
                if (isBusy(code) && mayRetry)
                    continue;
                return Failure{errorFromSqlite(code)};
            }
            auto result = body();
            if (!result.ok()) {
                exec("ROLLBACK");
                if (result.error() == err::Busy && mayRetry)
                    continue;
                return result;
            }
            const int code = exec("COMMIT");
            if (code == SQLITE_OK)
                return result;
            exec("ROLLBACK");
            if (!isBusy(code) || !mayRetry)
                return Failure{errorFromSqlite(code)};
        }
    }

    // Batches group this thread's writes into one transaction; they nest.
    [[nodiscard]] Result<void> beginBatch();
    [[nodiscard]] Result<void> endBatch();

    // A cached statement for a literal SQL text.
    [[nodiscard]] Statement statement(const char* sql);

    // Changes whenever this connection or any other wrote to the file: what was read under one
    // stamp is still true while the stamp stays the same.
    [[nodiscard]] std::uint64_t changeStamp();

    [[nodiscard]] std::int64_t lastInsertId() noexcept { return sqlite3_last_insert_rowid(m_db); }
    [[nodiscard]] int changes() noexcept { return sqlite3_changes(m_db); }

    [[nodiscard]] Result<void> checkIntegrity();

private:
    static constexpr int kBusyRetries = 5;
    static bool isBusy(int code) noexcept {
        return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
    }

    explicit Database(sqlite3* db) noexcept : m_db(db) {}
    // One statement, prepared once (transaction control runs on every write).
    int exec(const char* sql);
    // Statements that run once per connection.
    int execScript(const char* sql) noexcept;
    [[nodiscard]] Result<void> prepareSchema();

    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
    };

    std::recursive_mutex m_mutex;
    sqlite3* m_db;
    std::unordered_map<const char*, std::unique_ptr<sqlite3_stmt, StatementDeleter>> m_statements;
    int m_batchDepth = 0;
};

}  // namespace zavro::registry
