/*
 * Stands up a private message bus with a mocked BlueZ service for tests, and drives that mock over
 * sd-bus. The constructor starts a bus daemon, reads the address it prints, points
 * DBUS_SYSTEM_BUS_ADDRESS at it through SystemBusAddress so later system-bus connections reach it,
 * then starts the python dbusmock bluez5 template and polls until the service name is owned. The
 * destructor stops the three parts in the reverse order. Each helper opens its own system-bus
 * connection and makes one call; failures come back as an empty string, false or -1, or are
 * dropped silently.
 */
#include "testing/BluezMock.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BusSupport.h"

namespace zavro::testing {

namespace {

// When either program is missing or not executable, the constructor returns at once and the mock
// is not started.
constexpr const char* kDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kService = "org.bluez";
constexpr const char* kMockInterface = "org.bluez.Mock";

using net::bus::Bus;
using net::bus::CallError;
using net::bus::Message;

Bus systemBus() {
    auto bus = net::bus::openSystemBus();
    // A failed open gives a null Bus; call() and serviceOnBus treat that as failure.
    return bus ? std::move(*bus) : nullptr;
}

// Calls a method and gives its reply (null when it failed). `append` adds the arguments.
template <class Append>
Message call(sd_bus* bus, const char* destination, const char* path, const char* interface,
             const char* method, Append append) {
    sd_bus_message* request = nullptr;
    if (!bus ||
        sd_bus_message_new_method_call(bus, &request, destination, path, interface, method) < 0)
        return nullptr;
    // The request is owned from here, so it is released on every return below.
    const Message owned(request);
    if (append(request) < 0)
        return nullptr;
    CallError error;
    sd_bus_message* reply = nullptr;
    // sd-bus counts the timeout in microseconds, so each call waits at most five seconds; the
    // error details are dropped and failure shows only as a null reply.
    const int result = sd_bus_call(bus, request, 5'000'000, &error.error, &reply);
    return result < 0 ? nullptr : Message(reply);
}

bool serviceOnBus(sd_bus* bus) {
    const Message reply =
        call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
             "NameHasOwner", [](sd_bus_message* m) { return sd_bus_message_append(m, "s", kService); });
    int owned = 0;
    // A boolean read through sd-bus lands in an int, and a failed or missing reply counts as not
    // owned.
    return reply && sd_bus_message_read(reply.get(), "b", &owned) >= 0 && owned;
}

}  // namespace

SystemBusAddress::SystemBusAddress(const std::string& address) {
    // The old value is kept so the destructor can put it back; setenv with 1 overwrites it.
    if (const char* previous = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"))
        m_previous = previous;
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
}

SystemBusAddress::~SystemBusAddress() {
    // If the variable was not set before, it is removed rather than left empty.
    if (m_previous)
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", m_previous->c_str(), 1);
    else
        ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

BluezMock::BluezMock() {
    if (::access(kDaemon, X_OK) != 0 || ::access(kPython, X_OK) != 0)
        return;
    // --print-address=1 writes the address the daemon listens on to standard output, which
    // firstLine then reads.
    m_bus = std::make_unique<ServerProcess>(std::vector<std::string>{
        kDaemon, "--session", "--nofork", "--print-address=1",
        "--address=unix:path=" + (m_folder / "bus").string()});
    const std::string address = m_bus->firstLine();
    if (address.empty())
        return;
    // The variable is set before the service starts and before systemBus() is called below, so
    // both reach this daemon.
    m_address = std::make_unique<SystemBusAddress>(address);
    m_service = std::make_unique<ServerProcess>(std::vector<std::string>{
        kPython, "-m", "dbusmock", "--system", "--template", "bluez5"});
    const Bus bus = systemBus();
    // Up to 200 tries 50 ms apart, about ten seconds, until the service's name has an owner.
    for (int attempt = 0; attempt < 200 && !m_running; ++attempt) {
        m_running = serviceOnBus(bus.get());
        if (!m_running)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The service before the bus it is on.
BluezMock::~BluezMock() {
    // The service goes first, then the address, and the daemon last, so the service never outlives
    // its bus.
    m_service.reset();
    m_address.reset();
    m_bus.reset();
}

std::string BluezMock::addAdapter(const std::string& name, const std::string& alias) {
    const Bus bus = systemBus();
    const Message reply = call(bus.get(), kService, "/", kMockInterface, "AddAdapter",
                               [&](sd_bus_message* m) {
                                   return sd_bus_message_append(m, "ss", name.c_str(),
                                                                alias.c_str());
                               });
    // The path points into the reply, so it is copied into the returned string before the reply is
    // released.
    const char* path = nullptr;
    if (!reply || sd_bus_message_read(reply.get(), "s", &path) < 0 || !path)
        return {};
    return path;
}

void BluezMock::addDevice(const std::string& adapter, const std::string& address,
                          const std::string& alias) {
    const Bus bus = systemBus();
    // The reply, and with it any failure, is ignored.
    call(bus.get(), kService, "/", kMockInterface, "AddDevice", [&](sd_bus_message* m) {
        return sd_bus_message_append(m, "sss", adapter.c_str(), address.c_str(), alias.c_str());
    });
}

bool BluezMock::adapterFlag(const std::string& path, const std::string& property) {
    const Bus bus = systemBus();
    int value = 0;
    CallError error;
    // A bool property of the adapter; a failed read and a false value both give false.
    const int result = sd_bus_get_property_trivial(bus.get(), kService, path.c_str(),
                                                   "org.bluez.Adapter1", property.c_str(),
                                                   &error.error, 'b', &value);
    return result >= 0 && value != 0;
}

void BluezMock::setPowered(const std::string& path, bool on) {
    const Bus bus = systemBus();
    CallError error;
    // The result is ignored; once refuseChanges has run for the path, this set fails without
    // notice.
    sd_bus_set_property(bus.get(), kService, path.c_str(), "org.bluez.Adapter1", "Powered",
                        &error.error, "b", static_cast<int>(on));
}

void BluezMock::refuseChanges(const std::string& path) {
    const Bus bus = systemBus();
    // Replaces the Properties Set method at the path with one that takes "ssv", returns nothing
    // and raises org.bluez.Error.Failed, so property writes there fail from then on.
    call(bus.get(), kService, path.c_str(), "org.freedesktop.DBus.Mock", "AddMethod",
         [](sd_bus_message* m) {
             return sd_bus_message_append(
                 m, "sssss", "org.freedesktop.DBus.Properties", "Set", "ssv", "",
                 "raise dbus.exceptions.DBusException('Blocked', name='org.bluez.Error.Failed')");
         });
}

int BluezMock::calls(const std::string& path, const std::string& method) {
    const Bus bus = systemBus();
    const Message reply = call(bus.get(), kService, path.c_str(), "org.freedesktop.DBus.Mock",
                               "GetCalls", [](sd_bus_message*) { return 0; });
    // GetCalls answers with an array of (timestamp, method name, arguments) records; -1 means the
    // reply was missing or could not be read.
    if (!reply || sd_bus_message_enter_container(reply.get(), 'a', "(tsav)") < 0)
        return -1;
    int count = 0;
    while (sd_bus_message_enter_container(reply.get(), 'r', "tsav") > 0) {
        std::uint64_t time = 0;
        const char* name = nullptr;
        if (sd_bus_message_read(reply.get(), "ts", &time, &name) < 0 ||
            sd_bus_message_skip(reply.get(), "av") < 0)
            return -1;
        count += name && method == name;
        // Each record is left before the next is entered, or the following enter would read inside
        // it.
        sd_bus_message_exit_container(reply.get());
    }
    return count;
}

bool BluezMock::offerConnection(const std::string& profilePath, int fd) {
    const Bus bus = systemBus();
    const Message names =
        call(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
             "ListNames", [](sd_bus_message*) { return 0; });
    char** list = nullptr;
    // sd_bus_message_read_strv hands over a null-terminated list that the caller must free, string
    // by string and then the list itself.
    if (!names || sd_bus_message_read_strv(names.get(), &list) < 0 || !list)
        return false;
    const char* self = nullptr;
    sd_bus_get_unique_name(bus.get(), &self);
    bool taken = false;
    for (char** name = list; *name; ++name) {
        // Only unique connection names (starting with ':') other than this connection are tried,
        // and trying stops at the first one that answers the call.
        if (!taken && (*name)[0] == ':' && (!self || std::strcmp(*name, self) != 0))
            taken = call(bus.get(), *name, profilePath.c_str(), "org.bluez.Profile1",
                         "NewConnection", [&](sd_bus_message* m) {
                             // The descriptor goes as a unix-fd argument, which sd-bus duplicates,
                             // so the caller keeps its own; the options dictionary is empty.
                             return sd_bus_message_append(m, "oha{sv}",
                                                          "/org/bluez/hci0/dev_00_11_22_33_44_55",
                                                          fd, 0);
                         }) != nullptr;
        // Every name is freed, including those after a taker was found, since the loop runs to the
        // end of the list.
        std::free(*name);
    }
    std::free(list);
    return taken;
}

}  // namespace zavro::testing
