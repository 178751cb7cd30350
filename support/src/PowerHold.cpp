/*
 * Keeps the device awake during a long operation in two parts: the system idle time-outs, saved in
 * memory and raised, and the power manager's registry time-outs, copied to a backup key and set to
 * 0. The release restores both, and each step signals the named event so that the power manager
 * rereads its time-outs. The registry copies sit under a key rather than in memory, so a release
 * restores whatever the backup key holds.
 */
#include "support/PowerHold.h"

#include <optional>

#include "platform/registry/Settings.h"
#include "platform/sys/NamedEvent.h"
#include "platform/sys/PowerTimeouts.h"

namespace zavro::support {

namespace {

constexpr std::uint32_t kHeldTimeout = 32000;
constexpr WStringView kTimeoutsKey = u"SYSTEM\\CurrentControlSet\\Control\\Power\\Timeouts";
constexpr WStringView kBackupKey = u"SOFTWARE\\Zavro\\Shell\\SystemBackup";
constexpr WStringView kReloadEvent = u"PowerManager/ReloadActivityTimeouts";
constexpr WStringView kTimeoutNames[] = {u"ACUserIdle",     u"BattUserIdle", u"ACSystemIdle",
                                         u"BattSystemIdle", u"ACSuspend",    u"BattSuspend"};

// The system time-outs in force before the hold, while the system part is held.
std::optional<sys::IdleTimeouts> g_heldSystemTimeouts;

void holdSystemTimeouts() {
    const auto current = sys::idleTimeouts();
    if (!current)
        return;
    // Only a non-zero battery time-out is saved and raised; when it is 0 the time-outs are left as
    // they are and only the idle timer is reset.
    if (current->battery != 0) {
        g_heldSystemTimeouts = *current;
        (void)sys::setIdleTimeouts({kHeldTimeout, kHeldTimeout, kHeldTimeout});
    }
    sys::resetIdleTimer();
}

void holdRegistryTimeouts() {
    auto timeouts = registry::openKey(registry::RootKey::LocalMachine, kTimeoutsKey);
    if (!timeouts)
        return;
    for (WStringView name : kTimeoutNames) {
        const auto value = registry::readDword(*timeouts, name);
        if (!value)
            continue;
        // A value is set to 0 only once its backup write succeeded, so no time-out becomes "never"
        // without a saved copy.
        if (registry::writeDword(registry::RootKey::LocalMachine, kBackupKey, name, *value)) {
            (void)registry::writeDword(*timeouts, name, 0);
        }
    }
    sys::signalNamedEvent(kReloadEvent);
}

}  // namespace

void holdPowerTimeouts() {
    holdSystemTimeouts();
    holdRegistryTimeouts();
}

void releasePowerTimeouts() {
    if (g_heldSystemTimeouts) {
        (void)sys::setIdleTimeouts(*g_heldSystemTimeouts);
        g_heldSystemTimeouts.reset();
    }
    sys::allowIdle();
    auto backup = registry::openKey(registry::RootKey::LocalMachine, kBackupKey);
    if (backup) {
        auto timeouts = registry::openKey(registry::RootKey::LocalMachine, kTimeoutsKey);
        for (WStringView name : kTimeoutNames) {
            const auto saved = registry::readDword(*backup, name);
            if (!saved)
                continue;
            // A backup value is deleted only after it was written back, so a failed restore keeps
            // it for a later release.
            if (timeouts && registry::writeDword(*timeouts, name, *saved)) {
                (void)backup->deleteValue(name);
            }
        }
    }
    sys::signalNamedEvent(kReloadEvent);
}

}  // namespace zavro::support
