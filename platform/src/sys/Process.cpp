/*
 * Starts host programs with posix_spawn and tracks each child through a move-only Process that
 * reaps it, either in poll, in wait or, failing those, on a detached thread at release. Exit
 * status is read lazily: poll records it once and later calls reuse it. It also splits and joins
 * command lines with the quote and backslash rules of device programs. joinCommandLine quotes
 * arguments so that splitCommandLine gives them back unchanged.
 */
#include "platform/sys/Process.h"

#include <cerrno>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>

extern char** environ;

namespace zavro::sys {

Result<Process> Process::startHost(const std::filesystem::path& program,
                                   const std::vector<std::string>& args) {
    // argv holds pointers into argStrings, so argStrings must stay alive and unresized until the
    // spawn returns.
    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    // A bare name ("xdg-open") is looked up on PATH; a path is taken as it is.
    const int result = program.has_parent_path()
                           ? posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ)
                           : posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawn reports failure through its return value rather than errno; a missing program
    // maps to FileNotFound.
    if (result != 0)
        return Failure{result == ENOENT ? err::FileNotFound : errorFromErrno(result)};
    return Process(pid);
}

Process::Process(Process&& other) noexcept
    : m_pid(other.m_pid), m_exited(other.m_exited), m_exitCode(other.m_exitCode) {
    // Giving the source pid -1 stops its destructor from reaping or waiting on a child it no
    // longer owns.
    other.m_pid = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The child held before the assignment is released first, so it is still reaped.
        release();
        m_pid = other.m_pid;
        m_exited = other.m_exited;
        m_exitCode = other.m_exitCode;
        other.m_pid = -1;
    }
    return *this;
}

Process::~Process() {
    release();
}

void Process::release() noexcept {
    // A child not yet reaped is checked once without blocking. If it is still running, a detached
    // thread blocks on it, and the Process itself forgets the pid at once.
    if (m_pid > 0 && !m_exited) {
        poll(WNOHANG);
        if (!m_exited) {
            // Reap it when it ends, so that it does not linger as a zombie.
            std::thread([pid = m_pid] {
                int status;
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            }).detach();
        }
    }
    m_pid = -1;
}

void Process::poll(int flags) noexcept {
    if (m_exited || m_pid <= 0)
        return;
    int status = 0;
    pid_t result;
    // waitpid is retried when a signal interrupts it. With WNOHANG a running child returns 0,
    // which leaves the state unchanged.
    while ((result = waitpid(m_pid, &status, flags)) < 0 && errno == EINTR) {}
    if (result == m_pid) {
        m_exited = true;
        // A normal exit gives its status; death by a signal gives 128 plus the signal number, for
        // example 137 for SIGKILL (9).
        m_exitCode = WIFEXITED(status) ? static_cast<std::uint32_t>(WEXITSTATUS(status))
                                       : 128u + static_cast<std::uint32_t>(WTERMSIG(status));
    }
}

bool Process::wait(std::uint32_t timeoutMs) noexcept {
    if (timeoutMs == kWaitForever) {
        poll(0);
        return m_exited;
    }
    // Polls with a growing pause; a child's end cannot be waited for with a time-out directly.
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    // The pause starts at 1 ms and doubles up to 50 ms: 1, 2, 4, 8, 16, 32, then 50 ms from then
    // on.
    long pauseNs = 1'000'000;
    for (;;) {
        poll(WNOHANG);
        if (m_exited)
            return true;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long elapsedMs =
            (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1'000'000;
        // A timeout of 0 still polls once before it returns false.
        if (elapsedMs >= timeoutMs)
            return false;
        const timespec pause{0, pauseNs};
        nanosleep(&pause, nullptr);
        pauseNs = std::min(pauseNs * 2, 50'000'000L);
    }
}

std::uint32_t Process::exitCode() noexcept {
    poll(WNOHANG);
    return m_exitCode;
}

std::vector<WString> splitCommandLine(WStringView line) {
    std::vector<WString> args;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
            ++i;
        if (i >= line.size())
            break;
        WString arg;
        bool quoted = false;
        // An argument ends at a blank or tab that lies outside quotes; a quoted empty pair ("")
        // gives an empty argument.
        while (i < line.size() && (quoted || (line[i] != u' ' && line[i] != u'\t'))) {
            std::size_t slashes = 0;
            while (i < line.size() && line[i] == u'\\') {
                ++slashes;
                ++i;
            }
            if (i < line.size() && line[i] == u'"') {
                // 2n backslashes and a quote: n backslashes and a quote that groups;
                // 2n+1 backslashes and a quote: n backslashes and a literal quote.
                arg.append(slashes / 2, u'\\');
                if (slashes % 2 == 1) {
                    arg.push_back(u'"');
                } else if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                    arg.push_back(u'"');  // "" inside quotes is a literal quote
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                arg.append(slashes, u'\\');
                // Backslashes that are not followed by a quote are kept as they are. A blank
                // outside quotes is left for the outer loop to end the argument.
                if (i < line.size() && (quoted || (line[i] != u' ' && line[i] != u'\t'))) {
                    arg.push_back(line[i++]);
                }
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

WString joinCommandLine(const std::vector<WString>& args) {
    WString line;
    for (const WString& arg : args) {
        if (!line.empty())
            line.push_back(u' ');
        // A non-empty argument with no blank, tab or quote is written bare; backslashes alone need
        // no escaping, since splitting keeps those that do not precede a quote.
        if (!arg.empty() && arg.find_first_of(u" \t\"") == WString::npos) {
            line += arg;
            continue;
        }
        line.push_back(u'"');
        std::size_t slashes = 0;
        for (char16_t c : arg) {
            if (c == u'\\') {
                ++slashes;
                continue;
            }
            // Backslashes before a quote are doubled and one more escapes the quote, so a\"b
            // becomes a\\\"b inside the quotes.
            line.append(c == u'"' ? slashes * 2 + 1 : slashes, u'\\');
            slashes = 0;
            line.push_back(c);
        }
        line.append(slashes * 2, u'\\');
        line.push_back(u'"');
    }
    return line;
}

}  // namespace zavro::sys
