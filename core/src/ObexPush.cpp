/*
 * Carries out the sending side of an object push over an abstract Stream. receivePacket reads the
 * 3-byte head, then the rest of the packet as its length field says. exchange pairs one send with
 * one such reply and checks the reply's code. pushObject connects, sends the name, then streams
 * the data in body packets sized for the receiver; each needs a Continue reply and the last one a
 * Success. pushFile feeds pushObject from an opened file.
 */
#include "ObexPush.h"

#include <algorithm>
#include <vector>

#include "ObexPackets.h"
#include "platform/fs/File.h"
#include "platform/net/Socket.h"

namespace zavro::core::obex {

Result<void> SocketStream::send(std::span<const std::byte> data) noexcept {
    return m_socket.sendAll(data, m_timeoutMs);
}

Result<std::size_t> SocketStream::receive(std::span<std::byte> buffer) noexcept {
    return m_socket.receive(buffer, m_timeoutMs);
}

namespace {

// Exactly the buffer's bytes; false when the stream failed or closed first.
bool receiveExactly(Stream& stream, std::span<std::byte> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const auto got = stream.receive(buffer.subspan(done));
        // A receive of 0 means the peer closed, which ends the loop as a failure instead of
        // spinning.
        if (!got || *got == 0)
            return false;
        done += *got;
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::byte>> receivePacket(Stream& stream) {
    std::vector<std::byte> packet(kHeadSize);
    if (!receiveExactly(stream, packet))
        return std::nullopt;
    const auto head = parseReplyHead(packet);
    if (!head)
        return std::nullopt;
    // The parsed length is at least 3, so resizing keeps the head already read and only the rest
    // is awaited.
    packet.resize(head->length);
    if (!receiveExactly(stream, std::span(packet).subspan(kHeadSize)))
        return std::nullopt;
    return packet;
}

namespace {

// Sends a packet and reads whether the reply carries the expected code.
bool exchange(Stream& stream, std::span<const std::byte> packet, std::uint8_t expected) {
    if (!stream.send(packet))
        return false;
    const auto reply = receivePacket(stream);
    // Only the reply's first byte, its code, is compared; the rest of the reply is ignored.
    return reply && std::to_integer<std::uint8_t>((*reply)[0]) == expected;
}

// The first `buffer.size()` bytes still to come; false when the data ends or fails before.
bool readFull(const ReadData& read, std::span<std::byte> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const auto got = read(buffer.subspan(done));
        if (!got || *got == 0)
            return false;
        done += *got;
    }
    return true;
}

}  // namespace

Result<void, PushFailure> pushObject(Stream& stream, WStringView name, std::uint64_t size,
                                     const ReadData& read, const Progress& progress) {
    if (!stream.send(connectPacket()))
        return PushFailure::Connect;
    const auto connectReply = receivePacket(stream);
    const auto connected = connectReply ? parseConnectReply(*connectReply) : std::nullopt;
    if (!connected || connected->code != reply::Success)
        return PushFailure::Connect;
    // The chunk size comes from the receiver's announced largest packet, so each body packet fits
    // it.
    const std::size_t chunk = bodyDataSize(connected->maxPacket);
    const auto namePacket = putNamePacket(name);
    // The name packet must also fit the receiver's largest packet; any failure up to here counts
    // as a connection failure.
    if (chunk == 0 || !namePacket || namePacket->size() > connected->maxPacket ||
        !exchange(stream, *namePacket, reply::Continue))
        return PushFailure::Connect;

    std::vector<std::byte> data(chunk);
    std::uint64_t sent = 0;
    // A do-while sends at least one packet, so an empty object still goes out as one final
    // End-of-Body with no data. For example, size 2500 with chunk 1018 sends pieces of 1018, 1018
    // and 464, and only the last expects Success.
    do {
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, size - sent));
        const std::span<std::byte> piece(data.data(), take);
        // Data that ends before `size` bytes fails the transfer.
        if (!readFull(read, piece))
            return PushFailure::Transfer;
        const bool last = sent + take == size;
        if (!exchange(stream, bodyPacket(piece, last), last ? reply::Success : reply::Continue))
            return PushFailure::Transfer;
        sent += take;
        // Progress sees the running total after each acknowledged packet; false stops the push
        // before the next packet.
        if (progress && !progress(sent))
            return PushFailure::Cancelled;
    } while (sent < size);
    return {};
}

Result<void, PushFailure> pushFile(Stream& stream, WStringView path, const Progress& progress) {
    auto file = fs::File::open(path, fs::access::Read, fs::share::Read,
                               fs::Disposition::OpenExisting);
    if (!file)
        return PushFailure::Transfer;
    // The size is fixed at open; if the file then yields fewer bytes, readFull fails and the push
    // ends with Transfer.
    const auto size = static_cast<std::uint64_t>(file->openedStatus().st_size);
    // The lambda captures `file` by reference, which stays valid because pushObject returns before
    // `file` leaves scope.
    const ReadData read = [&](std::span<std::byte> buffer) { return file->read(buffer); };
    return pushObject(stream, objectName(path), size, read, progress);
}

}  // namespace zavro::core::obex
