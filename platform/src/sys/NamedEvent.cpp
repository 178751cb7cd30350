/*
 * Implements named events that work across processes. Each event's state lives in a small file in
 * the runtime folder, mapped shared into every process that opens it. The record holds the reset
 * mode, the signalled flag, and a process-shared robust mutex and condition variable on the
 * monotonic clock. create and open map the record under an exclusive file lock and initialise it
 * when it is new. set, reset and wait change the flag under the mutex. The mapping is removed when
 * the NamedEvent is destroyed, but the file, and so the state, remains.
 */
#include "platform/sys/NamedEvent.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/device/DeviceFolders.h"
#include "platform/text/Utf.h"

namespace zavro::sys {

struct SharedEventRecord {
    static constexpr std::uint32_t kMagic = 0x5A45564E;  // "ZEVN"
    std::uint32_t magic;
    std::uint32_t manualReset;
    std::uint32_t signalled;
    pthread_mutex_t mutex;
    pthread_cond_t condition;
};

namespace {

using Shared = SharedEventRecord;

// Event names may hold "/" and "\" ("PowerManager/ReloadActivityTimeouts"); the file name keeps
// every other character and escapes those.
std::filesystem::path eventFile(WStringView name) {
    std::string file = "event-";
    // '/', '\' and '%' become "%XX" in hex, so "A/B" gives "event-A%2FB". Escaping '%' itself
    // keeps two different names from mapping to the same file.
    for (char c : text::toUtf8(name)) {
        if (c == '/' || c == '\\' || c == '%') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            file += '%';
            file += kHex[(c >> 4) & 0xF];
            file += kHex[c & 0xF];
        } else {
            file += c;
        }
    }
    return device::runtimeFolder() / file;
}

void initialise(Shared* shared, EventReset reset, bool initiallySet) {
    pthread_mutexattr_t mutexAttr;
    pthread_mutexattr_init(&mutexAttr);
    pthread_mutexattr_setpshared(&mutexAttr, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&mutexAttr, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&shared->mutex, &mutexAttr);
    pthread_mutexattr_destroy(&mutexAttr);

    pthread_condattr_t condAttr;
    pthread_condattr_init(&condAttr);
    pthread_condattr_setpshared(&condAttr, PTHREAD_PROCESS_SHARED);
    pthread_condattr_setclock(&condAttr, CLOCK_MONOTONIC);
    pthread_cond_init(&shared->condition, &condAttr);
    pthread_condattr_destroy(&condAttr);

    shared->manualReset = reset == EventReset::Manual;
    shared->signalled = initiallySet;
    // The magic is stored last, with release order, so a record that carries the magic has its
    // other fields already initialised.
    __atomic_store_n(&shared->magic, Shared::kMagic, __ATOMIC_RELEASE);
}

// Maps the event's file; creates and initialises the record when asked and it is new. The file
// lock makes creation and initialisation one step for every process.
Result<Shared*> mapEvent(WStringView name, bool create, EventReset reset, bool initiallySet,
                         bool* existed) {
    const std::filesystem::path path = eventFile(name);
    // A created file is readable and writable only by its owner.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return Failure{errorFromErrno(errno)};
    // The exclusive lock makes the size check, the truncation and the initialisation one step, so
    // two creators cannot both initialise the same record.
    flock(fd, LOCK_EX);
    struct stat info {};
    fstat(fd, &info);
    // A file shorter than the record counts as new; every initialised file is exactly
    // sizeof(Shared) bytes.
    const bool isNew = info.st_size < static_cast<off_t>(sizeof(Shared));
    // A new file fails with FileNotFound when only opening, and with ftruncate's error when
    // creating.
    if (isNew && (!create || ftruncate(fd, sizeof(Shared)) != 0)) {
        const ErrorCode error = create ? errorFromErrno(errno) : err::FileNotFound;
        flock(fd, LOCK_UN);
        close(fd);
        return Failure{error};
    }
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // errno is saved right after mmap because the later flock and close calls may change it.
    const int mapError = errno;
    if (memory != MAP_FAILED) {
        auto* shared = static_cast<Shared*>(memory);
        // A full-size record without the magic, left by a creator that stopped before finishing,
        // is initialised again. This also happens through open, using the auto-reset and unset
        // defaults.
        if (isNew || shared->magic != Shared::kMagic)
            initialise(shared, reset, initiallySet);
    }
    flock(fd, LOCK_UN);
    close(fd);
    if (memory == MAP_FAILED)
        return Failure{errorFromErrno(mapError)};
    if (existed)
        *existed = !isNew;
    return static_cast<Shared*>(memory);
}

// Takes the mutex, repairing it when its last owner died while holding it.
int lock(Shared* shared) noexcept {
    const int result = pthread_mutex_lock(&shared->mutex);
    if (result == EOWNERDEAD) {
        // On EOWNERDEAD the mutex is held, so marking it consistent lets the caller go on. Any
        // other error returns nonzero, and the callers then skip their work.
        pthread_mutex_consistent(&shared->mutex);
        return 0;
    }
    return result;
}

}  // namespace

Result<NamedEvent> NamedEvent::create(WStringView name, EventReset reset, bool initiallySet,
                                      bool* existed) {
    return NamedEvent(ZTRY(mapEvent(name, true, reset, initiallySet, existed)));
}

Result<NamedEvent> NamedEvent::open(WStringView name) {
    return NamedEvent(ZTRY(mapEvent(name, false, EventReset::Auto, false, nullptr)));
}

NamedEvent::NamedEvent(NamedEvent&& other) noexcept : m_shared(other.m_shared) {
    other.m_shared = nullptr;
}

NamedEvent& NamedEvent::operator=(NamedEvent&& other) noexcept {
    if (this != &other) {
        if (m_shared)
            munmap(m_shared, sizeof(Shared));
        m_shared = other.m_shared;
        other.m_shared = nullptr;
    }
    return *this;
}

NamedEvent::~NamedEvent() {
    if (m_shared)
        munmap(m_shared, sizeof(Shared));
}

void NamedEvent::set() noexcept {
    if (lock(m_shared) != 0)
        return;
    m_shared->signalled = 1;
    if (m_shared->manualReset) {
        // A manual-reset event stays set, so every waiter is woken. An auto-reset event wakes one
        // waiter, which clears the flag.
        pthread_cond_broadcast(&m_shared->condition);
    } else {
        pthread_cond_signal(&m_shared->condition);
    }
    pthread_mutex_unlock(&m_shared->mutex);
}

void NamedEvent::reset() noexcept {
    if (lock(m_shared) != 0)
        return;
    m_shared->signalled = 0;
    pthread_mutex_unlock(&m_shared->mutex);
}

bool NamedEvent::wait(std::uint32_t timeoutMs) noexcept {
    timespec deadline{};
    // The deadline uses the same monotonic clock as the condition variable. For example, a 2500 ms
    // timeout adds 2 s and 500,000,000 ns, and a nanosecond total over one second carries into
    // tv_sec.
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1'000'000;
    if (deadline.tv_nsec >= 1'000'000'000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000;
    }
    if (lock(m_shared) != 0)
        return false;
    int result = 0;
    // The flag is checked again after every wakeup, so spurious wakeups keep waiting. A timeout
    // ends the loop.
    while (!m_shared->signalled && result != ETIMEDOUT) {
        result = timeoutMs == kWaitForever
                     ? pthread_cond_wait(&m_shared->condition, &m_shared->mutex)
                     : pthread_cond_timedwait(&m_shared->condition, &m_shared->mutex, &deadline);
        if (result == EOWNERDEAD) {
            pthread_mutex_consistent(&m_shared->mutex);
            result = 0;
        }
    }
    // If the event was set just as the wait timed out, the result is still true.
    const bool signalled = m_shared->signalled != 0;
    if (signalled && !m_shared->manualReset)
        m_shared->signalled = 0;
    pthread_mutex_unlock(&m_shared->mutex);
    return signalled;
}

void signalNamedEvent(WStringView name, EventReset reset) noexcept {
    // Creates the event, initially unset, if it does not exist, then sets it. Errors are ignored.
    // The mapping is dropped when the event goes out of scope, but the signalled state stays in
    // the file.
    if (auto event = NamedEvent::create(name, reset, false))
        event->set();
}

}  // namespace zavro::sys
