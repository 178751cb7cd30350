/*
 * Connects to a device's object-push service over RFCOMM. The channel comes from the device's
 * service records, read through library calls loaded at run time on first use; the socket is then
 * connected within a time-out. The function that makes connections can be swapped under a mutex,
 * and a null connector restores the radio one.
 */
#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <type_traits>
#include <unistd.h>

#include "SocketSupport.h"
#include "platform/net/Bluetooth.h"

namespace zavro::net::bluetooth {

namespace {

constexpr std::uint32_t kConnectTimeoutMs = 20000;

// The service-discovery calls of the Bluetooth library, which only a program that beams needs:
// it is loaded at the first connection, not at every program's start, and stays loaded.
struct Sdp {
    decltype(&str2ba) parseAddress = nullptr;
    decltype(&sdp_connect) connect = nullptr;
    decltype(&sdp_close) close = nullptr;
    decltype(&sdp_uuid16_create) uuid16 = nullptr;
    decltype(&sdp_list_append) append = nullptr;
    decltype(&sdp_list_free) freeList = nullptr;
    decltype(&sdp_service_search_attr_req) search = nullptr;
    decltype(&sdp_get_access_protos) accessProtocols = nullptr;
    decltype(&sdp_get_proto_port) protocolPort = nullptr;
    decltype(&sdp_record_free) freeRecord = nullptr;
};

// Every one of the ten symbols must resolve, else no API is returned and callers get NotSupported.
std::optional<Sdp> loadSdp() {
    void* library = ::dlopen("libbluetooth.so.3", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return std::nullopt;
    Sdp api;
    bool complete = true;
    const auto find = [&](auto& slot, const char* name) {
        // The cast uses the slot's own pointer type, so each lookup needs no written type.
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(library, name));
        complete = complete && slot != nullptr;
    };
    find(api.parseAddress, "str2ba");
    find(api.connect, "sdp_connect");
    find(api.close, "sdp_close");
    find(api.uuid16, "sdp_uuid16_create");
    find(api.append, "sdp_list_append");
    find(api.freeList, "sdp_list_free");
    find(api.search, "sdp_service_search_attr_req");
    find(api.accessProtocols, "sdp_get_access_protos");
    find(api.protocolPort, "sdp_get_proto_port");
    find(api.freeRecord, "sdp_record_free");
    return complete ? std::optional(api) : std::nullopt;
}

const Sdp* sdp() {
    // A function-local static is initialised once even with concurrent callers, so the library is
    // looked up at most once; a failed load is kept as well and never retried.
    static const std::optional<Sdp> loaded = loadSdp();
    return loaded ? &*loaded : nullptr;
}

// A list of the library's, freed with what it holds.
struct SdpList {
    const Sdp& api;
    sdp_list_t* list = nullptr;
    sdp_free_func_t freeItem = nullptr;
    ~SdpList() { api.freeList(list, freeItem); }
};

// The RFCOMM channel of the device's object-push service, from its service records.
Result<std::uint8_t> objectPushChannel(const Sdp& api, const bdaddr_t& device) {
    const bdaddr_t any{};
    sdp_session_t* session = api.connect(&any, &device, SDP_RETRY_IF_BUSY);
    if (session == nullptr)
        return Failure{err::NotConnected};
    // The session is closed on every return below.
    const std::unique_ptr<sdp_session_t, decltype(api.close)> closing(session, api.close);
    uuid_t service{};
    api.uuid16(&service, OBEX_OBJPUSH_SVCLASS_ID);
    // With SDP_ATTR_REQ_RANGE this one value holds a range, start in the high 16 bits and end in
    // the low, here every attribute from 0 to 0xFFFF.
    std::uint32_t everyAttribute = 0x0000FFFF;
    const SdpList search{api, api.append(nullptr, &service)};
    const SdpList attributes{api, api.append(nullptr, &everyAttribute)};
    // The library takes a plain function pointer, so the lambda cannot capture api and goes
    // through sdp(), which is already loaded by the time it runs.
    SdpList records{api, nullptr, [](void* record) {
                        sdp()->freeRecord(static_cast<sdp_record_t*>(record));
                    }};
    if (api.search(session, search.list, SDP_ATTR_REQ_RANGE, attributes.list, &records.list) != 0)
        return Failure{err::NotConnected};
    // The first record with an RFCOMM channel from 1 to 30 is used. Records without a protocol
    // list are skipped, and no usable record gives NotSupported.
    for (sdp_list_t* item = records.list; item != nullptr; item = item->next) {
        SdpList protocols{api, nullptr,
                          [](void* inner) { sdp()->freeList(static_cast<sdp_list_t*>(inner), nullptr); }};
        if (api.accessProtocols(static_cast<sdp_record_t*>(item->data), &protocols.list) != 0)
            continue;
        const int channel = api.protocolPort(protocols.list, RFCOMM_UUID);
        if (channel > 0 && channel <= 30)
            return static_cast<std::uint8_t>(channel);
    }
    return Failure{err::NotSupported};
}

Result<Socket> connectRadio(std::string_view address) {
    const Sdp* api = sdp();
    if (api == nullptr)
        return Failure{err::NotSupported};
    bdaddr_t device{};
    if (api->parseAddress(std::string(address).c_str(), &device) != 0)
        return Failure{err::InvalidParameter};
    const std::uint8_t channel = ZTRY(objectPushChannel(*api, device));
    const int fd = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
    if (fd < 0)
        return detail::lastSocketFailure();
    // The socket owns the descriptor before the connect, so a failed or timed-out connect closes
    // it.
    Socket socket = Socket::adopt(fd);
    sockaddr_rc peer{};
    peer.rc_family = AF_BLUETOOTH;
    peer.rc_bdaddr = device;
    peer.rc_channel = channel;
    ZTRY(detail::connectWithin(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer,
                               kConnectTimeoutMs));
    return socket;
}

std::mutex g_connectorMutex;
Connector g_connector = connectRadio;

}  // namespace

void setObjectPushConnector(Connector connector) {
    const std::lock_guard lock(g_connectorMutex);
    // Passing an empty connector puts the radio connector back instead of leaving none.
    g_connector = connector ? std::move(connector) : Connector(connectRadio);
}

Result<Socket> connectObjectPush(std::string_view address) {
    Connector connector;
    {
        const std::lock_guard lock(g_connectorMutex);
        // The connector is copied under the lock and called outside it, so a slow connection holds
        // no lock and a connector may itself call setObjectPushConnector.
        connector = g_connector;
    }
    return connector(address);
}

}  // namespace zavro::net::bluetooth
