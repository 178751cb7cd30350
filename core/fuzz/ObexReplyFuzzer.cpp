// Feeds arbitrary bytes to the object-push engine as everything a receiver answers: the reply
// heads, a Connect reply with any largest packet, lengths that promise more than comes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "../src/ObexPackets.h"
#include "../src/ObexPush.h"
#include "ReplayStream.h"

using namespace zavro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
    static_cast<void>(core::obex::parseReplyHead(bytes));
    static_cast<void>(core::obex::parseConnectReply(bytes));
    core::obex::ReplayStream stream(bytes, core::obex::ReplayStream::Pieces::Varying);
    const std::vector<std::byte> object(3000, std::byte{0x5A});
    std::size_t position = 0;
    const core::obex::ReadData read = [&](std::span<std::byte> buffer) -> Result<std::size_t> {
        const std::size_t take = std::min(buffer.size(), object.size() - position);
        position += take;
        return take;
    };
    static_cast<void>(core::obex::pushObject(stream, u"fuzz.bin", object.size(), read, {}));
    return 0;
}
