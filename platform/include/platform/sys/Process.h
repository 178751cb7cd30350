#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/sys/Time.h"

// Starting programs. A device program is named by its device path and gets a command line, which
// is split into arguments by the platform's quoting rules; host programs (xdg-open, xdg-email)
// get an argument vector. Nothing is ever started through a shell.
namespace zavro::sys {

inline constexpr std::uint32_t kStillActive = 259;

class Process {
public:
    // Starts a host program with the given arguments (argv[0] is the program).
    static Result<Process> startHost(const std::filesystem::path& program,
                                     const std::vector<std::string>& args);

    Process(Process&&) noexcept;
    Process& operator=(Process&&) noexcept;
    // Letting go of a process does not stop it; it is reaped in the background.
    ~Process();

    [[nodiscard]] pid_t id() const noexcept { return m_pid; }
    // True when the process ended within the time-out (milliseconds or kWaitForever).
    [[nodiscard]] bool wait(std::uint32_t timeoutMs) noexcept;
    // The exit code, or kStillActive while it runs; a process ended by a signal reports
    // 128 + the signal number.
    [[nodiscard]] std::uint32_t exitCode() noexcept;

private:
    explicit Process(pid_t pid) noexcept : m_pid(pid) {}
    void poll(int flags) noexcept;
    void release() noexcept;

    pid_t m_pid = -1;
    bool m_exited = false;
    std::uint32_t m_exitCode = kStillActive;
};

// Splits a command line into arguments as the platform's programs do: blanks separate, double
// quotes group, backslashes escape quotes only when they precede one.
[[nodiscard]] std::vector<WString> splitCommandLine(WStringView commandLine);

// Joins arguments into a command line that splitCommandLine gives back unchanged.
[[nodiscard]] WString joinCommandLine(const std::vector<WString>& args);

}  // namespace zavro::sys
