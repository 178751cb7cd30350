/*
 * Stores the three idle power-off timeouts in the per-user ControlPanel\Power settings key, and
 * holds off host idle through a logind "idle" inhibitor. Reading falls back to the IdleTimeouts
 * defaults when the key or a value is missing. resetIdleTimer and allowIdle share one inhibitor
 * descriptor under a mutex. The first takes a hold only when none is held and the second drops it,
 * so repeated resets before one allow do not stack.
 */
#include "platform/sys/PowerTimeouts.h"

#include <fcntl.h>
#include <mutex>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include "platform/registry/Settings.h"

namespace zavro::sys {

namespace {

constexpr WStringView kPowerKey = u"ControlPanel\\Power";

}  // namespace

Result<IdleTimeouts> idleTimeouts() {
    IdleTimeouts timeouts;
    auto key = registry::openKey(registry::RootKey::CurrentUser, kPowerKey);
    if (!key)
        return timeouts;
    // Each value is read on its own, so a key that holds only BattPowerOff still yields the
    // defaults for the other two.
    timeouts.battery = registry::readDword(*key, u"BattPowerOff").value_or(timeouts.battery);
    timeouts.external = registry::readDword(*key, u"ExtPowerOff").value_or(timeouts.external);
    timeouts.wakeup = registry::readDword(*key, u"WakeupPowerOff").value_or(timeouts.wakeup);
    return timeouts;
}

Result<void> setIdleTimeouts(const IdleTimeouts& timeouts) {
    const registry::CreatedKey created =
        ZTRY(registry::createKey(registry::RootKey::CurrentUser, kPowerKey));
    const registry::Key& key = created.key;
    // Writes stop at the first failure, and values written before it stay stored.
    ZTRY(registry::writeDword(key, u"BattPowerOff", timeouts.battery));
    ZTRY(registry::writeDword(key, u"ExtPowerOff", timeouts.external));
    ZTRY(registry::writeDword(key, u"WakeupPowerOff", timeouts.wakeup));
    return {};
}

namespace {

std::mutex g_inhibitorMutex;
int g_inhibitor = -1;  // the logind inhibitor's file descriptor; closing it ends the hold

}  // namespace

void resetIdleTimer() noexcept {
    std::lock_guard lock(g_inhibitorMutex);
    if (g_inhibitor >= 0)
        return;
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0)
        return;
    sd_bus_message* reply = nullptr;
    const int called = sd_bus_call_method(
        bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
        "Inhibit", nullptr, &reply, "ssss", "idle", "Zavro Explorer", "File operation", "block");
    int fd = -1;
    if (called >= 0 && sd_bus_message_read(reply, "h", &fd) >= 0) {
        // The descriptor read from the reply belongs to that message and goes away when the reply
        // is unreferenced below. It is duplicated, close-on-exec and numbered 3 or higher, so the
        // hold outlives the reply. If the call or the read fails, nothing is held and a later call
        // tries again.
        g_inhibitor = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    }
    sd_bus_message_unref(reply);
    sd_bus_unref(bus);
}

void allowIdle() noexcept {
    std::lock_guard lock(g_inhibitorMutex);
    if (g_inhibitor >= 0)
        close(g_inhibitor);
    g_inhibitor = -1;
}

}  // namespace zavro::sys
