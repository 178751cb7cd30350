/*
 * Opens registry stores backed by a database file and picks the process-wide current store. A
 * store set with setCurrent takes precedence. Otherwise the device store at
 * deviceFolder()/registry.db is used, and it is reopened whenever that path changes. Keys and
 * batches hold a shared_ptr to their store, so the store outlives them. A Batch ends its database
 * batch on commit, or from its destructor if commit was never called.
 */
#include "platform/registry/Store.h"

#include <mutex>
#include <system_error>

#include "Database.h"
#include "platform/device/DeviceFolders.h"
#include "platform/registry/Key.h"

namespace zavro::registry {

namespace {

std::mutex g_currentMutex;
std::shared_ptr<Store> g_chosen;
std::shared_ptr<Store> g_device;

}  // namespace

Store::Store(std::filesystem::path file, std::unique_ptr<Database> database)
    : m_file(std::move(file)), m_database(std::move(database)) {}

Store::~Store() = default;

Result<std::shared_ptr<Store>> Store::open(const std::filesystem::path& file) {
    std::error_code error;
    // The path is made absolute so that file() comparisons in current() do not depend on the
    // working directory.
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error)
        return Failure{errorFromErrno(error.value())};
    std::filesystem::create_directories(absolute.parent_path(), error);
    if (error)
        return Failure{errorFromErrno(error.value())};
    auto database = ZTRY(Database::open(absolute));
    return std::shared_ptr<Store>(new Store(absolute, std::move(database)));
}

Result<std::shared_ptr<Store>> Store::current() {
    std::lock_guard lock(g_currentMutex);
    if (g_chosen)
        return g_chosen;
    const std::filesystem::path file = device::deviceFolder() / "registry.db";
    // The cached device store is reused only while its file still matches the device folder's
    // registry.db.
    if (!g_device || g_device->file() != file)
        g_device = ZTRY(open(file));
    return g_device;
}

void Store::setCurrent(std::shared_ptr<Store> store) {
    std::lock_guard lock(g_currentMutex);
    g_chosen = std::move(store);
}

Key Store::root(RootKey root) {
    // Each root key gets database id root + 1; for example, root value 0 maps to id 1.
    return Key(shared_from_this(), static_cast<std::int64_t>(root) + 1);
}

Result<void> Store::checkIntegrity() {
    return m_database->checkIntegrity();
}

Result<Store::Batch> Store::beginBatch() {
    ZTRY(m_database->beginBatch());
    return Batch(shared_from_this());
}

Store::Batch::Batch(Batch&& other) noexcept : m_store(std::move(other.m_store)) {}

Store::Batch::~Batch() {
    if (m_store)
        (void)commit();
}

Result<void> Store::Batch::commit() {
    if (!m_store)
        return Failure{err::InvalidHandle};
    // Moving the store out empties the batch, so a second commit returns InvalidHandle and the
    // destructor does nothing.
    const std::shared_ptr<Store> store = std::move(m_store);
    return store->m_database->endBatch();
}

}  // namespace zavro::registry
