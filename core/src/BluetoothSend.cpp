#include "BluetoothSend.h"

#include <optional>

#include "BluetoothDeviceDialog.h"
#include "BluetoothRadio.h"
#include "ObexPackets.h"
#include "ObexPush.h"
#include "core/CoreStrings.h"
#include "platform/fs/Attributes.h"
#include "platform/net/Bluetooth.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

namespace bt = net::bluetooth;

// A device that stops answering for this long has gone out of range.
constexpr std::uint32_t kStreamTimeoutMs = 30000;
// The largest packet this side asks for when connecting: a file within one body needs no
// overall bar of its own.
constexpr std::uint64_t kOnePacket = 1024;

// One file pushed to the device. Its bytes advance the main bar; in a window for several
// files the overall bar shows the file's own progress when it takes more than one packet.
bool sendFile(CommandHost& host, const bt::Device& device, const WString& path, bool multi) {
    auto socket = bt::connectObjectPush(device.address);
    if (!socket) {
        host.reportFailure(support::loadText(strings::CannotConnectObex));
        return false;
    }
    support::ProgressSink* sink = host.copyLoop().progress();
    const WString one[] = {path};
    const std::uint64_t size = measureSources(one).bytes;
    const bool overall = sink && multi && size > kOnePacket;
    if (overall)
        sink->send(support::msg::ProgressOverallRange, 0, static_cast<std::intptr_t>(size));
    std::uint64_t shown = 0;
    const obex::Progress progress = [&](std::uint64_t sent) {
        if (!sink)
            return true;
        const auto step = static_cast<std::uintptr_t>(sent - shown);
        shown = sent;
        bool cancelled = sink->send(support::msg::ProgressMainPos, step, 1) != 0;
        if (overall)
            cancelled = sink->send(support::msg::ProgressOverallPos, step, 1) != 0 || cancelled;
        return !cancelled;
    };
    obex::SocketStream stream(*socket, kStreamTimeoutMs);
    const auto pushed = obex::pushFile(stream, path, progress);
    if (pushed)
        return true;
    switch (pushed.failure()) {
        case obex::PushFailure::Connect:
            host.reportFailure(support::loadText(strings::CannotConnectObex));
            break;
        case obex::PushFailure::Transfer:
            host.reportFailure(
                support::formatText(strings::SendFailed, WString(obex::objectName(path))));
            break;
        case obex::PushFailure::Cancelled:
            break;
    }
    return false;
}

}  // namespace

bool sendThroughBluetooth(CommandHost& host, std::span<const WString> paths) {
    std::optional<bt::Adapter> adapter = bluetoothAdapter(host);
    if (!adapter)
        return false;
    std::vector<WString> files;
    for (const WString& path : paths) {
        const auto attributes = fs::getAttributes(path);
        if (attributes && !(*attributes & fs::attr::Directory))
            files.push_back(path);
    }
    if (files.empty())
        return true;
    const std::optional<bt::RadioHold> radio = switchRadioOn(host, *adapter);
    if (!radio)
        return false;
    const auto device = chooseBluetoothDevice(host.ownerWindow(), adapter->path());
    if (!device)
        return true;
    const bool multi = files.size() > 1;
    host.beginProgress(multi, measureSources(files).bytes, support::loadText(strings::StatusSend),
                       support::loadText(strings::LabelFrom), support::loadText(strings::LabelTo));
    bool done = true;
    for (const WString& file : files) {
        if (support::ProgressSink* sink = host.copyLoop().progress()) {
            sink->send(support::msg::ProgressFirstLine, 0, ui::toLParam(file.c_str()));
            sink->send(support::msg::ProgressSecondLine, 0, ui::toLParam(device->name.c_str()));
        }
        done = sendFile(host, *device, file, multi);
        if (!done)
            break;
    }
    host.endProgress();
    return done;
}

}  // namespace zavro::core
