// Feeds arbitrary bytes to the object-push engine as everything a receiver answers: the reply
// heads, a Connect reply with any largest packet, lengths that promise more than comes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "../src/ObexPackets.h"
#include "../src/ObexPush.h"

namespace {

using namespace zavro;

// A receiver whose answers are the fuzzer's bytes, handed out in pieces of varying size.
class ReplayStream final : public core::obex::Stream {
public:
    explicit ReplayStream(std::span<const std::byte> replies) noexcept : m_replies(replies) {}
    Result<void> send(std::span<const std::byte>) noexcept override { return {}; }
    Result<std::size_t> receive(std::span<std::byte> buffer) noexcept override {
        const std::size_t take = std::min({buffer.size(), m_replies.size(), m_step++ % 7 + 1});
        std::memcpy(buffer.data(), m_replies.data(), take);
        m_replies = m_replies.subspan(take);
        return take;
    }

private:
    std::span<const std::byte> m_replies;
    std::size_t m_step = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
    static_cast<void>(core::obex::parseReplyHead(bytes));
    static_cast<void>(core::obex::parseConnectReply(bytes));
    ReplayStream stream(bytes);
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
