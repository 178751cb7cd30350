#pragma once

#include <optional>
#include <utility>

#include "AppDescriptor.h"
#include "platform/sys/NamedEvent.h"
#include "platform/ui/Types.h"

// One explorer per device and mode: a second start hands its folder to the running copy and
// brings it forward. The look for a running copy and the making of a new window happen under one
// lock shared by the device's programs, so two starts at once make one window.
namespace zavro::explorer {

class StartLock {
public:
    // Waits for the lock (a program that died holding it does not block the next start for
    // longer than the wait).
    [[nodiscard]] static std::optional<StartLock> acquire(const AppDescriptor& app);
    StartLock(StartLock&& other) noexcept : m_event(std::exchange(other.m_event, std::nullopt)) {}
    StartLock& operator=(StartLock&&) = delete;
    ~StartLock();
    // Lets the next start look, once this one's window can be found.
    void release() noexcept;

private:
    explicit StartLock(sys::NamedEvent event) noexcept : m_event(std::move(event)) {}
    std::optional<sys::NamedEvent> m_event;
};

[[nodiscard]] ui::WindowHandle findRunningCopy(const AppDescriptor& app) noexcept;

// Stores the path as "Options\OpenFolder" under the mode's settings key, tells the running copy
// to open it and brings that copy forward.
void handOver(const AppDescriptor& app, ui::WindowHandle running, WStringView path);

// What a running copy reads when told that a path was handed over.
[[nodiscard]] std::optional<WString> loadHandedOverPath(WStringView settingsKey);

}  // namespace zavro::explorer
