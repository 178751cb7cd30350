#include "testing/SambaServer.h"

#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace zavro::testing {

namespace {

constexpr const char* kSmbd = "/usr/sbin/smbd";

}  // namespace

SambaServer::SambaServer() {
    if (::access(kSmbd, X_OK) != 0)
        return;
    const std::filesystem::path root = m_folder.path();
    for (const char* folder : {"pub", "private", "lock", "state", "cache", "pid", "log"})
        std::filesystem::create_directories(root / folder);
    m_port = freeLoopbackPort();
    const passwd* account = ::getpwuid(::geteuid());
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
           << "\nlog file = " << (root / "log" / "smbd.log").string()
           << "\n[pub]\npath = " << shareFolder().string()
           << "\nguest ok = yes\nread only = no\n";
    config.close();
    m_server = std::make_unique<ServerProcess>(std::vector<std::string>{
        kSmbd, "--foreground", "-s", (root / "smb.conf").string()});
    m_running = waitForListener(m_port);
}

}  // namespace zavro::testing
