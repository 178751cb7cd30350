#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "testing/ServerProcess.h"
#include "testing/TempDir.h"
#include "testing/TestDevice.h"

// Real FTP servers on free loopback ports, serving temporary folders: pyftpdlib (a user "tester"
// with the password "p@ss:w", and anonymous) and vsftpd (anonymous). pyftpdlib can drop the data
// connection of its first download part-way, once, as a failing network would.
namespace zavro::ftp::testing {

namespace fsys = std::filesystem;
using zavro::testing::ServerProcess;
using zavro::testing::TestDevice;

inline constexpr const char* kPyftpdlibServer = R"(
import errno, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
drop_after = int(sys.argv[2])
class DroppingFile:
    def __init__(self, file):
        self._file = file
        self._sent = 0
    def read(self, size):
        global drop_after
        if drop_after and self._sent >= drop_after:
            drop_after = 0
            open(sys.argv[3], "w").close()
            raise OSError(errno.ECONNRESET, "dropped")
        data = self._file.read(min(size, drop_after - self._sent) if drop_after else size)
        self._sent += len(data)
        return data
    def __getattr__(self, name):
        return getattr(self._file, name)
class DroppingFS(AbstractedFS):
    def open(self, filename, mode):
        file = super().open(filename, mode)
        return DroppingFile(file) if drop_after and "r" in mode else file
authorizer = DummyAuthorizer()
authorizer.add_user("tester", "p@ss:w", sys.argv[1], perm="elradfmwMT")
authorizer.add_anonymous(sys.argv[1], perm="elradfmwMT")
FTPHandler.authorizer = authorizer
FTPHandler.abstracted_fs = DroppingFS
if drop_after:
    FTPHandler.use_sendfile = False
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
)";

// One server serving a temporary folder, and how URLs name that folder.
class Server {
public:
    virtual ~Server() = default;
    [[nodiscard]] const fsys::path& root() const { return m_root; }
    [[nodiscard]] unsigned short port() const { return m_port; }
    [[nodiscard]] std::string url(const std::string& path, const std::string& user = "") const {
        return "ftp://" + user + "127.0.0.1:" + std::to_string(m_port) + m_urlRoot + path;
    }

protected:
    zavro::testing::TempDir m_dir;
    fsys::path m_root = m_dir / "root";
    unsigned short m_port = 0;
    std::string m_urlRoot;
    std::unique_ptr<ServerProcess> m_process;
};

class Pyftpdlib : public Server {
public:
    // `dropAfter` > 0: the first download breaks off after about that many bytes.
    explicit Pyftpdlib(std::size_t dropAfter = 0) {
        fsys::create_directories(m_root);
        // Debian's package serves the system's interpreter, which need not be first on PATH.
        m_process = std::make_unique<ServerProcess>(std::vector<std::string>{
            "/usr/bin/python3", "-c", kPyftpdlibServer, m_root.string(),
            std::to_string(dropAfter), droppedMark().string()});
        m_port = static_cast<unsigned short>(std::stoi("0" + m_process->firstLine()));
    }
    // Whether a download was broken off.
    [[nodiscard]] bool dropped() const { return fsys::exists(droppedMark()); }

private:
    [[nodiscard]] fsys::path droppedMark() const { return m_dir / "dropped"; }
};

class Vsftpd : public Server {
public:
    Vsftpd() {
        fsys::create_directories(m_root);
        fsys::create_directories(m_dir / "empty");
        m_port = zavro::testing::freeLoopbackPort();
        // Unprivileged, vsftpd does not change its root: URLs name the folder absolutely.
        m_urlRoot = m_root.string();
        TestDevice::writeHostFile(
            m_dir / "vsftpd.conf",
            "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" + std::to_string(m_port) +
                "\nbackground=NO\nrun_as_launching_user=YES\nanonymous_enable=YES\n"
                "local_enable=NO\nanon_root=" +
                m_root.string() +
                "\nno_anon_password=YES\nwrite_enable=YES\nanon_upload_enable=YES\n"
                "anon_mkdir_write_enable=YES\nanon_other_write_enable=YES\n"
                "anon_world_readable_only=NO\nascii_upload_enable=YES\n"
                "ascii_download_enable=YES\nseccomp_sandbox=NO\nisolate=NO\n"
                "isolate_network=NO\nconnect_from_port_20=NO\nsecure_chroot_dir=" +
                (m_dir / "empty").string() +
                "\nxferlog_enable=NO\nvsftpd_log_file=" + (m_dir / "vsftpd.log").string() + "\n");
        m_process = std::make_unique<ServerProcess>(
            std::vector<std::string>{"/usr/sbin/vsftpd", (m_dir / "vsftpd.conf").string()});
        zavro::testing::waitForListener(m_port);
    }
};

}  // namespace zavro::ftp::testing
