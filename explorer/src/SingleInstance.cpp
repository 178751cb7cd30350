/*
 * Serializes start-up between copies with a named auto-reset event, and passes a folder to a
 * running copy through a registry value and a posted message. acquire waits a bounded time and
 * then holds the lock whatever the wait gave. release, or the destructor, sets the event once.
 * handOver writes the path before posting, so the running copy can read it with loadHandedOverPath
 * when the message arrives.
 */
#include "SingleInstance.h"

#include "ExplorerIds.h"
#include "Options.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Window.h"

namespace zavro::explorer {

namespace {

constexpr std::uint32_t kLockWaitMs = 10000;
constexpr WStringView kOpenFolderValue = u"OpenFolder";

}  // namespace

std::optional<StartLock> StartLock::acquire(const AppDescriptor& app) {
    // An auto-reset event that starts set works as a lock: a wait takes it, set gives it back.
    auto event = sys::NamedEvent::create(WString(app.className) + u"_START", sys::EventReset::Auto,
                                         true);
    if (!event)
        return std::nullopt;
    (void)event->wait(kLockWaitMs);
    return StartLock(std::move(*event));
}

StartLock::~StartLock() {
    release();
}

void StartLock::release() noexcept {
    // The event is dropped after it is set, so a later release or the destructor does nothing
    // more; a moved-from lock holds none.
    if (m_event) {
        m_event->set();
        m_event.reset();
    }
}

ui::WindowHandle findRunningCopy(const AppDescriptor& app) noexcept {
    return ui::findWindow(app.className);
}

void handOver(const AppDescriptor& app, ui::WindowHandle running, WStringView path) {
    (void)registry::writeString(registry::RootKey::LocalMachine,
                                settingsPath(app.settingsKey, u"Options"), kOpenFolderValue, path);
    // Posted only after the registry write, so the value is in place when the running copy handles
    // the message.
    ui::postMessage(running, msg::OpenFolder, kOpenHandedOver);
    ui::setForegroundWindow(running);
}

std::optional<WString> loadHandedOverPath(WStringView settingsKey) {
    return registry::readString(registry::RootKey::LocalMachine,
                                settingsPath(settingsKey, u"Options"), kOpenFolderValue);
}

}  // namespace zavro::explorer
