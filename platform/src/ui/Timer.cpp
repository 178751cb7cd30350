/*
 * Keeps timers as records in system(), each tied to the thread that set it. setTimer adds or
 * replaces a record. takeDueTimer turns the calling thread's earliest due record into a msg::Timer
 * message and reschedules it. timeToNextTimer tells that thread how long it can wait before one
 * falls due. killTimer removes one record, and dropTimersOf removes all records of a window.
 */
#include "platform/ui/Timer.h"

#include <algorithm>
#include <limits>

#include "WindowSystem.h"
#include "platform/ui/Messages.h"

namespace zavro::ui {

using detail::system;

std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t intervalMs,
                        TimerProc proc) noexcept {
    auto& s = system();
    // A handle that is not a live window gives 0, and no timer is set.
    if (window != kNoWindow && !isWindow(window))
        return 0;
    auto& timers = s.timers();
    if (window == kNoWindow) {
        // Timers without a window get an id of their own.
        static std::uintptr_t next = 0x7FFF0000;
        // The id passed in is ignored for windowless timers. Each call takes the next value of a
        // counter shared by all windowless timers.
        id = ++next;
    }
    // A timer is identified by its window and id together. Setting an existing pair replaces it,
    // which also restarts its countdown.
    const auto it = std::find_if(timers.begin(), timers.end(), [&](const detail::TimerRecord& t) {
        return t.window == window && t.id == id;
    });
    // An interval of 0 is raised to 1 ms. The first due time is one interval from now, and the
    // record remembers the calling thread.
    detail::TimerRecord record{window,
                               id,
                               std::max<std::uint32_t>(intervalMs, 1),
                               s.now() + std::max<std::uint32_t>(intervalMs, 1),
                               proc,
                               std::this_thread::get_id()};
    if (it != timers.end())
        *it = record;
    else
        timers.push_back(record);
    // An id of 0 is reported as 1 so the result never looks like failure. The record itself still
    // keeps id 0.
    return id == 0 ? 1 : id;
}

bool killTimer(WindowHandle window, std::uintptr_t id) noexcept {
    return std::erase_if(system().timers(), [&](const detail::TimerRecord& t) {
               return t.window == window && t.id == id;
           }) > 0;
}

namespace detail {

bool takeDueTimer(Message& message) {
    auto& s = system();
    const auto now = s.now();
    TimerRecord* due = nullptr;
    for (auto& t : s.timers()) {
        // Only this thread's timers count. On equal due times, the earlier record in the list is
        // taken.
        if (t.thread == std::this_thread::get_id() && t.due <= now && (!due || t.due < due->due))
            due = &t;
    }
    if (!due)
        return false;
    // One message per pass, however many intervals went by.
    due->due = now + due->interval;
    // The timer's proc travels in lParam and the current time in the message's time field,
    // truncated to 32 bits.
    message = {due->window, msg::Timer, due->id, reinterpret_cast<LParam>(due->proc),
               static_cast<std::uint32_t>(now)};
    return true;
}

int timeToNextTimer() {
    auto& s = system();
    const auto now = s.now();
    std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
    for (const auto& t : s.timers()) {
        if (t.thread == std::this_thread::get_id())
            next = std::min(next, t.due);
    }
    if (next == std::numeric_limits<std::uint64_t>::max())
        return -1;
    // Gives -1 if this thread has no timers and 0 if one is overdue. Otherwise it gives the
    // milliseconds left, for example due 1500 at now 1350 gives 150, capped at 2^30.
    return next <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(next - now, 1u << 30));
}

void dropTimersOf(WindowHandle window) {
    // Removes every timer of the window, whatever its id.
    std::erase_if(system().timers(), [&](const TimerRecord& t) { return t.window == window; });
}

}  // namespace detail

}  // namespace zavro::ui
