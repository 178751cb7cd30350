// The Bluetooth service against python-dbusmock's stand-in for the host's service, on a private
// bus made this process's system bus.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <sys/socket.h>
#include <thread>

#include "platform/net/Bluetooth.h"
#include "platform/text/Utf.h"
#include "testing/BluezMock.h"

namespace zavro::net::bluetooth {
namespace {

using zavro::testing::BluezMock;
using zavro::testing::SystemBusAddress;

class BluetoothTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!mock.running())
            GTEST_SKIP() << "dbus-daemon or python3-dbusmock is missing";
    }

    BluezMock mock;
};

TEST(BluetoothAbsent, NoBusOrNoAdapterMeansNoBluetooth) {
    {
        const SystemBusAddress nowhere(SystemBusAddress::nowhere());
        EXPECT_FALSE(present());
        EXPECT_FALSE(ObjectPushServer::open());
    }
    BluezMock mock;
    if (!mock.running())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is missing";
    EXPECT_FALSE(present());
    EXPECT_FALSE(Adapter::find());
    EXPECT_FALSE(ObjectPushServer::open());
    // A device list of a service without adapters is empty, not a failure.
    const auto devices = knownDevices("/org/bluez/hci0");
    ASSERT_TRUE(devices);
    EXPECT_TRUE(devices->empty());
}

// The radio's connector loads the Bluetooth library and reads the address before it looks for
// the device; this host has no radio to reach one with.
TEST(BluetoothConnector, AddressesAreCheckedAndAnUnreachableDeviceFails) {
    struct Case {
        const char* address;
        bool malformed;
    };
    const Case cases[] = {{"not an address", true}, {"00:11:22:33:44:55", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto socket = connectObjectPush(c.address);
        ASSERT_FALSE(socket);
        if (c.malformed)
            EXPECT_EQ(socket.error(), err::InvalidParameter);
        else
            EXPECT_NE(socket.error(), err::InvalidParameter);
    }
}

TEST_F(BluetoothTest, TheFirstAdapterIsUsed) {
    const std::string first = mock.addAdapter("hci0", "first");
    mock.addAdapter("hci1", "second");
    EXPECT_TRUE(present());
    const auto adapter = Adapter::find();
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->path(), first);
}

// The radio is switched on for an operation and left as it was found when the operation ends.
TEST_F(BluetoothTest, TheRadioIsOnForAnOperationAndAsItWasAfterIt) {
    const std::string path = mock.addAdapter("hci0", "phone");
    for (const bool wasOn : {false, true}) {
        SCOPED_TRACE(wasOn ? "was on" : "was off");
        mock.setPowered(path, wasOn);
        auto adapter = Adapter::find();
        ASSERT_TRUE(adapter);
        {
            auto hold = RadioHold::acquire(*adapter);
            ASSERT_TRUE(hold) << hold.error();
            EXPECT_TRUE(mock.adapterFlag(path, "Powered"));
            // Handed on (into an operation's state), it switches off only once, at the end.
            RadioHold moved(std::move(*hold));
            EXPECT_TRUE(mock.adapterFlag(path, "Powered"));
        }
        EXPECT_EQ(mock.adapterFlag(path, "Powered"), wasOn);
    }
}

TEST_F(BluetoothTest, ARadioThatCannotBeSwitchedOnIsAFailure) {
    const std::string path = mock.addAdapter("hci0", "phone");
    mock.setPowered(path, false);
    mock.refuseChanges(path);
    auto adapter = Adapter::find();
    ASSERT_TRUE(adapter);
    EXPECT_FALSE(RadioHold::acquire(*adapter));
    EXPECT_FALSE(mock.adapterFlag(path, "Powered"));
}

// The search hands each device over once, the ones that come into range later too, with names
// cut to the device's short name; the discovery stops with the search.
TEST_F(BluetoothTest, TheSearchFindsEachDeviceOnceAndStopsTheDiscovery) {
    const std::string path = mock.addAdapter("hci0", "phone");
    mock.addDevice("hci0", "11:22:33:44:55:66", "Короткое имя");
    mock.addDevice("hci0", "AA:BB:CC:DD:EE:01", "A name much longer than any device list shows");
    std::mutex mutex;
    std::vector<Device> found;
    const auto count = [&] {
        const std::lock_guard lock(mutex);
        return found.size();
    };
    const auto waitFor = [&](std::size_t devices) {
        for (int i = 0; i < 500 && count() < devices; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    {
        DeviceSearch search(path, 20, [&](Device device) {
            const std::lock_guard lock(mutex);
            found.push_back(std::move(device));
        });
        waitFor(2);
        EXPECT_TRUE(mock.adapterFlag(path, "Discovering"));
        mock.addDevice("hci0", "01:02:03:04:05:06", "later");
        waitFor(3);
        // A few more rounds: nothing is handed over twice.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(mock.adapterFlag(path, "Discovering"));
    EXPECT_EQ(mock.calls(path, "StartDiscovery"), 1);
    EXPECT_EQ(mock.calls(path, "StopDiscovery"), 1);
    ASSERT_EQ(found.size(), 3U);
    struct Expected {
        const char* address;
        const char* name;
    };
    const Expected expected[] = {
        {"11:22:33:44:55:66", "Короткое имя"},
        {"AA:BB:CC:DD:EE:01", "A name much longer than any dev"},
        {"01:02:03:04:05:06", "later"},
    };
    for (const Expected& want : expected) {
        const auto device = std::find_if(found.begin(), found.end(), [&](const Device& d) {
            return d.address == want.address;
        });
        ASSERT_NE(device, found.end()) << want.address;
        EXPECT_EQ(text::toUtf8(device->name), want.name);
        EXPECT_LE(device->name.size(), kMaxNameLength);
    }
}

// The profile is offered while the server lives; a connection the service hands over becomes
// a stream of ours.
TEST_F(BluetoothTest, TheServerTakesTheConnectionsTheServiceHandsOver) {
    mock.addAdapter("hci0", "phone");
    {
        auto server = ObjectPushServer::open();
        ASSERT_TRUE(server) << server.error();
        EXPECT_EQ(mock.calls("/org/bluez", "RegisterProfile"), 1);
        auto none = server->take(0);
        ASSERT_TRUE(none);
        EXPECT_FALSE(*none);

        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        Socket peer = Socket::adopt(ends[1]);
        bool offered = false;
        std::thread service([&] {
            offered = mock.offerConnection(std::string(ObjectPushServer::kProfilePath), ends[0]);
            ::close(ends[0]);
        });
        std::optional<Socket> taken;
        for (int i = 0; i < 100 && !taken; ++i) {
            auto next = server->take(50);
            ASSERT_TRUE(next) << next.error();
            taken = std::move(*next);
        }
        service.join();
        EXPECT_TRUE(offered);
        ASSERT_TRUE(taken);
        const std::string_view hello = "hello";
        ASSERT_TRUE(peer.sendAll(hello, 1000));
        char buffer[16] = {};
        const auto received = taken->receive(std::span<char>(buffer), 1000);
        ASSERT_TRUE(received);
        EXPECT_EQ(std::string_view(buffer, *received), hello);
    }
    EXPECT_EQ(mock.calls("/org/bluez", "UnregisterProfile"), 1);
}

}  // namespace
}  // namespace zavro::net::bluetooth
