#include "Database.h"

#include "Names.h"
#include "platform/registry/ValueTypes.h"

namespace zavro::registry {

namespace {

// How long one call waits for another process to finish its write before it retries.
constexpr int kBusyTimeoutMs = 5000;

// Names are stored as given and found through their fold (see foldName), so that lookups and
// sorted enumeration use ordinary indexes and any SQLite tool can still read the file.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER NOT NULL,
    name TEXT NOT NULL,
    fold BLOB NOT NULL,
    UNIQUE(parent, fold));
CREATE TABLE IF NOT EXISTS vals(
    key INTEGER NOT NULL,
    fold BLOB NOT NULL,
    name TEXT NOT NULL,
    seq INTEGER NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, fold));
CREATE INDEX IF NOT EXISTS vals_order ON vals(key, seq);
PRAGMA user_version = 1;
)sql";
// The user_version the schema above sets.
constexpr std::int64_t kSchemaVersion = 1;

}  // namespace

ErrorCode errorFromSqlite(int code) noexcept {
    switch (code & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return err::Success;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return err::Busy;
        case SQLITE_FULL:
            return err::DiskFull;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return err::RegistryCorrupt;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
            return err::RegistryIoFailed;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return err::AccessDenied;
        case SQLITE_NOMEM:
            return err::NotEnoughMemory;
        case SQLITE_TOOBIG:
            return err::InvalidParameter;
        default:
            return err::GenFailure;
    }
}

Statement::~Statement() {
    if (!m_statement)
        return;
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

Statement& Statement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

Statement& Statement::bind(int index, WStringView text) {
    sqlite3_bind_text16(m_statement, index, text.empty() ? u"" : text.data(),
                        static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_STATIC);
    return *this;
}

Statement& Statement::bind(int index, std::span<const std::byte> blob) {
    // A null pointer would bind NULL; an empty value is an empty blob.
    static constexpr std::byte kEmpty{};
    sqlite3_bind_blob(m_statement, index, blob.empty() ? &kEmpty : blob.data(),
                      static_cast<int>(blob.size()), SQLITE_STATIC);
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    // Folds are small and usually temporaries: SQLite keeps its own copy.
    sqlite3_bind_blob(m_statement, index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

WString Statement::text(int column) const {
    const auto* chars = static_cast<const char16_t*>(sqlite3_column_text16(m_statement, column));
    const int bytes = sqlite3_column_bytes16(m_statement, column);
    return chars ? WString(chars, static_cast<std::size_t>(bytes) / sizeof(char16_t)) : WString();
}

std::vector<std::byte> Statement::blob(int column) const {
    const auto* bytes = static_cast<const std::byte*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes ? std::vector<std::byte>(bytes, bytes + size) : std::vector<std::byte>();
}

std::string Statement::blobBytes(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

Result<std::unique_ptr<Database>> Database::open(const std::filesystem::path& file) {
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    std::unique_ptr<Database> database(new Database(handle));
    if (code != SQLITE_OK)
        return Failure{errorFromSqlite(code)};
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    sqlite3_extended_result_codes(handle, 1);
    ZTRY(database->prepareSchema());
    return database;
}

Database::~Database() {
    m_statements.clear();
    sqlite3_close_v2(m_db);
}

int Database::exec(const char* sql) {
    Statement prepared = statement(sql);
    const int code = prepared.step();
    return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
}

int Database::execScript(const char* sql) noexcept {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

Result<void> Database::prepareSchema() {
    // Names are UTF-16 throughout the system; so is the file, so that no call converts text.
    // The setting only counts while the file is still empty.
    execScript("PRAGMA encoding = 'UTF-16le'");
    // WAL lets readers go on while one process writes. In WAL mode, synchronous NORMAL syncs at
    // checkpoints only: a committed write survives the death of any process (it is in the file
    // system's cache), and the file stays consistent even across a power cut, which may undo
    // the last few commits; FULL would sync every commit and make each settings write cost
    // milliseconds.
    for (int attempt = 0;; ++attempt) {
        const int code = execScript("PRAGMA journal_mode = WAL");
        if (code == SQLITE_OK)
            break;
        if (!isBusy(code) || attempt == kBusyRetries)
            return Failure{errorFromSqlite(code)};
    }
    execScript("PRAGMA synchronous = NORMAL");
    // A file already made needs no write: one at every start would cost each program a commit
    // and a checkpoint with its syncs when it ends.
    if (Statement version = statement("PRAGMA user_version");
        version.step() == SQLITE_ROW && version.integer(0) >= kSchemaVersion)
        return {};
    return write([&]() -> Result<void> {
        if (const int code = execScript(kSchema); code != SQLITE_OK)
            return Failure{errorFromSqlite(code)};
        for (const RootKey root : kRootKeys) {
            const WStringView name = rootKeyName(root);
            const std::string fold = foldName(name);
            Statement insert =
                statement("INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES(?, 0, ?, ?)");
            insert.bind(1, static_cast<std::int64_t>(root) + 1).bind(2, name).bindBlob(3, fold);
            if (const int code = insert.step(); code != SQLITE_DONE) {
                return Failure{errorFromSqlite(code)};
            }
        }
        return {};
    });
}

Statement Database::statement(const char* sql) {
    auto& cached = m_statements[sql];
    if (!cached) {
        sqlite3_stmt* prepared = nullptr;
        const int code =
            sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        if (code != SQLITE_OK) {
            m_statements.erase(sql);
            return Statement(code);
        }
        cached.reset(prepared);
    }
    return Statement(cached.get());
}

Result<void> Database::beginBatch() {
    m_mutex.lock();
    if (m_batchDepth > 0) {
        ++m_batchDepth;
        return {};
    }
    for (int attempt = 0;; ++attempt) {
        const int code = exec("BEGIN IMMEDIATE");
        if (code == SQLITE_OK)
            break;
        if (!isBusy(code) || attempt == kBusyRetries) {
            m_mutex.unlock();
            return Failure{errorFromSqlite(code)};
        }
    }
    m_batchDepth = 1;
    return {};
}

Result<void> Database::endBatch() {
    Result<void> result;
    if (--m_batchDepth == 0) {
        const int code = exec("COMMIT");
        if (code != SQLITE_OK) {
            exec("ROLLBACK");
            result = Failure{errorFromSqlite(code)};
        }
    }
    m_mutex.unlock();
    return result;
}

std::uint64_t Database::changeStamp() {
    std::lock_guard lock(m_mutex);
    Statement version = statement("PRAGMA data_version");
    const std::uint64_t other = version.step() == SQLITE_ROW ? version.integer(0) : 0;
    const auto own = static_cast<std::uint64_t>(sqlite3_total_changes64(m_db));
    return (other << 40) ^ own;
}

Result<void> Database::checkIntegrity() {
    std::lock_guard lock(m_mutex);
    Statement check = statement("PRAGMA integrity_check");
    if (const int code = check.step(); code != SQLITE_ROW)
        return Failure{errorFromSqlite(code)};
    if (check.text(0) != u"ok")
        return Failure{err::RegistryCorrupt};
    return {};
}

}  // namespace zavro::registry
