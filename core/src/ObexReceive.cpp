/*
 * Receives one pushed object over a Stream and hands it to an ObjectSink. receiveObject first
 * requires a Connect packet and answers it, then loops over Put packets. The first name header
 * opens the sink under the name receivedFileName makes of it. Body chunks are written and counted,
 * and the final Put is accepted only when a name was seen and the count matches the last Length
 * header. Protocol and storage failures answer the sender through refuse before returning; stream
 * failures return at once.
 */
#include "ObexReceive.h"

#include <optional>
#include <vector>

#include "ObexPackets.h"

namespace zavro::core::obex {

namespace {

// Answers and gives up.
Result<void, ReceiveFailure> refuse(Stream& stream, std::uint8_t code, ReceiveFailure failure) {
    static_cast<void>(stream.send(replyPacket(code)));
    return failure;
}

}  // namespace

// Example: u"C:\\docs\\a?b.txt " keeps "a?b.txt " after the last separator, turns '?' into '_' and
// drops the trailing space, giving "a_b.txt"; "..." is stripped to nothing, an empty name the
// caller refuses.
WString receivedFileName(WStringView name) {
    const std::size_t slash = name.find_last_of(u"\\/");
    WString file(slash == WStringView::npos ? name : name.substr(slash + 1));
    for (char16_t& c : file) {
        // Control characters below 0x20 are replaced as well as the listed punctuation.
        if (c < 0x20 || WStringView(u"\"*:<>?|").find(c) != WStringView::npos)
            c = u'_';
    }
    while (!file.empty() && (file.back() == u' ' || file.back() == u'.'))
        file.pop_back();
    return file;
}

Result<void, ReceiveFailure> receiveObject(Stream& stream, ObjectSink& sink) {
    const auto connect = receivePacket(stream);
    if (!connect)
        return ReceiveFailure::Stream;
    // A first packet shorter than 7 bytes, or one that is not Connect, is refused with BadRequest.
    if (connect->size() < 7 || std::to_integer<std::uint8_t>((*connect)[0]) != opcode::Connect)
        return refuse(stream, reply::BadRequest, ReceiveFailure::Protocol);
    if (!stream.send(connectReplyPacket()))
        return ReceiveFailure::Stream;

    bool begun = false;
    std::uint64_t received = 0;
    std::optional<std::uint32_t> announced;
    for (;;) {
        const auto packet = receivePacket(stream);
        if (!packet)
            return ReceiveFailure::Stream;
        const auto code = std::to_integer<std::uint8_t>((*packet)[0]);
        // Abort and Disconnect are acknowledged with Success but end the receive as Aborted,
        // leaving a begun sink unfinished.
        if (code == opcode::Abort || code == opcode::Disconnect) {
            static_cast<void>(stream.send(replyPacket(reply::Success)));
            return ReceiveFailure::Aborted;
        }
        if (code != opcode::Put && code != opcode::PutFinal)
            return refuse(stream, reply::NotImplemented, ReceiveFailure::Protocol);
        // A sender that ignores the largest packet this side announced is not to be trusted
        // with the rest.
        if (packet->size() > kOwnMaxPacket)
            return refuse(stream, reply::BadRequest, ReceiveFailure::Protocol);
        const auto content = parsePutPacket(*packet);
        if (!content)
            return refuse(stream, reply::BadRequest, ReceiveFailure::Protocol);
        // Only the first name header opens the sink; names in later packets are ignored.
        if (content->name && !begun) {
            const WString name = receivedFileName(*content->name);
            if (name.empty())
                return refuse(stream, reply::BadRequest, ReceiveFailure::Protocol);
            if (!sink.begin(name))
                return refuse(stream, reply::Forbidden, ReceiveFailure::Store);
            begun = true;
        }
        // A later Length header replaces an earlier one, so the final check uses the last
        // announced value.
        if (content->length)
            announced = content->length;
        // Body data before any name has no sink to go to, so it is a protocol failure.
        if (!content->bodies.empty() && !begun)
            return refuse(stream, reply::BadRequest, ReceiveFailure::Protocol);
        for (const std::span<const std::byte> body : content->bodies) {
            if (!sink.write(body))
                return refuse(stream, reply::Forbidden, ReceiveFailure::Store);
            // received sums bodies over all packets, e.g. 600 then 400 bytes against a Length of
            // 1000 passes the final check.
            received += body.size();
        }
        if (code == opcode::Put) {
            if (!stream.send(replyPacket(reply::Continue)))
                return ReceiveFailure::Stream;
            continue;
        }
        // The final packet: the object is whole only with its name and every announced byte.
        if (!begun || (announced && *announced != received))
            return refuse(stream, reply::BadRequest, ReceiveFailure::Protocol);
        if (!sink.finish())
            return refuse(stream, reply::Forbidden, ReceiveFailure::Store);
        if (!stream.send(replyPacket(reply::Success)))
            return ReceiveFailure::Stream;
        return {};
    }
}

}  // namespace zavro::core::obex
