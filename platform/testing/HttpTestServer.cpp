/*
 * Starts the Python test server as a child process and reads its port from the first line the
 * server prints. A server that ends before printing anything leaves the port at 0, so running() is
 * false and url() names port 0.
 */
#include "testing/HttpTestServer.h"

#include <vector>

namespace zavro::testing {

namespace {

std::vector<std::string> serverCommand(const std::filesystem::path& files) {
    std::vector<std::string> argv{"/usr/bin/python3",
                                  ZAVRO_SOURCE_DIR "/platform/tests/net/http_test_server.py"};
    // With no folder, the script gets only its own path as argument.
    if (!files.empty())
        argv.push_back(files.string());
    return argv;
}

}  // namespace

HttpTestServer::HttpTestServer(const std::filesystem::path& files)
    : m_process(serverCommand(files)) {
    const std::string line = m_process.firstLine();
    if (!line.empty())
        m_port = static_cast<unsigned short>(std::stoi(line));
}

std::string HttpTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

}  // namespace zavro::testing
