// Feeds arbitrary bytes to the object-push receiver as everything a sender pushes: Connect,
// Put packets with any headers, lengths that promise more than comes, names of any shape.
#include <cstddef>
#include <cstdint>
#include <span>

#include "../src/ObexPackets.h"
#include "../src/ObexReceive.h"
#include "ReplayStream.h"

namespace {

using namespace zavro;

// Keeps nothing; the receiver's rules are what is tried.
class NullSink final : public core::obex::ObjectSink {
public:
    Result<void> begin(WStringView) override { return {}; }
    Result<void> write(std::span<const std::byte>) override { return {}; }
    Result<void> finish() override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
    static_cast<void>(core::obex::parsePutPacket(bytes));
    core::obex::ReplayStream stream(bytes, core::obex::ReplayStream::Pieces::Varying);
    NullSink sink;
    static_cast<void>(core::obex::receiveObject(stream, sink));
    return 0;
}
