#include <algorithm>
#include <chrono>

#include "BluetoothDevices.h"

namespace zavro::net::bluetooth {

DeviceSearch::DeviceSearch(std::string adapterPath, std::uint32_t intervalMs, Found found)
    : m_thread([this, path = std::move(adapterPath), intervalMs, found = std::move(found)] {
          run(path, intervalMs, found);
      }) {}

DeviceSearch::~DeviceSearch() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

// The discovery belongs to the connection that started it, so the thread keeps one of its own
// for the whole search and stops the discovery on it.
void DeviceSearch::run(const std::string& adapterPath, std::uint32_t intervalMs,
                       const Found& found) {
    auto bus = bus::openSystemBus();
    if (!bus)
        return;
    const auto call = [&](const char* method) {
        bus::CallError error;
        return sd_bus_call_method(bus->get(), bus::kService, adapterPath.c_str(),
                                  bus::kAdapterInterface, method, &error.error, nullptr, "") >= 0;
    };
    // A start that reports a failure may still have started: the stop is always sent.
    static_cast<void>(call("StartDiscovery"));
    std::vector<std::string> offered;
    for (;;) {
        if (const auto devices = devicesOf(bus->get(), adapterPath)) {
            for (const Device& device : *devices) {
                if (m_stop)
                    break;
                if (std::find(offered.begin(), offered.end(), device.address) != offered.end())
                    continue;
                offered.push_back(device.address);
                found(device);
            }
        }
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::milliseconds(intervalMs), [&] { return m_stop.load(); }))
            break;
    }
    static_cast<void>(call("StopDiscovery"));
}

}  // namespace zavro::net::bluetooth
