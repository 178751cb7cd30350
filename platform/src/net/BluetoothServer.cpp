/*
 * Registers an object-push profile with the Bluetooth service and queues the connections the
 * service hands over. open exports the profile object on its own bus connection, then registers
 * it. take pumps that connection's messages, which runs the exported methods, and returns the
 * oldest queued socket, or none once the time-out passes. Connections are only received while take
 * is pumping.
 */
#include <chrono>
#include <deque>
#include <fcntl.h>

#include "BusSupport.h"
#include "platform/net/Bluetooth.h"

namespace zavro::net::bluetooth {

namespace {

constexpr const char* kObjectPushUuid = "00001105-0000-1000-8000-00805f9b34fb";
const std::string kPath(ObjectPushServer::kProfilePath);

struct SlotUnref {
    void operator()(sd_bus_slot* slot) const noexcept { sd_bus_slot_unref(slot); }
};

}  // namespace

// The State lives on the heap, so its address, given to sd-bus as the methods' userdata, stays the
// same when the server is moved.
struct ObjectPushServer::State {
    bus::Bus bus;
    std::unique_ptr<sd_bus_slot, SlotUnref> object;
    bool registered = false;
    std::deque<Socket> arrived;

    // The destructor body runs before the members are destroyed, so the bus is still open for the
    // unregister call; it is sent only after RegisterProfile succeeded.
    ~State() {
        if (!registered)
            return;
        bus::CallError error;
        sd_bus_call_method(bus.get(), bus::kService, bus::kProfileManagerPath,
                           bus::kProfileManagerInterface, "UnregisterProfile", &error.error,
                           nullptr, "o", kPath.c_str());
    }
};

namespace {

// The service hands over each connection as a descriptor of the message, which goes with the
// message: a copy of our own is kept.
int newConnection(sd_bus_message* message, void* userdata, sd_bus_error*) {
    auto& state = *static_cast<ObjectPushServer::State*>(userdata);
    const char* device = nullptr;
    int fd = -1;
    if (const int read = sd_bus_message_read(message, "oh", &device, &fd); read < 0)
        return read;
    // F_DUPFD_CLOEXEC with 3 gives the lowest free descriptor from 3 up, so the copy never takes
    // standard input, output or error.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (own < 0)
        return -errno;
    // Only NewConnection queues a socket; RequestDisconnection and Release get an empty reply and
    // change nothing.
    state.arrived.push_back(Socket::adopt(own));
    return sd_bus_reply_method_return(message, "");
}

int acknowledge(sd_bus_message* message, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(message, "");
}

const sd_bus_vtable kProfile[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("NewConnection", "oha{sv}", "", newConnection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RequestDisconnection", "o", "", acknowledge, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Release", "", "", acknowledge, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

ObjectPushServer::ObjectPushServer(std::unique_ptr<State> state) noexcept
    : m_state(std::move(state)) {}
ObjectPushServer::ObjectPushServer(ObjectPushServer&&) noexcept = default;
ObjectPushServer& ObjectPushServer::operator=(ObjectPushServer&&) noexcept = default;
ObjectPushServer::~ObjectPushServer() = default;

Result<ObjectPushServer> ObjectPushServer::open() {
    // With no adapter listed, open fails as NotSupported before it opens any bus.
    if (!Adapter::find())
        return Failure{err::NotSupported};
    auto state = std::make_unique<State>();
    state->bus = ZTRY(bus::openSystemBus());
    sd_bus_slot* slot = nullptr;
    if (sd_bus_add_object_vtable(state->bus.get(), &slot, kPath.c_str(), "org.bluez.Profile1",
                                 kProfile, state.get()) < 0)
        return Failure{err::NotEnoughMemory};
    // From here the state owns the slot; each early return below destroys the state, releasing
    // slot and bus with it.
    state->object.reset(slot);
    bus::CallError error;
    // The options dictionary has two entries, Role and Name, each a string variant.
    if (sd_bus_call_method(state->bus.get(), bus::kService, bus::kProfileManagerPath,
                           bus::kProfileManagerInterface, "RegisterProfile", &error.error, nullptr,
                           "osa{sv}", kPath.c_str(), kObjectPushUuid, 2, "Role", "s", "server",
                           "Name", "s", "Object Push") < 0)
        return Failure{err::NotSupported};
    state->registered = true;
    return ObjectPushServer(std::move(state));
}

Result<std::optional<Socket>> ObjectPushServer::take(std::uint32_t timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    sd_bus* bus = m_state->bus.get();
    for (;;) {
        int processed = 0;
        // sd_bus_process returns a positive value while work remains, so every pending message is
        // handled, and any connection queued, before the queue is checked.
        while ((processed = sd_bus_process(bus, nullptr)) > 0) {
        }
        if (processed < 0)
            return Failure{err::NotConnected};
        if (!m_state->arrived.empty()) {
            Socket socket = std::move(m_state->arrived.front());
            m_state->arrived.pop_front();
            return std::optional<Socket>(std::move(socket));
        }
        // With a time-out of 0 the bus is still processed once before no socket is returned; the
        // wait takes microseconds.
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::optional<Socket>();
        if (sd_bus_wait(bus, static_cast<std::uint64_t>(left.count())) < 0)
            return Failure{err::NotConnected};
    }
}

}  // namespace zavro::net::bluetooth
