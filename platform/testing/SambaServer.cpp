/*
 * Starts smbd in the foreground on a free loopback port, with a configuration written into a
 * temporary folder that also holds its state, lock, cache, pid and log folders. Where smbd is not
 * executable, the constructor returns early, leaving port 0 and running() false. The destructor
 * signals the process groups named in the pid folder, then stops smbd itself, before the members'
 * destruction removes the folder.
 */
#include "testing/SambaServer.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <pwd.h>
#include <thread>
#include <unistd.h>

namespace zavro::testing {

namespace {

constexpr const char* kSmbd = "/usr/sbin/smbd";

}  // namespace

SambaServer::SambaServer() {
    if (::access(kSmbd, X_OK) != 0)
        return;
    const std::filesystem::path root = m_folder.path();
    for (const char* folder :
         {"pub", "private", "lock", "state", "cache", "pid", "log", "ncalrpc"})
        std::filesystem::create_directories(root / folder);
    m_port = freeLoopbackPort();
    const passwd* account = ::getpwuid(::geteuid());
    // Without an account entry for the effective user, the guest account falls back to root.
    const char* user = account ? account->pw_name : nullptr;
    std::ofstream config(root / "smb.conf");
    config << "[global]\n"
              "server role = standalone server\n"
              "map to guest = Bad User\n"
              "guest account = "
           << (user ? user : "root") << "\nsmb ports = " << m_port
           << "\ninterfaces = 127.0.0.1\n"
              "bind interfaces only = yes\n"
              "disable netbios = yes\n"
              "load printers = no\n"
              "printcap name = /dev/null\n"
              "disable spoolss = yes\n"
              "private dir = "
           << (root / "private").string() << "\nlock directory = " << (root / "lock").string()
           << "\nstate directory = " << (root / "state").string()
           << "\ncache directory = " << (root / "cache").string()
           << "\npid directory = " << (root / "pid").string()
           << "\nncalrpc dir = " << (root / "ncalrpc").string()
           << "\nlog file = " << (root / "log" / "smbd.log").string()
           << "\n[pub]\npath = " << shareFolder().string()
           << "\nguest ok = yes\nread only = no\n";
    config.close();
    m_server = std::make_unique<ServerProcess>(std::vector<std::string>{
        kSmbd, "--foreground", "-s", (root / "smb.conf").string()});
    // running() becomes true only once something accepts connections on the port.
    m_running = waitForListener(m_port);
}

SambaServer::~SambaServer() {
    const std::filesystem::path pids = m_folder.path() / "pid";
    // The RPC service first: smbd would start it again for a late request.
    for (const char* name : {"samba-dcerpcd.pid", "smbd.pid"}) {
        pid_t leader = 0;
        // A missing or unreadable pid file, or a pid of 0 or 1, sends nothing; a negative pid
        // makes kill signal the whole process group.
        if (std::ifstream(pids / name) >> leader && leader > 1)
            ::kill(-leader, SIGTERM);
    }
    // Sends SIGTERM to smbd and waits for it; m_folder, declared first, is destroyed only after
    // this.
    m_server.reset();
    // Their files go with the folder: give them a moment to let go of them.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace zavro::testing
