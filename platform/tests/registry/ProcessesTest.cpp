// Several processes on one registry file: the device's programs share one store.
#include <cstring>
#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "RegistryFixture.h"
#include "platform/text/Format.h"

namespace zavro::registry {
namespace {

// Runs a function in a child process that opens its own store of the file; the child reports
// through a pipe and exits with 0 when the function returned true.
struct Child {
    pid_t pid = -1;
    int reports = -1;
};

Child startChild(const std::filesystem::path& file,
                 const std::function<bool(Store&, int reportFd)>& work) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        auto store = Store::open(file);
        const bool ok = store.ok() && work(**store, fds[1]);
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void report(int fd, std::uint32_t number) {
    [[maybe_unused]] const auto written = write(fd, &number, sizeof number);
}

std::vector<std::uint32_t> readReports(int fd) {
    std::vector<std::uint32_t> numbers;
    std::uint32_t number = 0;
    while (read(fd, &number, sizeof number) == sizeof number)
        numbers.push_back(number);
    close(fd);
    return numbers;
}

WString numbered(WStringView prefix, std::uint32_t n) {
    return text::format(u"%s%u", prefix, n);
}

TEST_F(RegistryTest, TwoProcessesWriteAtOnce) {
    constexpr std::uint32_t kKeys = 150;
    const auto writer = [&](WStringView valueName) {
        return [=](Store& store, int fd) {
            Key root = store.root(RootKey::LocalMachine);
            std::uint32_t created = 0;
            for (std::uint32_t i = 0; i < kKeys; ++i) {
                auto key = root.create(numbered(u"Shared\\Key", i));
                if (!key.ok())
                    return false;
                created += key->existed ? 0 : 1;
                if (!key->key.setValue(valueName, type::Dword, bytes("\x01\x02\x03\x04")).ok()) {
                    return false;
                }
                if (!root.create(u"Shared")
                         .value()
                         .key.setValue(numbered(valueName, i), type::Sz, bytes("x"))
                         .ok()) {
                    return false;
                }
            }
            report(fd, created);
            return true;
        };
    };
    Child first = startChild(m_store->file(), writer(u"first"));
    Child second = startChild(m_store->file(), writer(u"second"));
    ASSERT_GT(first.pid, 0);
    ASSERT_GT(second.pid, 0);
    const auto firstCreated = readReports(first.reports);
    const auto secondCreated = readReports(second.reports);
    EXPECT_EQ(waitFor(first.pid), 0);
    EXPECT_EQ(waitFor(second.pid), 0);

    // Every key was created exactly once, and nothing either process wrote is missing.
    ASSERT_EQ(firstCreated.size(), 1u);
    ASSERT_EQ(secondCreated.size(), 1u);
    EXPECT_EQ(firstCreated[0] + secondCreated[0], kKeys);
    Key shared = m_store->root(RootKey::LocalMachine).open(u"Shared").value();
    const KeyInfo info = *shared.info();
    EXPECT_EQ(info.subKeys, kKeys);
    EXPECT_EQ(info.values, 2 * kKeys);
    for (std::uint32_t i = 0; i < kKeys; ++i) {
        Key key = shared.open(numbered(u"key", i)).value();
        EXPECT_EQ(key.info()->values, 2u) << i;
    }
    EXPECT_TRUE(m_store->checkIntegrity().ok());
}

TEST_F(RegistryTest, AWriterKilledMidwayLosesNothingItReported) {
    // Values large enough that the kill often lands inside a commit.
    const std::vector<std::byte> data(16 * 1024, std::byte{0x5A});
    Child child = startChild(m_store->file(), [&](Store& store, int fd) {
        Key root = store.root(RootKey::LocalMachine);
        for (std::uint32_t i = 0;; ++i) {
            auto key = root.create(numbered(u"Killed\\Key", i % 50));
            if (!key.ok() || !key->key.setValue(numbered(u"v", i), type::Binary, data).ok()) {
                return false;
            }
            if (i % 7 == 0 && !root.deleteKey(numbered(u"Killed\\Key", (i + 25) % 50)).ok()) {
                // The key may not exist yet; only a real failure ends the loop.
                if (root.open(numbered(u"Killed\\Key", (i + 25) % 50)).ok())
                    return false;
            }
            report(fd, i);
        }
    });
    ASSERT_GT(child.pid, 0);
    // Let it run for a while, then kill it without warning.
    std::uint32_t number = 0;
    std::uint32_t seen = 0;
    while (seen < 400 && read(child.reports, &number, sizeof number) == sizeof number)
        ++seen;
    kill(child.pid, SIGKILL);
    std::vector<std::uint32_t> reported = readReports(child.reports);
    EXPECT_EQ(waitFor(child.pid), -1);
    ASSERT_GE(seen, 400u);
    const std::uint32_t last = reported.empty() ? number : reported.back();

    auto reopened = Store::open(m_store->file());
    ASSERT_TRUE(reopened.ok());
    ASSERT_TRUE((*reopened)->checkIntegrity().ok());
    // Every value reported written is there unless a later deletion took its key; the step
    // after the last report may have run too.
    Key root = (*reopened)->root(RootKey::LocalMachine);
    for (std::uint32_t i = 0; i <= last; ++i) {
        const std::uint32_t slot = i % 50;
        bool deletedLater = false;
        for (std::uint32_t j = i + 1; j <= last + 1; ++j) {
            deletedLater = deletedLater || (j % 7 == 0 && (j + 25) % 50 == slot);
        }
        if (deletedLater)
            continue;
        auto key = root.open(numbered(u"Killed\\Key", slot));
        ASSERT_TRUE(key.ok()) << i;
        auto value = key->queryValue(numbered(u"v", i));
        ASSERT_TRUE(value.ok()) << i;
        EXPECT_EQ(value->data, data);
    }
    // The store takes writes again at once.
    EXPECT_TRUE(root.create(u"Killed\\After").ok());
}

}  // namespace
}  // namespace zavro::registry
