// Sending and receiving through Bluetooth against python-dbusmock's stand-in for the host's
// Bluetooth service: the device dialog fills from the mock's devices, the object push reaches a
// scripted receiver on loopback through the connector put in the radio's place, and received
// connections are handed to the profile over the bus as the service would.
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../src/BluetoothDeviceDialog.h"
#include "../src/ObexPush.h"
#include "CoreTestDevice.h"
#include "ObexTestReceiver.h"
#include "core/CoreExports.h"
#include "core/FileOperationObject.h"
#include "platform/net/Bluetooth.h"
#include "platform/text/Utf.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "testing/BluezMock.h"
#include "testing/KeepScreenshot.h"

namespace zavro::core {
namespace {

namespace lb = ui::listbox;
namespace bt = net::bluetooth;
using obex::testsupport::Bytes;
using obex::testsupport::connectReply;
using obex::testsupport::plainReply;
using obex::testsupport::ScriptedReceiver;
using zavro::testing::BluezMock;
using zavro::testing::SystemBusAddress;
using zavro::testing::TestDevice;

// Asks or runs a command of the file-system folder's object for device paths.
int fileOperation(std::uint32_t command, const std::vector<WString>& paths, bool query,
                  ui::WindowHandle owner = ui::kNoWindow) {
    const FileItems files(paths);
    ZShellFileOperation* operation = makeFileOperation(owner, files.items, 0);
    const int result =
        query ? operation->QueryCommand(command) : operation->InvokeCommand(command, nullptr, 0);
    operation->Release();
    return result;
}

TEST(BluetoothOffer, TheSendCommandsAreOfferedOnlyWithAnAdapter) {
    CoreTestDevice device;
    TestDevice::writeHostFile(device.store() / "Temp" / "c.txt", "c");
    struct Case {
        const char* what;
        bool bus;
        bool adapter;
        int offered;
    };
    const Case cases[] = {
        {"no system bus", false, false, -1},
        {"a service without adapters", true, false, -1},
        {"an adapter", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<SystemBusAddress> nowhere;
        std::optional<BluezMock> mock;
        if (!c.bus) {
            nowhere.emplace(SystemBusAddress::nowhere());
        } else {
            mock.emplace();
            if (!mock->running())
                GTEST_SKIP() << "dbus-daemon or python3-dbusmock is missing";
            if (c.adapter)
                mock->addAdapter("hci0", "phone");
        }
        EXPECT_EQ(fileOperation(command::Bluetooth, {u"\\Temp\\c.txt"}, true), c.offered);
        // Infrared, direct or through OBEX, has no transport here.
        EXPECT_EQ(fileOperation(command::Obex, {u"\\Temp\\c.txt"}, true), -1);
        EXPECT_EQ(fileOperation(command::Infrared, {u"\\Temp\\c.txt"}, true), -1);
    }
}

// The changes an owner window is told about.
std::vector<std::pair<std::uint32_t, WString>>* g_changes = nullptr;

ui::LResult ownerProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) {
    if (message == ownerMessage::Changed && g_changes) {
        const auto* record = reinterpret_cast<const ZShellChangeRecord*>(lParam);
        g_changes->emplace_back(record->info.event, record->info.path);
        return 0;
    }
    return ui::defWindowProc(window, message, wParam, lParam);
}

// Without an adapter nothing can come in: the command says so and fails.
TEST(BluetoothOffer, ReceivingWithoutAnAdapterIsNotAvailable) {
    CoreTestDevice device;
    ui::TestDriver driver;
    const SystemBusAddress nowhere(SystemBusAddress::nowhere());
    WString message;
    ui::whenIdle([&] {
        const ui::WindowHandle box = ui::topLevelWindows().front();
        for (const ui::WindowHandle child : ui::childWindows(box))
            if (ui::getWindowText(child).size() > message.size())
                message = ui::getWindowText(child);
        driver.tap(driver.findByText(box, u"OK"));
    });
    EXPECT_NE(fileOperation(command::Receive, {}, false), 0);
    EXPECT_EQ(text::toUtf8(message), "Эта функция недоступна на этом устройстве.");
}

class BluetoothCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_mock.running())
            GTEST_SKIP() << "dbus-daemon or python3-dbusmock is missing";
        m_adapter = m_mock.addAdapter("hci0", "phone");
        m_mock.setPowered(m_adapter, false);
        m_mock.addDevice("hci0", "11:22:33:44:55:66", "Телефон");
        m_mock.addDevice("hci0", "AA:BB:CC:DD:EE:FF", "Laptop of the third floor meeting room");
        TestDevice::writeHostFile(m_device.store() / "Temp" / "c.txt", "hello there");
    }
    void TearDown() override { bt::setObjectPushConnector({}); }

    static ui::WindowHandle front() { return ui::topLevelWindows().front(); }

    static int listed(ui::WindowHandle dialog) {
        return static_cast<int>(
            ui::sendDialogItemMessage(dialog, bluetoothDialog::Devices, lb::msg::GetCount));
    }

    // Lets the dialog take what the search posts until the condition holds (10 s at most).
    template <class Condition>
    bool waitFor(Condition condition) {
        for (int i = 0; i < 500 && !condition(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            m_driver.waitForIdle();
        }
        return condition();
    }

    // The longest text of the front window's controls: a message box's message.
    static WString frontMessage() {
        WString message;
        for (const ui::WindowHandle child : ui::childWindows(front()))
            if (ui::getWindowText(child).size() > message.size())
                message = ui::getWindowText(child);
        return message;
    }

    // Waits for the search to list both devices, then picks the first; `next` runs when the
    // window that comes after the dialog waits.
    void pickFirstDevice(std::function<void()> next = {}) {
        const ui::WindowHandle dialog = front();
        ASSERT_TRUE(waitFor([&] { return listed(dialog) == 2; }));
        ui::sendDialogItemMessage(dialog, bluetoothDialog::Devices, lb::msg::SetCurSel, 0);
        // Posted rather than tapped: a tap would run `next` at once, while the dialog is there.
        if (next)
            ui::whenIdle(std::move(next));
        ui::postMessage(dialog, ui::msg::Command, static_cast<ui::WParam>(ui::id::Ok));
    }

    void connectTo(ScriptedReceiver& receiver) {
        bt::setObjectPushConnector([this, &receiver](std::string_view address) {
            m_addresses.emplace_back(address);
            return Result<net::Socket>(receiver.connect());
        });
    }

    CoreTestDevice m_device;
    ui::TestDriver m_driver;
    BluezMock m_mock;
    std::string m_adapter;
    std::vector<std::string> m_addresses;
};

TEST_F(BluetoothCommandsTest, SendsTheFileToTheDeviceChosenFromTheSearch) {
    ScriptedReceiver receiver(
        {connectReply(0x400), plainReply(obex::reply::Continue), plainReply(obex::reply::Success)});
    connectTo(receiver);
    std::vector<std::string> names;
    bool poweredWhileChoosing = false;
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = front();
        ASSERT_TRUE(waitFor([&] { return listed(dialog) == 2; }));
        for (int i = 0; i < 2; ++i) {
            char16_t name[64] = {};
            ui::sendDialogItemMessage(dialog, bluetoothDialog::Devices, lb::msg::GetText,
                                      static_cast<ui::WParam>(i), ui::toLParam(name));
            names.push_back(text::toUtf8(name));
        }
        poweredWhileChoosing = m_mock.adapterFlag(m_adapter, "Powered");
        zavro::testing::keepScreenshot("core-bluetooth-devices-portrait");
        m_driver.rotate();
        zavro::testing::keepScreenshot("core-bluetooth-devices-landscape");
        m_driver.rotate();
        pickFirstDevice();
    });
    EXPECT_EQ(fileOperation(command::Bluetooth, {u"\\Temp\\c.txt"}, false), 0);

    EXPECT_EQ(names, (std::vector<std::string>{"Телефон", "Laptop of the third floor meeti"}));
    EXPECT_TRUE(poweredWhileChoosing);
    EXPECT_EQ(m_addresses, std::vector<std::string>{"11:22:33:44:55:66"});
    const std::vector<Bytes>& packets = receiver.packets();
    ASSERT_EQ(packets.size(), 3U);
    const Bytes& body = packets[2];
    ASSERT_EQ(body.size(), 6U + 11U);
    EXPECT_EQ(body[0], std::byte{0x82});  // the one and final body
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data()) + 6, 11), "hello there");
    // The radio is off again as it was, and the search ended with the dialog.
    EXPECT_FALSE(m_mock.adapterFlag(m_adapter, "Powered"));
    EXPECT_FALSE(m_mock.adapterFlag(m_adapter, "Discovering"));
    EXPECT_EQ(m_mock.calls(m_adapter, "StopDiscovery"), 1);
}

TEST_F(BluetoothCommandsTest, CancellingTheChoiceSendsNothing) {
    bt::setObjectPushConnector([this](std::string_view address) -> Result<net::Socket> {
        m_addresses.emplace_back(address);
        return Failure{err::NotConnected};
    });
    ui::whenIdle([&] {
        const ui::WindowHandle dialog = front();
        // Sending is possible once a device is listed (the search may have found them already).
        EXPECT_EQ(ui::isEnabled(ui::getDialogItem(dialog, ui::id::Ok)), listed(dialog) > 0);
        ASSERT_TRUE(waitFor([&] { return listed(dialog) == 2; }));
        EXPECT_TRUE(ui::isEnabled(ui::getDialogItem(dialog, ui::id::Ok)));
        m_driver.tap(ui::getDialogItem(dialog, ui::id::Cancel));
    });
    EXPECT_EQ(fileOperation(command::Bluetooth, {u"\\Temp\\c.txt"}, false), 0);
    EXPECT_TRUE(m_addresses.empty());
    EXPECT_FALSE(m_mock.adapterFlag(m_adapter, "Powered"));
    EXPECT_FALSE(m_mock.adapterFlag(m_adapter, "Discovering"));
}

// A device that cannot be reached, and one that refuses the file's data: each stops the
// operation with its message, and the radio goes back off.
TEST_F(BluetoothCommandsTest, FailuresStopTheSendWithTheirMessage) {
    struct Case {
        const char* what;
        bool reachable;
        const char* message;
    };
    const Case cases[] = {
        {"unreachable", false,
         "Невозможно подключиться к устройству OBEX, или устройство не поддерживает эту службу."},
        {"body refused", true, "Ошибка при отправке файла c.txt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<ScriptedReceiver> receiver;
        if (c.reachable) {
            receiver.emplace(std::vector<Bytes>{
                connectReply(0x400), plainReply(obex::reply::Continue), plainReply(0xC3)});
            connectTo(*receiver);
        } else {
            bt::setObjectPushConnector(
                [](std::string_view) -> Result<net::Socket> { return Failure{err::NotConnected}; });
        }
        WString message;
        ui::whenIdle([&] {
            pickFirstDevice([&] {
                message = frontMessage();
                m_driver.tap(m_driver.findByText(front(), u"OK"));
            });
        });
        EXPECT_NE(fileOperation(command::Bluetooth, {u"\\Temp\\c.txt"}, false), 0);
        EXPECT_EQ(text::toUtf8(message), c.message);
        EXPECT_FALSE(m_mock.adapterFlag(m_adapter, "Powered"));
    }
}

// A device pushes a file: it lands in the documents folder, the owner hears of the folder's
// change, and the profile and the radio are given back.
TEST_F(BluetoothCommandsTest, ReceivesAPushedFileIntoTheDocumentsFolder) {
    std::vector<std::pair<std::uint32_t, WString>> changes;
    g_changes = &changes;
    ui::WindowClass ownerClass;
    ownerClass.name = u"ReceiveOwner";
    ownerClass.proc = &ownerProc;
    ui::registerClass(ownerClass);
    ui::CreateParams params;
    params.className = u"ReceiveOwner";
    params.style = ui::style::Popup | ui::style::Visible;
    params.rect = {0, 0, 480, 640};
    const ui::WindowHandle owner = ui::createWindow(params);

    std::atomic<bool> offered = false;
    std::atomic<bool> pushed = false;
    std::atomic<bool> finished = false;
    std::thread device;
    bool poweredWhileWaiting = false;
    ui::whenIdle([&] {
        poweredWhileWaiting = m_mock.adapterFlag(m_adapter, "Powered");
        EXPECT_EQ(m_mock.calls("/org/bluez", "RegisterProfile"), 1);
        zavro::testing::keepScreenshot("core-bluetooth-receive-portrait");
        m_driver.rotate();
        zavro::testing::keepScreenshot("core-bluetooth-receive-landscape");
        m_driver.rotate();
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        device = std::thread([&, ends] {
            net::Socket sender = net::Socket::adopt(ends[1]);
            offered =
                m_mock.offerConnection(std::string(bt::ObjectPushServer::kProfilePath), ends[0]);
            ::close(ends[0]);
            const std::string data = "pushed";
            obex::SocketStream stream(sender, 5000);
            pushed = obex::pushObject(stream, u"note.txt", data.size(),
                                      [&](std::span<std::byte> buffer) -> Result<std::size_t> {
                                          std::memcpy(buffer.data(), data.data(), data.size());
                                          return data.size();
                                      },
                                      {})
                         .ok();
            finished = true;
        });
        EXPECT_TRUE(waitFor([&] { return finished.load(); }));
    });
    EXPECT_EQ(fileOperation(command::Receive, {}, false, owner), 0);
    device.join();
    g_changes = nullptr;
    ui::destroyWindow(owner);

    EXPECT_TRUE(offered);
    EXPECT_TRUE(pushed);
    EXPECT_TRUE(poweredWhileWaiting);
    EXPECT_EQ(TestDevice::readHostFile(m_device.store() / "My Documents" / "note.txt"), "pushed");
    EXPECT_NE(std::find(changes.begin(), changes.end(),
                        std::make_pair(change::FolderContentsChanged, WString(u"\\My Documents"))),
              changes.end());
    EXPECT_EQ(m_mock.calls("/org/bluez", "UnregisterProfile"), 1);
    EXPECT_FALSE(m_mock.adapterFlag(m_adapter, "Powered"));
}

TEST_F(BluetoothCommandsTest, CancellingTheReceiveWaitReceivesNothing) {
    ui::whenIdle([&] { m_driver.tap(m_driver.findByText(front(), u"Отмена")); });
    EXPECT_EQ(fileOperation(command::Receive, {}, false), 0);
    EXPECT_EQ(m_mock.calls("/org/bluez", "UnregisterProfile"), 1);
    EXPECT_FALSE(m_mock.adapterFlag(m_adapter, "Powered"));
}

// A radio that cannot be switched on asks whether to switch the Bluetooth features off: "no"
// leaves the commands offered, "yes" takes them away for the rest of the process (so this test
// comes last).
TEST_F(BluetoothCommandsTest, ARadioThatStaysOffOffersToSwitchTheFeaturesOff) {
    m_mock.refuseChanges(m_adapter);
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        WString question;
        ui::whenIdle([&] {
            question = frontMessage();
            m_driver.tap(m_driver.findByText(front(), yes ? u"Да" : u"Нет"));
        });
        EXPECT_NE(fileOperation(command::Bluetooth, {u"\\Temp\\c.txt"}, false), 0);
        EXPECT_EQ(text::toUtf8(question),
                  "Не удаётся включить Bluetooth. Отключить функции Bluetooth?");
        EXPECT_EQ(fileOperation(command::Bluetooth, {u"\\Temp\\c.txt"}, true), yes ? -1 : 0);
    }
}

}  // namespace
}  // namespace zavro::core
