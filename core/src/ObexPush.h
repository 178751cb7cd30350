#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

namespace zavro::net {
class Socket;
}

// Object push: one object sent to a receiver over any byte stream (a socket, a radio channel)
// as Connect, Put with its name, body packets sized from the receiver's largest packet and a
// final End-of-Body, also for an empty object. Every reply is read whole by its length field.
namespace zavro::core::obex {

// The stream the packets travel over.
class Stream {
public:
    virtual ~Stream() = default;
    virtual Result<void> send(std::span<const std::byte> data) noexcept = 0;
    // What has arrived, at most the buffer; 0 when the peer closed.
    [[nodiscard]] virtual Result<std::size_t> receive(std::span<std::byte> buffer) noexcept = 0;
};

// A connected socket as a stream; every wait gives up after `timeoutMs`.
class SocketStream final : public Stream {
public:
    SocketStream(net::Socket& socket, std::uint32_t timeoutMs) noexcept
        : m_socket(socket), m_timeoutMs(timeoutMs) {}
    Result<void> send(std::span<const std::byte> data) noexcept override;
    [[nodiscard]] Result<std::size_t> receive(std::span<std::byte> buffer) noexcept override;

private:
    net::Socket& m_socket;
    std::uint32_t m_timeoutMs;
};

// One whole packet, read by the length field of its head (either direction's packets have that
// head); none when the stream fails or closes first, or the length cannot hold the head.
[[nodiscard]] std::optional<std::vector<std::byte>> receivePacket(Stream& stream);

// Why a push stopped: the receiver could not be connected or refused the object (the system's
// "cannot connect" message), the transfer broke off (a refusal, a lost stream, data shorter than
// announced: the "error sending" message), or the progress asked to stop.
enum class PushFailure { Connect, Transfer, Cancelled };

// Fills the buffer with the object's next bytes; fewer only at its end.
using ReadData = std::function<Result<std::size_t>(std::span<std::byte>)>;
// Told the bytes sent so far after every body packet; false stops the transfer.
using Progress = std::function<bool(std::uint64_t sent)>;

Result<void, PushFailure> pushObject(Stream& stream, WStringView name, std::uint64_t size,
                                     const ReadData& read, const Progress& progress);

// The file at a device path, pushed under its own name with the size it has when opened.
Result<void, PushFailure> pushFile(Stream& stream, WStringView path, const Progress& progress);

}  // namespace zavro::core::obex
