#include "BluetoothReceive.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "BluetoothRadio.h"
#include "ObexFolderSink.h"
#include "ObexReceive.h"
#include "core/CoreStrings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/SpecialFolders.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

namespace bt = net::bluetooth;

constexpr std::uint32_t kReceived = ui::msg::App + 1;
// How long the waiting thread serves the bus before it looks at its stop flag again.
constexpr std::uint32_t kServePassMs = 200;
// A sender that stops sending for this long has gone out of range.
constexpr std::uint32_t kStreamTimeoutMs = 30000;

// What the dialog is opened with, and what it hands back.
struct ReceiveRequest {
    bt::ObjectPushServer server;
    WString folder;
    bool stored = false;
    bool failed = false;
};

// Serves the bus on a thread of its own until a device connects, receives its object into the
// folder and posts that it is done. The server is the thread's alone while it runs.
class ReceiveWait {
public:
    ReceiveWait(ui::WindowHandle dialog, ReceiveRequest& request)
        : m_thread([this, dialog, &request] { run(dialog, request); }) {}
    ~ReceiveWait() {
        m_stop = true;
        m_thread.join();
    }
    ReceiveWait(const ReceiveWait&) = delete;
    ReceiveWait& operator=(const ReceiveWait&) = delete;

    // Once kReceived came: whether an object was stored.
    [[nodiscard]] bool stored() const noexcept { return m_stored; }

private:
    void run(ui::WindowHandle dialog, ReceiveRequest& request) {
        while (!m_stop) {
            auto next = request.server.take(kServePassMs);
            if (!next)
                break;
            if (!*next)
                continue;
            obex::FolderSink sink(request.folder);
            obex::SocketStream stream(**next, kStreamTimeoutMs);
            m_stored = obex::receiveObject(stream, sink).ok();
            break;
        }
        ui::postMessage(dialog, kReceived);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_stored{false};
    std::thread m_thread;
};

struct ReceiveState final : ui::WindowState {
    explicit ReceiveState(ReceiveRequest& dialogRequest) : request(dialogRequest) {}
    ReceiveRequest& request;
    std::optional<ReceiveWait> wait;
};

ui::LResult receiveProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                        ui::LParam lParam) {
    if (message == ui::msg::InitDialog) {
        auto state = std::make_unique<ReceiveState>(*reinterpret_cast<ReceiveRequest*>(lParam));
        state->wait.emplace(dialog, state->request);
        ui::setDialogState(dialog, std::move(state));
        return 1;
    }
    auto* state = ui::dialogStateOf<ReceiveState>(dialog);
    if (!state)
        return 0;
    switch (message) {
        case kReceived:
            // The thread has ended: a late message after a cancel finds no wait.
            if (!state->wait)
                return 1;
            state->request.stored = state->wait->stored();
            state->request.failed = !state->request.stored;
            state->wait.reset();
            ui::endDialog(dialog, ui::id::Ok);
            return 1;
        case ui::msg::Destroy:
            state->wait.reset();
            return 0;
        case ui::msg::Command:
            if ((wParam & 0xFFFF) == static_cast<ui::WParam>(ui::id::Cancel)) {
                state->wait.reset();
                ui::endDialog(dialog, ui::id::Cancel);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace

bool receiveThroughBluetooth(CommandHost& host) {
    std::optional<bt::Adapter> adapter = bluetoothAdapter(host);
    if (!adapter)
        return false;
    const std::optional<bt::RadioHold> radio = switchRadioOn(host, *adapter);
    if (!radio)
        return false;
    auto server = bt::ObjectPushServer::open();
    if (!server) {
        host.reportFailure(support::loadText(strings::CannotReceive));
        return false;
    }
    ReceiveRequest request{std::move(*server),
                           support::getSpecialFolderPath(support::folder::Personal)
                               .value_or(u"\\My Documents"),
                           false, false};
    ui::dialogBox(support::textModule(), kBluetoothReceiveTemplate, host.ownerWindow(),
                  &receiveProc, ui::toLParam(&request));
    if (request.failed)
        host.reportFailure(support::loadText(strings::CannotReceive));
    if (request.stored)
        host.copyLoop().notify(change::FolderContentsChanged, request.folder);
    return !request.failed;
}

}  // namespace zavro::core
