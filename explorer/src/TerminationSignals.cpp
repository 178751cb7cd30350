#include "TerminationSignals.h"

#include <csignal>
#include <thread>

#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace zavro::explorer {

namespace {

sigset_t terminationSet() noexcept {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

void blockTerminationSignals() noexcept {
    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void closeOnTermination(ui::WindowHandle window) {
    // A thread of its own waits for the signal: posting is safe from any thread, and unlike a
    // handler it may take locks. It waits for the life of the process.
    std::thread([window] {
        const sigset_t set = terminationSet();
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) == 0 && !ui::postMessage(window, ui::msg::Close))
                std::_Exit(128 + signal);
        }
    }).detach();
}

}  // namespace zavro::explorer
