#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "WindowSystem.h"
#include "platform/device/DeviceFolders.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

// Top-level windows seen by the other programs of the device. Each window with a class is
// described by a file "<pid>-<handle>.win" (class and title, UTF-8, one a line) in the runtime
// folder's "windows" folder, and each program receives posted messages on a datagram socket
// "<pid>.sock" there. A window of another program has a handle with that program's process id
// in its upper half; only numbers travel, so such posts carry private messages with two integers.
namespace zavro::ui::detail {

namespace {

struct Packet {
    std::uint64_t window;
    std::uint32_t message;
    std::uint32_t reserved;
    std::uint64_t wParam;
    std::int64_t lParam;
};

std::filesystem::path windowsFolder() {
    auto folder = device::runtimeFolder() / "windows";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::filesystem::path socketPath(pid_t pid) {
    return windowsFolder() / (std::to_string(pid) + ".sock");
}

bool fillAddress(sockaddr_un& address, const std::filesystem::path& path) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// Removes this program's socket and window descriptions when it ends normally; those of a
// program that died are removed by the next search that meets them.
struct Publication {
    ~Publication() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(windowsFolder(), ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(std::to_string(getpid()) + "-") ||
                name == std::to_string(getpid()) + ".sock")
                std::filesystem::remove(entry.path(), ignored);
        }
    }
};

// Starts the receiver once: a thread that hands each packet to the window's queue.
void ensureReceiver() {
    static Publication publication;
    static const bool started = [] {
        const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const auto path = socketPath(getpid());
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        sockaddr_un address;
        if (!fillAddress(address, path) ||
            bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            close(fd);
            return false;
        }
        std::thread([fd] {
            Packet packet;
            for (;;) {
                const auto got = recv(fd, &packet, sizeof(packet), 0);
                if (got == static_cast<ssize_t>(sizeof(packet)))
                    postMessage(static_cast<WindowHandle>(packet.window & 0xFFFFFFFFu),
                                packet.message, packet.wParam, packet.lParam);
                else if (got < 0 && errno != EINTR)
                    return;
            }
        }).detach();
        return true;
    }();
    static_cast<void>(started);
}

std::filesystem::path descriptionPath(pid_t pid, WindowHandle handle) {
    return windowsFolder() / (std::to_string(pid) + "-" +
                              std::to_string(static_cast<std::uintptr_t>(handle)) + ".win");
}

}  // namespace

void publishWindow(const WindowObject& window) {
    ensureReceiver();
    std::ofstream out(descriptionPath(getpid(), window.handle), std::ios::trunc);
    out << text::toUtf8(window.windowClass->name) << '\n' << text::toUtf8(window.text) << '\n';
}

void unpublishWindow(WindowHandle handle) {
    std::error_code ignored;
    std::filesystem::remove(descriptionPath(getpid(), handle), ignored);
}

WindowHandle findRemoteWindow(WStringView className, WStringView title) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(windowsFolder(), error)) {
        const std::string name = entry.path().filename().string();
        const pid_t pid = static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10));
        if (pid <= 0 || pid == getpid())
            continue;
        if (kill(pid, 0) != 0 && errno == ESRCH) {
            std::filesystem::remove(entry.path(), error);
            continue;
        }
        const auto dash = name.find('-');
        if (entry.path().extension() != ".win" || dash == std::string::npos)
            continue;
        const auto local = std::strtoull(name.c_str() + dash + 1, nullptr, 10);
        std::ifstream in(entry.path());
        std::string storedClass;
        std::string storedTitle;
        std::getline(in, storedClass);
        std::getline(in, storedTitle);
        if (text::compareNoCase(text::fromUtf8(storedClass), className) != 0)
            continue;
        if (!title.empty() && text::fromUtf8(storedTitle) != title)
            continue;
        return static_cast<WindowHandle>((static_cast<std::uint64_t>(pid) << 32) | local);
    }
    return kNoWindow;
}

bool postRemote(WindowHandle handle, std::uint32_t message, WParam wParam, LParam lParam) {
    const auto value = static_cast<std::uint64_t>(handle);
    const auto pid = static_cast<pid_t>(value >> 32);
    if (pid <= 0 || pid == getpid())
        return false;
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address;
    const Packet packet{value, message, 0, wParam, lParam};
    const bool sent =
        fillAddress(address, socketPath(pid)) &&
        sendto(fd, &packet, sizeof(packet), 0, reinterpret_cast<const sockaddr*>(&address),
               sizeof(address)) == static_cast<ssize_t>(sizeof(packet));
    close(fd);
    return sent;
}

}  // namespace zavro::ui::detail
