/*
 * Forks and execs a server with its stdout on a pipe and its stderr sent to /dev/null. On
 * destruction it stops the server with SIGTERM and waits for it. When the pipe cannot be made, no
 * child starts and firstLine() reads nothing.
 */
#include "testing/ServerProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/net/Socket.h"

namespace zavro::testing {

ServerProcess::ServerProcess(const std::vector<std::string>& argv) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;
    m_pid = ::fork();
    // execv does no PATH search; when it fails, the child exits with 127, which closes the pipe,
    // so firstLine() gives an empty line.
    if (m_pid == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The parent's copy of the write end is already closed, so end of file comes as soon as the
    // child ends.
    m_output = pipeEnds[0];
}

ServerProcess::~ServerProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0)
        ::close(m_output);
}

std::string ServerProcess::firstLine() {
    std::string line;
    char c;
    // Reading one byte at a time takes nothing past the newline from the pipe.
    while (::read(m_output, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

unsigned short freeLoopbackPort() {
    auto socket = net::Socket::openTcp().value();
    // Port 0 lets the system pick a free port; the socket closes on return, so another process may
    // take the port before it is used.
    static_cast<void>(socket.bind({0x7F000001, 0}));
    return socket.localEndpoint()->port;
}

bool waitForListener(unsigned short port) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto socket = net::Socket::openTcp().value();
        if (socket.connect({0x7F000001, port}, 1000))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace zavro::testing
