#pragma once

#include <filesystem>
#include <memory>

#include "testing/ServerProcess.h"
#include "testing/TempDir.h"

namespace zavro::testing {

// Samba's smbd on a free loopback port, with a private configuration in a temporary folder and
// one guest share "pub" whose files are `shareFolder()`. `running()` is false where smbd is not
// installed or cannot start; tests skip then.
class SambaServer {
public:
    SambaServer();
    // Ends smbd with its helpers: the processes it forks and the RPC service it starts on demand
    // each lead a process group of their own, named in the server's pid folder.
    ~SambaServer();
    SambaServer(const SambaServer&) = delete;
    SambaServer& operator=(const SambaServer&) = delete;

    [[nodiscard]] bool running() const noexcept { return m_running; }
    [[nodiscard]] unsigned short port() const noexcept { return m_port; }
    [[nodiscard]] std::filesystem::path shareFolder() const { return m_folder / "pub"; }

private:
    TempDir m_folder;
    unsigned short m_port = 0;
    std::unique_ptr<ServerProcess> m_server;
    bool m_running = false;
};

}  // namespace zavro::testing
