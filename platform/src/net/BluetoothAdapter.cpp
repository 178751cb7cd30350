/*
 * Finds the first adapter the Bluetooth service lists, reads and switches its power, and lists the
 * devices it knows. An Adapter keeps the bus connection it was found on, so its property calls
 * reuse it. RadioHold turns the radio on for its lifetime and off again only if it was the one
 * that turned it on. Device lists are read from the service's object tree and filtered to one
 * adapter's path, with names taken from the alias where set and cut to a fixed length.
 */
#include <algorithm>

#include "BluetoothDevices.h"
#include "platform/net/Bluetooth.h"
#include "platform/text/Utf.h"

namespace zavro::net::bluetooth {

struct Adapter::Bus {
    bus::Bus handle;
};

Adapter::Adapter(std::unique_ptr<Bus> bus, std::string path) noexcept
    : m_bus(std::move(bus)), m_path(std::move(path)) {}
Adapter::Adapter(Adapter&&) noexcept = default;
Adapter& Adapter::operator=(Adapter&&) noexcept = default;
Adapter::~Adapter() = default;

// Opens its own system-bus connection and hands it to the Adapter on success; any failure along
// the way, including no object marked as an adapter, gives an empty result rather than an error.
std::optional<Adapter> Adapter::find() {
    auto bus = bus::openSystemBus();
    if (!bus)
        return std::nullopt;
    const auto objects = bus::serviceObjects(bus->get());
    if (!objects)
        return std::nullopt;
    const auto adapter = std::find_if(objects->begin(), objects->end(),
                                      [](const bus::ServiceObject& o) { return o.adapter; });
    if (adapter == objects->end())
        return std::nullopt;
    return Adapter(std::make_unique<Bus>(Bus{std::move(*bus)}), adapter->path);
}

// Each call opens and drops a fresh bus connection and rereads the whole object tree.
bool present() {
    return Adapter::find().has_value();
}

// Any failed read, whatever its cause, is reported as NotReady; on success any nonzero bus boolean
// counts as on.
Result<bool> Adapter::powered() const {
    bus::CallError error;
    int on = 0;
    if (sd_bus_get_property_trivial(m_bus->handle.get(), bus::kService, m_path.c_str(),
                                    bus::kAdapterInterface, "Powered", &error.error, 'b',
                                    &on) < 0)
        return Failure{err::NotReady};
    return on != 0;
}

Result<void> Adapter::setPowered(bool on) {
    bus::CallError error;
    if (sd_bus_set_property(m_bus->handle.get(), bus::kService, m_path.c_str(),
                            bus::kAdapterInterface, "Powered", &error.error, "b",
                            static_cast<int>(on)) < 0)
        return Failure{err::NotReady};
    return {};
}

// When the radio is already on, the hold leaves it on at the end. After switching it on, the state
// is read back before the hold takes the duty to switch it off.
Result<RadioHold> RadioHold::acquire(Adapter& adapter) {
    if (ZTRY(adapter.powered()))
        return RadioHold(adapter, false);
    ZTRY(adapter.setPowered(true));
    // A radio that did not come on is as good as one that could not be switched.
    if (!ZTRY(adapter.powered()))
        return Failure{err::NotReady};
    return RadioHold(adapter, true);
}

// Taking the flag with exchange leaves the moved-from hold with nothing to do, so the radio is
// switched off once.
RadioHold::RadioHold(RadioHold&& other) noexcept
    : m_adapter(other.m_adapter), m_switchOff(std::exchange(other.m_switchOff, false)) {}

RadioHold::~RadioHold() {
    if (m_switchOff)
        static_cast<void>(m_adapter->setPowered(false));
}

namespace {

// The name a list shows: the alias the user may have given, else the device's own; cut to the
// short name's length without splitting a character.
WString deviceName(const bus::ServiceObject& object) {
    WString name = text::fromUtf8(object.alias.empty() ? object.name : object.alias);
    // If the last unit kept would be the first half of a surrogate pair (0xD800 to 0xDBFF), one
    // unit fewer is kept, so the name ends one unit short rather than with half a character.
    if (name.size() > kMaxNameLength) {
        std::size_t cut = kMaxNameLength;
        if (name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF)
            --cut;
        name.resize(cut);
    }
    return name;
}

}  // namespace

Result<std::vector<Device>> devicesOf(sd_bus* bus, const std::string& adapterPath) {
    const auto objects = ZTRY(bus::serviceObjects(bus));
    std::vector<Device> devices;
    for (const bus::ServiceObject& object : objects) {
        // Only device objects of this adapter with a non-empty address are listed, in the
        // service's order.
        if (object.device && object.adapterPath == adapterPath && !object.address.empty())
            devices.push_back({deviceName(object), object.address});
    }
    return devices;
}

Result<std::vector<Device>> knownDevices(const std::string& adapterPath) {
    const auto bus = ZTRY(bus::openSystemBus());
    return devicesOf(bus.get(), adapterPath);
}

}  // namespace zavro::net::bluetooth
