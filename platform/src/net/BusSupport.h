#pragma once

#include <memory>
#include <string>
#include <systemd/sd-bus.h>
#include <vector>

#include "platform/base/Result.h"

// The system bus through sd-bus: handles that let go of themselves, and the object tree of a
// service read in one call.
namespace zavro::net::bus {

struct BusUnref {
    void operator()(sd_bus* bus) const noexcept { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusUnref>;

struct MessageUnref {
    void operator()(sd_bus_message* message) const noexcept { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// An error of a call, freed when it goes.
struct CallError {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    CallError() = default;
    ~CallError() { sd_bus_error_free(&error); }
    CallError(const CallError&) = delete;
    CallError& operator=(const CallError&) = delete;
};

// A connection of its own to the system bus (DBUS_SYSTEM_BUS_ADDRESS where set): sd-bus
// connections are for one thread at a time.
[[nodiscard]] Result<Bus> openSystemBus();

// An object of a service's tree with what we read of its Adapter1 or Device1 interface.
struct ServiceObject {
    std::string path;
    bool adapter = false;
    bool device = false;
    std::string address;
    std::string name;
    std::string alias;
    std::string adapterPath;  // a device's adapter
};

// The objects the Bluetooth service manages, in its order.
[[nodiscard]] Result<std::vector<ServiceObject>> serviceObjects(sd_bus* bus);

// The service and its interfaces.
inline constexpr const char* kService = "org.bluez";
inline constexpr const char* kAdapterInterface = "org.bluez.Adapter1";
inline constexpr const char* kProfileManagerPath = "/org/bluez";
inline constexpr const char* kProfileManagerInterface = "org.bluez.ProfileManager1";

}  // namespace zavro::net::bus
