/*
 * Reads the Bluetooth service's object tree with one GetManagedObjects call and walks the reply's
 * nested containers: objects, then interfaces, then properties. Each object gets flags for whether
 * any of its interfaces is Adapter1 or Device1; from Device1 it keeps the Address, Name, Alias and
 * Adapter strings and skips every other value. Any failed parsing step makes the whole read fail
 * with InvalidData.
 */
#include "BusSupport.h"

#include <cstring>
#include <string_view>

namespace zavro::net::bus {

namespace {

// Negative sd-bus return codes become InvalidData; zero and positive values pass.
Result<void> step(int result) {
    if (result < 0)
        return Failure{err::InvalidData};
    return {};
}

// A property we keep when its value is a string or an object path, else skipped.
Result<void> readProperty(sd_bus_message* message, std::string* into) {
    char type = 0;
    const char* contents = nullptr;
    // For a variant, contents is the signature of the value inside, such as "s" for a name or "o"
    // for an adapter path.
    ZTRY(step(sd_bus_message_peek_type(message, &type, &contents)));
    if (into == nullptr || contents == nullptr ||
        (std::strcmp(contents, "s") != 0 && std::strcmp(contents, "o") != 0))
        return step(sd_bus_message_skip(message, "v"));
    const char* value = nullptr;
    ZTRY(step(sd_bus_message_read(message, "v", contents, &value)));
    *into = value ? value : "";
    return {};
}

// Properties of any other interface return null and are skipped, even one sharing a name, such as
// Address on Adapter1.
std::string* keptProperty(ServiceObject& object, bool device, std::string_view name) {
    if (!device)
        return nullptr;
    if (name == "Address")
        return &object.address;
    if (name == "Name")
        return &object.name;
    if (name == "Alias")
        return &object.alias;
    if (name == "Adapter")
        return &object.adapterPath;
    return nullptr;
}

// One interface of an object: its name and its properties.
Result<void> readInterface(sd_bus_message* message, ServiceObject& object) {
    const char* interface = nullptr;
    ZTRY(step(sd_bus_message_read(message, "s", &interface)));
    const std::string_view name = interface ? interface : "";
    const bool device = name == "org.bluez.Device1";
    // The flags are or-ed, so once any interface of an object matched, later interfaces do not
    // clear it.
    object.device = object.device || device;
    object.adapter = object.adapter || name == kAdapterInterface;
    ZTRY(step(sd_bus_message_enter_container(message, 'a', "{sv}")));
    for (;;) {
        // Entering returns 0 past the last entry, which ends the loop; each entry entered is
        // exited after it is read.
        const int entered = sd_bus_message_enter_container(message, 'e', "sv");
        ZTRY(step(entered));
        if (entered == 0)
            break;
        const char* property = nullptr;
        ZTRY(step(sd_bus_message_read(message, "s", &property)));
        ZTRY(readProperty(message, keptProperty(object, device, property ? property : "")));
        ZTRY(step(sd_bus_message_exit_container(message)));
    }
    return step(sd_bus_message_exit_container(message));
}

Result<ServiceObject> readObject(sd_bus_message* message) {
    ServiceObject object;
    const char* path = nullptr;
    ZTRY(step(sd_bus_message_read(message, "o", &path)));
    object.path = path ? path : "";
    ZTRY(step(sd_bus_message_enter_container(message, 'a', "{sa{sv}}")));
    for (;;) {
        const int entered = sd_bus_message_enter_container(message, 'e', "sa{sv}");
        ZTRY(step(entered));
        if (entered == 0)
            break;
        ZTRY(readInterface(message, object));
        ZTRY(step(sd_bus_message_exit_container(message)));
    }
    ZTRY(step(sd_bus_message_exit_container(message)));
    return object;
}

}  // namespace

Result<Bus> openSystemBus() {
    sd_bus* raw = nullptr;
    if (sd_bus_open_system(&raw) < 0)
        return Failure{err::NotSupported};
    return Bus(raw);
}

Result<std::vector<ServiceObject>> serviceObjects(sd_bus* bus) {
    CallError error;
    sd_bus_message* raw = nullptr;
    if (sd_bus_call_method(bus, kService, "/", "org.freedesktop.DBus.ObjectManager",
                           "GetManagedObjects", &error.error, &raw, "") < 0)
        return Failure{err::NotSupported};
    // The reply is released on every return, including the parse failures below.
    const Message reply(raw);
    sd_bus_message* message = reply.get();
    std::vector<ServiceObject> objects;
    ZTRY(step(sd_bus_message_enter_container(message, 'a', "{oa{sa{sv}}}")));
    for (;;) {
        const int entered = sd_bus_message_enter_container(message, 'e', "oa{sa{sv}}");
        ZTRY(step(entered));
        if (entered == 0)
            break;
        objects.push_back(ZTRY(readObject(message)));
        ZTRY(step(sd_bus_message_exit_container(message)));
    }
    ZTRY(step(sd_bus_message_exit_container(message)));
    return objects;
}

}  // namespace zavro::net::bus
