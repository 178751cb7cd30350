/*
 * Hands out each thread's messages in a fixed order. takeMessage serves sent messages, then posted
 * ones, then ready descriptors, screen input, quit, paint and timers; quit, paint and timer
 * messages are made on demand and never sit in the queue. getMessageUntil loops over takeMessage,
 * idle actions, desktop painting and presenting, then sleeps in waitForMessages until something is
 * posted or sent, quit is set, or a timeout set by timers, a polling backend or watched
 * descriptors runs out. dispatchMessage calls timer callbacks directly and window procs only on
 * the window's own thread. serveSentMessages runs messages sent from other threads and wakes each
 * sender.
 */
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <vector>

#include "WindowSystem.h"
#include "platform/ui/Messages.h"

namespace zavro::ui {

using detail::system;

namespace {

// Paints the window's frame when it asks for it; the window afterwards (null when the painting
// destroyed it).
detail::WindowObject* paintFrameIfDirty(detail::WindowObject& window) {
    // A clean frame leaves the window as it was.
    if (!window.frameDirty)
        return &window;
    const WindowHandle handle = window.handle;
    // NcPaint runs window code that may destroy the window, so it is looked up again by handle
    // rather than trusted through the reference.
    sendMessage(handle, msg::NcPaint);
    detail::WindowObject* after = detail::windowObject(handle);
    if (after != nullptr)
        after->frameDirty = false;
    return after;
}

// How long a thread that watches descriptors sleeps at most before it looks at them again.
constexpr int kDescriptorPollMs = 100;

// Queues the message of every watched descriptor that has input and none waiting yet; true when
// one was queued.
bool announceDescriptors(detail::ThreadQueue& queue) {
    if (queue.descriptors.empty())
        return false;
    std::vector<pollfd> fds;
    for (const detail::DescriptorWatch& watch : queue.descriptors)
        fds.push_back({watch.fd, POLLIN, 0});
    // A zero timeout never blocks; an error or no ready descriptor gives false.
    if (poll(fds.data(), fds.size(), 0) <= 0)
        return false;
    bool queued = false;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        // fds was built in the same order as descriptors, so index i names the same watch in both.
        detail::DescriptorWatch& watch = queue.descriptors[i];
        // A watch whose message is still queued is skipped until noteTaken clears it, so a burst
        // of input queues a single message.
        if (!(fds[i].revents & POLLIN) || watch.pending)
            continue;
        watch.pending = true;
        // Other threads post to the same queue, so each push is made under its mutex. The
        // message's wParam is the descriptor.
        const std::lock_guard lock(queue.mutex);
        queue.posted.push_back({watch.window, watch.message, static_cast<WParam>(watch.fd), 0,
                                static_cast<std::uint32_t>(system().now())});
        queued = true;
    }
    return queued;
}

// A descriptor's message taken from the queue: the next input may announce itself again.
void noteTaken(detail::ThreadQueue& queue, const Message& message) {
    for (detail::DescriptorWatch& watch : queue.descriptors) {
        if (watch.window == message.window && watch.message == message.message &&
            static_cast<WParam>(watch.fd) == message.wParam)
            watch.pending = false;
    }
}

// The next message in the platform's order; paint and timer messages are made on demand.
bool takeMessage(Message& out, bool remove) {
    auto& s = system();
    const auto queue = s.currentQueue();
    for (;;) {
        // Sent messages are served before every look at the posted queue, on each pass of the
        // loop.
        detail::serveSentMessages(*queue);
        {
            std::unique_lock lock(queue->mutex);
            if (!queue->posted.empty()) {
                out = queue->posted.front();
                // A peek that does not remove leaves the message queued and its watch still
                // pending.
                if (remove) {
                    queue->posted.pop_front();
                    lock.unlock();
                    noteTaken(*queue, out);
                }
                return true;
            }
        }
        // Newly queued descriptor messages are taken on the next pass, from the posted queue.
        if (announceDescriptors(*queue))
            continue;
        // Only threads that use the screen pump the backend; each input event is handled and the
        // loop starts over, since handling it may post or send messages.
        if (queue->usesScreen) {
            s.backend().pump();
            detail::InputEvent event;
            if (s.popInput(event)) {
                detail::handleInput(event);
                continue;
            }
        }
        // Quit comes after posted messages and input but before paint and timers. A peek that does
        // not remove leaves it set.
        if (queue->quit) {
            out = {kNoWindow, msg::Quit, static_cast<WParam>(queue->quitCode), 0, tickCount()};
            if (remove)
                queue->quit = false;
            return true;
        }
        // A dirty frame is painted here and now. A Paint message is returned only when a client
        // update region remains; a window whose only dirt was its frame makes the loop look again.
        if (detail::WindowObject* w = detail::nextWindowToPaint()) {
            w = paintFrameIfDirty(*w);
            if (w && w->update) {
                out = {w->handle, msg::Paint, 0, 0, tickCount()};
                return true;
            }
            continue;
        }
        // Last comes a due timer; false when none is due.
        return detail::takeDueTimer(out);
    }
}

// Runs the actions waiting for idleness; true when there were any.
bool runIdleActions() {
    const auto queue = system().currentQueue();
    std::vector<std::function<void()>> actions;
    {
        const std::lock_guard lock(queue->mutex);
        // Swapped out under the lock and run without it, so an action can call whenIdle to queue
        // another for the next idle pass.
        actions.swap(queue->idleActions);
    }
    for (auto& action : actions)
        action();
    return !actions.empty();
}

void waitForMessages() {
    auto& s = system();
    const auto queue = s.currentQueue();
    const int timer = detail::timeToNextTimer();
    const bool polling = queue->usesScreen && s.backend().needsPolling();
    int timeout = timer;
    // A backend that must be polled caps the wait at 10 ms: a timer due in 40 ms still wakes the
    // thread after 10. A negative timeout means waiting with no limit.
    if (polling)
        timeout = timeout < 0 ? 10 : std::min(timeout, 10);
    if (!queue->descriptors.empty())
        timeout = timeout < 0 ? kDescriptorPollMs : std::min(timeout, kDescriptorPollMs);
    std::unique_lock lock(queue->mutex);
    // The predicate is checked under the mutex before and after each wait, so a post made before
    // the wait is not missed.
    auto ready = [&] { return !queue->posted.empty() || !queue->sent.empty() || queue->quit; };
    if (timeout < 0)
        queue->wake.wait(lock, ready);
    else
        queue->wake.wait_for(lock, std::chrono::milliseconds(timeout), ready);
}

}  // namespace

bool peekMessage(Message& message, bool remove) noexcept {
    return takeMessage(message, remove);
}

bool getMessageUntil(Message& message, const std::function<bool()>& finished) noexcept {
    auto& s = system();
    for (;;) {
        // Checked before taking anything; when it holds, message becomes a Null message and false
        // is returned.
        if (finished && finished()) {
            message = {kNoWindow, msg::Null, 0, 0, tickCount()};
            return false;
        }
        // False only for Quit, which ends a message loop.
        if (takeMessage(message, true))
            return message.message != msg::Quit;
        if (runIdleActions())
            continue;
        // Checked again before sleeping; continue goes back to the top, which returns.
        if (finished && finished())
            continue;
        // Everything dispatched so far is put on screen before the thread sleeps.
        detail::paintDesktop();
        s.present();
        waitForMessages();
    }
}

bool getMessage(Message& message) noexcept {
    return getMessageUntil(message, nullptr);
}

LResult dispatchMessage(const Message& message) noexcept {
    // A timer with a callback in lParam calls it directly: no window proc and no thread check are
    // involved.
    if (message.message == msg::Timer && message.lParam != 0) {
        auto proc = reinterpret_cast<TimerProc>(message.lParam);
        proc(message.window, msg::Timer, message.wParam, message.time);
        return 0;
    }
    detail::WindowObject* w = detail::windowObject(message.window);
    // Messages for destroyed windows or for windows of other threads are dropped and return 0.
    if (!w || w->thread != std::this_thread::get_id())
        return 0;
    const LResult result = w->proc(message.window, message.message, message.wParam, message.lParam);
    // A window that does not paint when asked would be asked forever.
    if (message.message == msg::Paint)
        validateRect(message.window, nullptr);
    return result;
}

void postQuitMessage(int exitCode) noexcept {
    const auto queue = system().currentQueue();
    const std::lock_guard lock(queue->mutex);
    queue->quit = true;
    queue->quitCode = exitCode;
}

int runMessageLoop() noexcept {
    Message message;
    while (getMessage(message)) {
        if (!detail::routeToDialog(message))
            dispatchMessage(message);
    }
    // Once getMessage returns false, the message is Quit and its wParam is the exit code.
    return static_cast<int>(message.wParam);
}

bool pumpPendingMessages() noexcept {
    Message message;
    while (peekMessage(message, true)) {
        if (message.message == msg::Quit) {
            // Quit is posted again so that the outer loop's getMessage also sees it and ends.
            postQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        if (!detail::routeToDialog(message))
            dispatchMessage(message);
    }
    detail::paintDesktop();
    system().present();
    return true;
}

void paintNow() noexcept {
    // Each window is painted at most once per call; meeting it again means it stayed dirty, and
    // the loop stops.
    std::vector<WindowHandle> painted;
    while (detail::WindowObject* w = detail::nextWindowToPaint()) {
        const WindowHandle window = w->handle;
        // A window that stays dirty after painting is left to the loop.
        if (std::find(painted.begin(), painted.end(), window) != painted.end())
            break;
        painted.push_back(window);
        w = paintFrameIfDirty(*w);
        if (w != nullptr && w->update)
            dispatchMessage({window, msg::Paint, 0, 0, tickCount()});
    }
    detail::paintDesktop();
    system().present();
}

void watchDescriptor(int fd, WindowHandle window, std::uint32_t message) noexcept {
    // Watching a descriptor again replaces its earlier watch.
    unwatchDescriptor(fd);
    system().currentQueue()->descriptors.push_back({fd, window, message, false});
}

void unwatchDescriptor(int fd) noexcept {
    auto& descriptors = system().currentQueue()->descriptors;
    std::erase_if(descriptors,
                  [fd](const detail::DescriptorWatch& watch) { return watch.fd == fd; });
}

void whenIdle(std::function<void()> action) {
    const auto queue = system().currentQueue();
    const std::lock_guard lock(queue->mutex);
    queue->idleActions.push_back(std::move(action));
}

std::uint32_t tickCount() noexcept {
    return static_cast<std::uint32_t>(system().now());
}

namespace detail {

// Takes one message at a time under the lock and runs it without holding the lock. The result and
// done are written under the sender's mutex, then the sender is woken.
void serveSentMessages(ThreadQueue& queue) {
    for (;;) {
        SentMessage* sent = nullptr;
        {
            const std::lock_guard lock(queue.mutex);
            if (queue.sent.empty())
                return;
            sent = queue.sent.front();
            queue.sent.pop_front();
        }
        const LResult result = sendMessage(sent->window, sent->message, sent->wParam, sent->lParam);
        const auto sender = sent->sender;
        {
            const std::lock_guard lock(sender->mutex);
            sent->result = result;
            sent->done = true;
        }
        sender->wake.notify_all();
    }
}

}  // namespace detail

}  // namespace zavro::ui
