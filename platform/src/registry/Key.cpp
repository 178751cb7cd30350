/*
 * Implements registry key handles over the SQLite tables; each Key holds a shared Store, its row
 * id in keys and a private enumeration cursor. Paths are split by splitKeyPath and matched level
 * by level through foldName, so lookups ignore case. Reads run inside Database::read and changes
 * inside Database::write, which may run the body again. When a row is missing, missingUnder
 * decides whether the name or the key itself is gone.
 */
#include "platform/registry/Key.h"

#include <limits>

#include "Database.h"
#include "Names.h"
#include "platform/registry/Store.h"

namespace zavro::registry {

namespace {

// Root keys are the rows 1 to 4 (see Database::prepareSchema).
constexpr std::int64_t kLastRootId = 4;
// Marks a cursor with no position. The checks test for it before adding 1, since kNoIndex + 1
// would wrap to 0 and match index 0.
constexpr std::uint32_t kNoIndex = std::numeric_limits<std::uint32_t>::max();

Failure sqliteFailure(int code) {
    return Failure{errorFromSqlite(code)};
}

Result<bool> keyExists(Database& db, std::int64_t id) {
    Statement find = db.statement("SELECT 1 FROM keys WHERE id = ?");
    find.bind(1, id);
    const int code = find.step();
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    return sqliteFailure(code);
}

// The error for a row that was not found under a key: the key itself may be gone.
Failure missingUnder(Database& db, std::int64_t id, ErrorCode notFound) {
    const Result<bool> exists = keyExists(db, id);
    if (!exists.ok())
        return Failure{exists.error()};
    return Failure{*exists ? notFound : err::KeyDeleted};
}

Result<void> requireKey(Database& db, std::int64_t id) {
    if (!ZTRY(keyExists(db, id)))
        return Failure{err::KeyDeleted};
    return {};
}

// The id of a direct sub-key, or 0 when there is none.
Result<std::int64_t> findChild(Database& db, std::int64_t parent, WStringView name) {
    // Matches on the fold, so a lookup finds a sub-key stored with different letter case.
    Statement find = db.statement("SELECT id FROM keys WHERE parent = ? AND fold = ?");
    find.bind(1, parent).bindBlob(2, foldName(name));
    const int code = find.step();
    if (code == SQLITE_ROW)
        return find.integer(0);
    if (code == SQLITE_DONE)
        return std::int64_t{0};
    return sqliteFailure(code);
}

// The id of the key at a path below a key; err::FileNotFound when a level is missing.
Result<std::int64_t> resolve(Database& db, std::int64_t start, std::span<const WStringView> names) {
    std::int64_t id = start;
    for (const WStringView name : names) {
        const std::int64_t child = ZTRY(findChild(db, id, name));
        // Only a miss at the first level can mean that start itself was deleted; below it, the
        // parent was just found in this snapshot. Example: from key 7, "A\B" with A found as 12
        // and B missing gives FileNotFound.
        if (child == 0)
            return id == start ? missingUnder(db, start, err::FileNotFound)
                               : Failure{err::FileNotFound};
        id = child;
    }
    // An empty path resolves to start itself, which must still exist.
    if (names.empty())
        ZTRY(requireKey(db, start));
    return id;
}

Result<void> validateValue(WStringView name, std::size_t dataSize) {
    if (name.size() > kMaxValueName || dataSize > kMaxValueData) {
        return Failure{err::InvalidParameter};
    }
    return {};
}

}  // namespace

// Remembers the last enumerated position of this Key, so asking for index n+1 after n seeks past
// the stored fold or seq instead of skipping n rows with OFFSET. A position holds only while
// changeStamp returns the stamp stored with it.
struct Key::Cursor {
    std::uint64_t stamp = 0;
    std::uint32_t keyIndex = kNoIndex;
    std::string keyFold;
    std::uint64_t valueStamp = 0;
    std::uint32_t valueIndex = kNoIndex;
    std::int64_t valueSeq = 0;
};

Key::Key(std::shared_ptr<Store> store, std::int64_t id)
    : m_store(std::move(store)), m_id(id), m_cursor(std::make_unique<Cursor>()) {}

Key::Key() noexcept = default;
Key::Key(Key&& other) noexcept = default;
Key& Key::operator=(Key&& other) noexcept = default;
Key::~Key() = default;

void Key::close() noexcept {
    m_store.reset();
    m_cursor.reset();
    m_id = 0;
}

Result<Key> Key::open(WStringView path) const {
    if (!isOpen())
        return Failure{err::InvalidHandle};
    const auto names = ZTRY(splitKeyPath(path));
    Database& db = m_store->database();
    const std::int64_t id = ZTRY(db.read([&] { return resolve(db, m_id, names); }));
    return Key(m_store, id);
}

Result<CreatedKey> Key::create(WStringView path) const {
    if (!isOpen())
        return Failure{err::InvalidHandle};
    const auto names = ZTRY(splitKeyPath(path));
    Database& db = m_store->database();
    // Settings code creates its keys on every save: when the key is there, reading is enough
    // and no write lock is taken.
    const Result<std::int64_t> existing = db.read([&] { return resolve(db, m_id, names); });
    if (existing.ok())
        return CreatedKey{Key(m_store, *existing), true};
    // Any other failure, such as KeyDeleted or Busy, is returned without attempting a write.
    if (existing.error() != err::FileNotFound)
        return Failure{existing.error()};

    bool existed = true;
    const std::int64_t id = ZTRY(db.write([&]() -> Result<std::int64_t> {
        // write may run the body again after a busy rollback, so the flag is reset on every run.
        existed = true;
        // The key may have been deleted between the read above and this transaction.
        ZTRY(requireKey(db, m_id));
        std::int64_t parent = m_id;
        // Levels made by another process since the read are found again here and reused. existed
        // turns false once any level is inserted: "A\B" with A present inserts only B.
        for (const WStringView name : names) {
            std::int64_t child = ZTRY(findChild(db, parent, name));
            if (child == 0) {
                Statement insert =
                    db.statement("INSERT INTO keys(parent, name, fold) VALUES(?, ?, ?)");
                insert.bind(1, parent).bind(2, name).bindBlob(3, foldName(name));
                if (const int code = insert.step(); code != SQLITE_DONE)
                    return sqliteFailure(code);
                child = db.lastInsertId();
                existed = false;
            }
            parent = child;
        }
        return parent;
    }));
    return CreatedKey{Key(m_store, id), existed};
}

Result<void> Key::deleteKey(WStringView path) const {
    if (!isOpen())
        return Failure{err::InvalidHandle};
    const auto names = ZTRY(splitKeyPath(path));
    // An empty path would name this key itself; root keys refuse with AccessDenied, other keys
    // with InvalidParameter.
    if (names.empty())
        return Failure{m_id <= kLastRootId ? err::AccessDenied : err::InvalidParameter};
    Database& db = m_store->database();
    return db.write([&]() -> Result<void> {
        const std::int64_t id = ZTRY(resolve(db, m_id, names));
        // The recursive query gathers the key and every descendant by following parent links.
        static constexpr const char* kDeleteValues = R"sql(
            WITH RECURSIVE tree(id) AS (
                SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id)
            DELETE FROM vals WHERE key IN tree)sql";
        static constexpr const char* kDeleteKeys = R"sql(
            WITH RECURSIVE tree(id) AS (
                SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id)
            DELETE FROM keys WHERE id IN tree)sql";
        // Values go first. Once the key rows are gone, the same tree query would find only the top
        // id, and the values of its sub-keys would stay behind.
        for (const char* sql : {kDeleteValues, kDeleteKeys}) {
            Statement erase = db.statement(sql);
            erase.bind(1, id);
            if (const int code = erase.step(); code != SQLITE_DONE)
                return sqliteFailure(code);
        }
        return {};
    });
}

Result<Value> Key::queryValue(WStringView name) const {
    if (!isOpen())
        return Failure{err::InvalidHandle};
    Database& db = m_store->database();
    return db.read([&]() -> Result<Value> {
        Statement find = db.statement("SELECT type, data FROM vals WHERE key = ? AND fold = ?");
        find.bind(1, m_id).bindBlob(2, foldName(name));
        const int code = find.step();
        if (code == SQLITE_ROW) {
            return Value{static_cast<ValueType>(find.integer(0)), find.blob(1)};
        }
        if (code != SQLITE_DONE)
            return sqliteFailure(code);
        return missingUnder(db, m_id, err::FileNotFound);
    });
}

Result<void> Key::setValue(WStringView name, ValueType type,
                           std::span<const std::byte> data) const {
    if (!isOpen())
        return Failure{err::InvalidHandle};
    // Checked before the connection's lock is taken, so oversized input never starts a
    // transaction.
    ZTRY(validateValue(name, data.size()));
    Database& db = m_store->database();
    return db.write([&]() -> Result<void> {
        // vals has no link to keys, so without this check a value could be written under a deleted
        // key.
        ZTRY(requireKey(db, m_id));
        // A new value gets a seq one above the key's highest, so enumeration follows creation
        // order: after seq 1 and 2 the next is 3. A conflict on the fold updates only type and
        // data, so setting "run" over "Run" keeps the spelling "Run" and its position.
        Statement upsert = db.statement(R"sql(
            INSERT INTO vals(key, fold, name, seq, type, data)
            VALUES(?1, ?2, ?3, (SELECT IFNULL(MAX(seq), 0) + 1 FROM vals WHERE key = ?1), ?4, ?5)
            ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data)sql");
        upsert.bind(1, m_id).bindBlob(2, foldName(name)).bind(3, name);
        upsert.bind(4, static_cast<std::int64_t>(type)).bind(5, data);
        if (const int code = upsert.step(); code != SQLITE_DONE)
            return sqliteFailure(code);
        return {};
    });
}

Result<void> Key::deleteValue(WStringView name) const {
    if (!isOpen())
        return Failure{err::InvalidHandle};
    Database& db = m_store->database();
    return db.write([&]() -> Result<void> {
        Statement erase = db.statement("DELETE FROM vals WHERE key = ? AND fold = ?");
        erase.bind(1, m_id).bindBlob(2, foldName(name));
        if (const int code = erase.step(); code != SQLITE_DONE)
            return sqliteFailure(code);
        // changes() reports on the DELETE just stepped; 0 means no value matched.
        if (db.changes() == 0)
            return missingUnder(db, m_id, err::FileNotFound);
        return {};
    });
}

Result<WString> Key::enumKey(std::uint32_t index) const {
    if (!isOpen())
        return Failure{err::InvalidHandle};
    Database& db = m_store->database();
    return db.read([&]() -> Result<WString> {
        const std::uint64_t stamp = db.changeStamp();
        // Example: after index 0 returned "Alpha", index 1 with an unchanged stamp seeks the first
        // fold above Alpha's. Index 5, a restart at 0, or any write in between falls back to
        // OFFSET.
        const bool next = m_cursor->keyIndex != kNoIndex && index == m_cursor->keyIndex + 1 &&
                          stamp == m_cursor->stamp;
        // Order is by fold bytes, that is by upper-cased UTF-16 code unit values.
        Statement find = next ? db.statement(
                                    "SELECT name, fold FROM keys WHERE parent = ? AND fold > ? "
                                    "ORDER BY fold LIMIT 1")
                              : db.statement(
                                    "SELECT name, fold FROM keys WHERE parent = ? "
                                    "ORDER BY fold LIMIT 1 OFFSET ?");
        find.bind(1, m_id);
        if (next) {
            find.bindBlob(2, m_cursor->keyFold);
        } else {
            find.bind(2, static_cast<std::int64_t>(index));
        }
        const int code = find.step();
        if (code == SQLITE_ROW) {
            m_cursor->stamp = stamp;
            m_cursor->keyIndex = index;
            m_cursor->keyFold = find.blobBytes(1);
            return find.text(0);
        }
        // A miss or an error clears the position, so the next call starts again with OFFSET.
        m_cursor->keyIndex = kNoIndex;
        if (code != SQLITE_DONE)
            return sqliteFailure(code);
        return missingUnder(db, m_id, err::NoMoreItems);
    });
}

Result<NamedValue> Key::enumValue(std::uint32_t index) const {
    if (!isOpen())
        return Failure{err::InvalidHandle};
    Database& db = m_store->database();
    return db.read([&]() -> Result<NamedValue> {
        const std::uint64_t stamp = db.changeStamp();
        const bool next = m_cursor->valueIndex != kNoIndex && index == m_cursor->valueIndex + 1 &&
                          stamp == m_cursor->valueStamp;
        Statement find = next ? db.statement(
                                    "SELECT name, type, data, seq FROM vals WHERE key = ? "
                                    "AND seq > ? ORDER BY seq LIMIT 1")
                              : db.statement(
                                    "SELECT name, type, data, seq FROM vals WHERE key = ? "
                                    "ORDER BY seq LIMIT 1 OFFSET ?");
        // Parameter 2 is the last seq when stepping forward, and the offset otherwise.
        find.bind(1, m_id).bind(2, next ? m_cursor->valueSeq : static_cast<std::int64_t>(index));
        const int code = find.step();
        if (code == SQLITE_ROW) {
            m_cursor->valueStamp = stamp;
            m_cursor->valueIndex = index;
            m_cursor->valueSeq = find.integer(3);
            return NamedValue{find.text(0), static_cast<ValueType>(find.integer(1)), find.blob(2)};
        }
        m_cursor->valueIndex = kNoIndex;
        if (code != SQLITE_DONE)
            return sqliteFailure(code);
        return missingUnder(db, m_id, err::NoMoreItems);
    });
}

Result<KeyInfo> Key::info() const {
    if (!isOpen())
        return Failure{err::InvalidHandle};
    Database& db = m_store->database();
    return db.read([&]() -> Result<KeyInfo> {
        // Checked first, so a deleted key fails instead of reporting zero counts.
        ZTRY(requireKey(db, m_id));
        KeyInfo info;
        // A fold holds two bytes per code unit, so half the longest fold is the longest name. A
        // longest sub-key of 8 code units has a 16-byte fold and reports 8; with no sub-keys,
        // IFNULL gives 0.
        Statement keys = db.statement(
            "SELECT COUNT(*), IFNULL(MAX(length(fold)), 0) / 2 FROM keys WHERE parent = ?");
        keys.bind(1, m_id);
        if (const int code = keys.step(); code != SQLITE_ROW)
            return sqliteFailure(code);
        info.subKeys = static_cast<std::uint32_t>(keys.integer(0));
        info.maxSubKeyName = static_cast<std::uint32_t>(keys.integer(1));
        Statement values = db.statement(
            "SELECT COUNT(*), IFNULL(MAX(length(fold)), 0) / 2, IFNULL(MAX(length(data)), 0) "
            "FROM vals WHERE key = ?");
        values.bind(1, m_id);
        if (const int code = values.step(); code != SQLITE_ROW)
            return sqliteFailure(code);
        info.values = static_cast<std::uint32_t>(values.integer(0));
        info.maxValueName = static_cast<std::uint32_t>(values.integer(1));
        info.maxValueData = static_cast<std::uint32_t>(values.integer(2));
        return info;
    });
}

}  // namespace zavro::registry
