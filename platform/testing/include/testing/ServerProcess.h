#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace zavro::testing {

// A server program run for a test: started with its output on a pipe, stopped (SIGTERM) when
// the object goes away.
class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& argv);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The first line the server prints (empty when it ended first).
    std::string firstLine();

private:
    pid_t m_pid = -1;
    int m_output = -1;
};

// A loopback port that is free at the moment of the call.
unsigned short freeLoopbackPort();

// Waits until something accepts connections on the loopback port.
bool waitForListener(unsigned short port);

}  // namespace zavro::testing
