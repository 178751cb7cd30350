/*
 * Checks that holdPowerTimeouts raises the system idle timeouts and zeroes the power timeout
 * registry values while saving the originals under a backup key. It also checks that
 * releasePowerTimeouts restores both and removes the backup. Each test runs on its own TestDevice.
 */
#include <gtest/gtest.h>

#include "platform/registry/Settings.h"
#include "platform/sys/PowerTimeouts.h"
#include "support/PowerHold.h"
#include "testing/TestDevice.h"

namespace zavro::support {
namespace {

using registry::RootKey;

constexpr WStringView kTimeouts = u"SYSTEM\\CurrentControlSet\\Control\\Power\\Timeouts";
constexpr WStringView kBackup = u"SOFTWARE\\Zavro\\Shell\\SystemBackup";

class PowerHoldTest : public ::testing::Test {
protected:
    testing::TestDevice m_device;
};

TEST_F(PowerHoldTest, HoldsAndRestoresEveryTimeout) {
    ASSERT_TRUE(sys::setIdleTimeouts({60, 600, 20}).ok());
    ASSERT_TRUE(registry::writeDword(RootKey::LocalMachine, kTimeouts, u"BattSuspend", 300).ok());
    ASSERT_TRUE(registry::writeDword(RootKey::LocalMachine, kTimeouts, u"ACUserIdle", 120).ok());

    holdPowerTimeouts();
    // While held, every system timeout is 32000, whatever it was before.
    const sys::IdleTimeouts held = *sys::idleTimeouts();
    EXPECT_EQ(held.battery, 32000u);
    EXPECT_EQ(held.external, 32000u);
    EXPECT_EQ(held.wakeup, 32000u);
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, kTimeouts, u"BattSuspend"), 0u);
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, kTimeouts, u"ACUserIdle"), 0u);
    // The backup keeps the original value, 300, that the hold replaced with 0.
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, kBackup, u"BattSuspend"), 300u);
    // A value that was never there is neither saved nor written.
    EXPECT_FALSE(registry::readDword(RootKey::LocalMachine, kTimeouts, u"ACSuspend").has_value());
    EXPECT_FALSE(registry::readDword(RootKey::LocalMachine, kBackup, u"ACSuspend").has_value());

    // Release brings back the system timeouts 60/600/20 and the registry values 300 and 120.
    releasePowerTimeouts();
    const sys::IdleTimeouts restored = *sys::idleTimeouts();
    EXPECT_EQ(restored.battery, 60u);
    EXPECT_EQ(restored.external, 600u);
    EXPECT_EQ(restored.wakeup, 20u);
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, kTimeouts, u"BattSuspend"), 300u);
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, kTimeouts, u"ACUserIdle"), 120u);
    // A restored value is deleted from the backup.
    EXPECT_FALSE(registry::readDword(RootKey::LocalMachine, kBackup, u"BattSuspend").has_value());
}

// A battery timeout of 0 leaves the system timeouts alone, so external stays 600. The registry
// values are still zeroed and restored, as BattUserIdle 45 shows.
TEST_F(PowerHoldTest, BatteryTimeoutZeroHoldsOnlyTheRegistryValues) {
    ASSERT_TRUE(sys::setIdleTimeouts({0, 600, 20}).ok());
    ASSERT_TRUE(registry::writeDword(RootKey::LocalMachine, kTimeouts, u"BattUserIdle", 45).ok());
    holdPowerTimeouts();
    const sys::IdleTimeouts held = *sys::idleTimeouts();
    EXPECT_EQ(held.battery, 0u);
    EXPECT_EQ(held.external, 600u);
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, kTimeouts, u"BattUserIdle"), 0u);
    releasePowerTimeouts();
    EXPECT_EQ(sys::idleTimeouts()->external, 600u);
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, kTimeouts, u"BattUserIdle"), 45u);
}

// With no preceding hold there is no backup, so release leaves the current value 77 untouched.
TEST_F(PowerHoldTest, ReleaseWithoutAHoldChangesNothing) {
    ASSERT_TRUE(registry::writeDword(RootKey::LocalMachine, kTimeouts, u"ACSuspend", 77).ok());
    releasePowerTimeouts();
    EXPECT_EQ(registry::readDword(RootKey::LocalMachine, kTimeouts, u"ACSuspend"), 77u);
}

}  // namespace
}  // namespace zavro::support
