#pragma once

#include <memory>
#include <optional>
#include <string>

#include "testing/ServerProcess.h"
#include "testing/TempDir.h"

namespace zavro::testing {

// Puts another system bus in place for this process (DBUS_SYSTEM_BUS_ADDRESS) while it lives.
class SystemBusAddress {
public:
    explicit SystemBusAddress(const std::string& address);
    ~SystemBusAddress();
    SystemBusAddress(const SystemBusAddress&) = delete;
    SystemBusAddress& operator=(const SystemBusAddress&) = delete;

    // An address where no bus answers.
    static std::string nowhere() { return "unix:path=/nonexistent/zavro-test-bus"; }

private:
    std::optional<std::string> m_previous;
};

// A private bus made the process's system bus, with python-dbusmock's Bluetooth service on it
// (no adapters at first). `running()` is false where dbus-daemon or dbusmock is missing; tests
// skip then.
class BluezMock {
public:
    BluezMock();
    ~BluezMock();
    BluezMock(const BluezMock&) = delete;
    BluezMock& operator=(const BluezMock&) = delete;

    [[nodiscard]] bool running() const noexcept { return m_running; }

    // An adapter "hciN" (its object path given back), powered.
    std::string addAdapter(const std::string& name, const std::string& alias);
    // A device in range of an adapter, by address and name.
    void addDevice(const std::string& adapter, const std::string& address,
                   const std::string& alias);
    [[nodiscard]] bool adapterFlag(const std::string& path, const std::string& property);
    void setPowered(const std::string& path, bool on);
    // The adapter refuses every property change from now on, as a blocked radio does.
    void refuseChanges(const std::string& path);
    // The number of calls of a method the service got on an object.
    [[nodiscard]] int calls(const std::string& path, const std::string& method);

    // Hands a connection's descriptor to the object-push profile registered on the bus, as the
    // service does when a device connects: true once a connection of the bus took it.
    bool offerConnection(const std::string& profilePath, int fd);

private:
    TempDir m_folder;
    std::unique_ptr<ServerProcess> m_bus;
    std::unique_ptr<SystemBusAddress> m_address;
    std::unique_ptr<ServerProcess> m_service;
    bool m_running = false;
};

}  // namespace zavro::testing
