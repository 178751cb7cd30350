#pragma once

#include <filesystem>
#include <string>

#include "testing/ServerProcess.h"

namespace zavro::testing {

// The loopback HTTP server of platform/tests/net/http_test_server.py, started on a free port for
// one test and stopped with it. Its routes are listed in the script.
class HttpTestServer {
public:
    // Serves /files/ from the folder, when one is given.
    explicit HttpTestServer(const std::filesystem::path& files = {});

    [[nodiscard]] bool running() const noexcept { return m_port != 0; }
    // "http://127.0.0.1:<port>" + path.
    [[nodiscard]] std::string url(const std::string& path) const;

private:
    ServerProcess m_process;
    unsigned short m_port = 0;
};

}  // namespace zavro::testing
