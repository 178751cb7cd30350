/*
 * Runs a program with posix_spawn, its three standard streams on pipes, and drives the exchange
 * from one poll loop until both output pipes reach end of file, then reaps the child. Standard
 * input is written only when the pipe accepts it, so a child that fills its output pipe before
 * reading all its input does not stall the exchange.
 */
#include "testing/RunProgram.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zavro::testing {

namespace {

// Owns both ends of a pipe, opened close-on-exec, so the child keeps only the ends that the spawn
// actions duplicate onto 0, 1 and 2; the constructor throws when pipe2 fails.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        if (pipe2(fd, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
    }
    ~Pipe() {
        for (int f : fd) {
            if (f >= 0)
                close(f);
        }
    }
    // Setting the end to -1 keeps the destructor from closing it a second time and takes it out of
    // the poll set.
    void closeEnd(int which) {
        close(fd[which]);
        fd[which] = -1;
    }
};

}  // namespace

ProgramOutput runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment,
                         const std::string& input) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // A name given in `environment` replaces the inherited entry: with PATH=/bin inherited and
        // {PATH: /x} given, only PATH=/x reaches the child.
        const std::string name = entry.substr(0, entry.find('='));
        if (!environment.contains(name))
            envStrings.push_back(entry);
    }
    for (const auto& [name, value] : environment)
        envStrings.push_back(name + "=" + value);

    // posix_spawn does no PATH search, so `program` must be a path to the file itself.
    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (auto& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program.string());
    // Closing the child's ends in the parent lets the reads see end of file once the child exits.
    in.closeEnd(0);
    out.closeEnd(1);
    err.closeEnd(1);

    ProgramOutput result;
    std::size_t written = 0;
    // With nothing to send, stdin is closed at once so the child reads end of file there.
    if (input.empty())
        in.closeEnd(1);
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        pollfd fds[3];
        int count = 0;
        for (int f : {out.fd[0], err.fd[0]}) {
            if (f >= 0)
                fds[count++] = {f, POLLIN, 0};
        }
        if (in.fd[1] >= 0)
            fds[count++] = {in.fd[1], POLLOUT, 0};
        if (poll(fds, count, -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < count; ++i) {
            if (fds[i].revents == 0)
                continue;
            if (fds[i].fd == in.fd[1]) {
                const ssize_t n = write(in.fd[1], input.data() + written, input.size() - written);
                if (n > 0)
                    written += static_cast<std::size_t>(n);
                // A failed write also closes stdin, and the loop goes on collecting output.
                if (n <= 0 || written == input.size())
                    in.closeEnd(1);
                continue;
            }
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            // End of file or a read error ends that stream.
            if (n <= 0) {
                (fds[i].fd == out.fd[0] ? out : err).closeEnd(0);
            } else {
                (fds[i].fd == out.fd[0] ? result.out : result.err).append(buffer, n);
            }
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::filesystem::path builtProgram(const std::string& name) {
    return std::filesystem::path(ZAVRO_INSTALL_DIR) / name;
}

}  // namespace zavro::testing
