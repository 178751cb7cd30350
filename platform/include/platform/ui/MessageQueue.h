#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/Types.h"

// The thread's message queue and the message loop. Each thread that makes windows has its own
// queue. A message comes out in this order: posted messages, then input (pen and keys), then
// the quit message, then paint for windows with something to paint, then due timers.
namespace zavro::ui {

struct Message {
    WindowHandle window = kNoWindow;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    std::uint32_t time = 0;
};

// Waits for the next message; false when it is the quit message (its code in wParam).
bool getMessage(Message& message) noexcept;
// getMessage for modal loops: false also as soon as `finished` answers true (then the message is
// msg::Null), checked whenever the queue runs dry, so that a loop ended by nested message
// handling never waits for one more message.
bool getMessageUntil(Message& message, const std::function<bool()>& finished) noexcept;
// The next message without waiting; with remove false it stays in the queue.
bool peekMessage(Message& message, bool remove = true) noexcept;
LResult dispatchMessage(const Message& message) noexcept;
void postQuitMessage(int exitCode) noexcept;

// Runs the loop until the quit message and returns its code. Keys for modeless dialogs get the
// dialog keyboard handling first.
int runMessageLoop() noexcept;

// Handles every message that is ready, without waiting (long operations keep their windows alive
// with this). False when the quit message was seen; it stays queued for the outer loop.
bool pumpPendingMessages() noexcept;

// Paints every window waiting for it and shows the screen, leaving input and posted messages
// queued: a window busy before its loop runs (a list still loading) shows what it has.
void paintNow() noexcept;

// Announces input on a descriptor (a socket, an inotify descriptor) to a window of this thread:
// the message is posted, with the descriptor in wParam, whenever the descriptor has something to
// read and no such message waits yet. The window reads it; the loop never does. The descriptor is
// looked at whenever the queue is read, and at least every 100 ms while the thread waits.
void watchDescriptor(int fd, WindowHandle window, std::uint32_t message) noexcept;
void unwatchDescriptor(int fd) noexcept;

// Runs the action once, the next time this thread's queue has nothing left to do (inside any
// loop, modal ones included).
void whenIdle(std::function<void()> action);

// The window system's clock in milliseconds (timers and double taps run on it).
[[nodiscard]] std::uint32_t tickCount() noexcept;

}  // namespace zavro::ui
