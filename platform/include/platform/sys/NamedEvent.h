#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/sys/Time.h"

// Events shared by the programs of one device, by name ("HomePanel_UpdateEvent"): auto-reset
// events release one waiter and clear themselves, manual-reset events stay set until reset.
// Each event is a small shared-memory record in the device's runtime folder, guarded by a robust
// process-shared mutex, so a program that dies while holding it does not block the others.
namespace zavro::sys {

enum class EventReset { Auto, Manual };

struct SharedEventRecord;

class NamedEvent {
public:
    // Opens the event, creating it (with the given reset kind and initial state) when it does not
    // exist; `existed` tells which happened. An existing event keeps its kind and state.
    static Result<NamedEvent> create(WStringView name, EventReset reset, bool initiallySet,
                                     bool* existed = nullptr);
    // Opens an existing event; fails with err::FileNotFound when there is none.
    static Result<NamedEvent> open(WStringView name);

    NamedEvent(NamedEvent&&) noexcept;
    NamedEvent& operator=(NamedEvent&&) noexcept;
    ~NamedEvent();

    void set() noexcept;
    void reset() noexcept;
    // True when the event was signalled within the time-out (milliseconds or kWaitForever).
    [[nodiscard]] bool wait(std::uint32_t timeoutMs) noexcept;

private:
    explicit NamedEvent(SharedEventRecord* shared) noexcept : m_shared(shared) {}
    SharedEventRecord* m_shared = nullptr;
};

// Sets a named event once if it can be opened or created: the way one program tells others to
// reload ("set it once and close it").
void signalNamedEvent(WStringView name, EventReset reset = EventReset::Auto) noexcept;

}  // namespace zavro::sys
