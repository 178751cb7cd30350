/*
 * Tests NamedEvent: an auto-reset event releases one wait and then clears, a manual-reset event
 * stays set until reset, open finds only events already created, and a set from another thread or
 * another process wakes a waiter. The fixture gives each test a new temporary device folder.
 */
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/device/DeviceFolders.h"
#include "platform/sys/NamedEvent.h"
#include "testing/TempDir.h"

namespace zavro::sys {
namespace {

class NamedEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs without XDG_RUNTIME_DIR in the environment and with a device folder of its own for
        // each test.
        unsetenv("XDG_RUNTIME_DIR");
        device::setDeviceFolder(m_device.path());
    }
    testing::TempDir m_device;
};

TEST_F(NamedEventTest, AutoResetReleasesOneWaiterAndClears) {
    bool existed = true;
    // existed starts as true, so the check below proves that create wrote false for a new name.
    auto event = NamedEvent::create(u"HomePanel_UpdateEvent", EventReset::Auto, false, &existed);
    ASSERT_TRUE(event.ok());
    EXPECT_FALSE(existed);
    // A timeout of 0 only polls the state.
    EXPECT_FALSE(event->wait(0));
    event->set();
    EXPECT_TRUE(event->wait(0));
    EXPECT_FALSE(event->wait(0));  // cleared by the first wait
}

TEST_F(NamedEventTest, ManualResetStaysSetUntilReset) {
    auto event =
        NamedEvent::create(u"PowerManager/ReloadActivityTimeouts", EventReset::Manual, true);
    ASSERT_TRUE(event.ok());
    EXPECT_TRUE(event->wait(0));
    EXPECT_TRUE(event->wait(0));
    event->reset();
    EXPECT_FALSE(event->wait(10));
}

TEST_F(NamedEventTest, OpenFailsForAMissingEventAndSharesAnExistingOne) {
    EXPECT_EQ(NamedEvent::open(u"NoSuchEvent").error(), err::FileNotFound);
    auto first = NamedEvent::create(u"Shared", EventReset::Auto, false);
    auto second = NamedEvent::open(u"Shared");
    ASSERT_TRUE(first.ok() && second.ok());
    // A set through the handle from open reaches the handle from create, because both name one
    // event.
    std::thread setter([&] { second->set(); });
    EXPECT_TRUE(first->wait(5000));
    setter.join();
}

TEST_F(NamedEventTest, WakesAWaiterInAnotherProcess) {
    auto event = NamedEvent::create(u"CrossProcess", EventReset::Auto, false);
    ASSERT_TRUE(event.ok());
    const pid_t child = fork();
    if (child == 0) {
        auto mine = NamedEvent::open(u"CrossProcess");
        _exit(mine.ok() && mine->wait(10000) ? 0 : 1);
    }
    // The event stays set until a wait takes it, so the child's wait succeeds whether the set
    // comes before or after it starts waiting.
    usleep(50'000);
    // Signals by name alone, with no handle held.
    signalNamedEvent(u"CrossProcess");
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace zavro::sys
