#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/net/Socket.h"

// The host's Bluetooth service (BlueZ on the system bus): the first adapter, its radio, the
// devices in range, and the object-push channel to a device and from one. Without a system bus
// or without an adapter there is no Bluetooth (err::NotSupported).
namespace zavro::net::bluetooth {

// A device in range: its name for a list and its address ("AA:BB:CC:DD:EE:FF").
struct Device {
    WString name;  // at most kMaxNameLength characters
    std::string address;
};

// Device names are shown as the device's own short name.
inline constexpr std::size_t kMaxNameLength = 31;

// The first adapter the service knows.
class Adapter {
public:
    // Nothing when there is no system bus, no service or no adapter.
    [[nodiscard]] static std::optional<Adapter> find();
    Adapter(Adapter&&) noexcept;
    Adapter& operator=(Adapter&&) noexcept;
    ~Adapter();

    [[nodiscard]] const std::string& path() const noexcept { return m_path; }
    [[nodiscard]] Result<bool> powered() const;
    Result<void> setPowered(bool on);

private:
    struct Bus;
    Adapter(std::unique_ptr<Bus> bus, std::string path) noexcept;
    std::unique_ptr<Bus> m_bus;
    std::string m_path;
};

// Whether there is an adapter to send and receive with.
[[nodiscard]] bool present();

// The radio switched on for one operation, and back off when the operation ends if it was off
// before.
class RadioHold {
public:
    // Fails when the radio cannot be switched on.
    [[nodiscard]] static Result<RadioHold> acquire(Adapter& adapter);
    RadioHold(RadioHold&& other) noexcept;
    RadioHold& operator=(RadioHold&&) = delete;
    ~RadioHold();

private:
    RadioHold(Adapter& adapter, bool switchOff) noexcept
        : m_adapter(&adapter), m_switchOff(switchOff) {}
    Adapter* m_adapter;
    bool m_switchOff;
};

// The devices the adapter knows now, in the service's order.
[[nodiscard]] Result<std::vector<Device>> knownDevices(const std::string& adapterPath);

// A device search on a thread of its own: the adapter's discovery runs while it lives, the
// devices are read every `intervalMs` and each new one is handed to `found` (on the search's
// thread). Ending it stops the discovery and joins the thread.
class DeviceSearch {
public:
    using Found = std::function<void(Device)>;
    DeviceSearch(std::string adapterPath, std::uint32_t intervalMs, Found found);
    ~DeviceSearch();
    DeviceSearch(const DeviceSearch&) = delete;
    DeviceSearch& operator=(const DeviceSearch&) = delete;

private:
    void run(const std::string& adapterPath, std::uint32_t intervalMs, const Found& found);

    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};

// Opens a stream to the object-push service of the device at an address: the radio's (the
// service's channel looked up in the device's records) unless another connector was set; an
// empty one puts the radio's back. Tests reach a receiver on loopback this way.
using Connector = std::function<Result<Socket>(std::string_view address)>;
void setObjectPushConnector(Connector connector);
[[nodiscard]] Result<Socket> connectObjectPush(std::string_view address);

// The object-push service of this side, offered through the service while this lives: each
// device that connects is handed over as a stream.
class ObjectPushServer {
public:
    // Fails without an adapter or when the service refuses the profile.
    [[nodiscard]] static Result<ObjectPushServer> open();
    ObjectPushServer(ObjectPushServer&&) noexcept;
    ObjectPushServer& operator=(ObjectPushServer&&) noexcept;
    ~ObjectPushServer();

    // Serves the bus up to `timeoutMs`: the stream of a device that connected, or nothing when
    // none did in that time.
    [[nodiscard]] Result<std::optional<Socket>> take(std::uint32_t timeoutMs);
    // The object the service calls with connections.
    static constexpr std::string_view kProfilePath = "/com/zavro/explorer/objectpush";
    // What the service's calls reach.
    struct State;

private:
    explicit ObjectPushServer(std::unique_ptr<State> state) noexcept;
    std::unique_ptr<State> m_state;
};

}  // namespace zavro::net::bluetooth
