#pragma once

#include <cstdint>
#include <span>

#include "ObexPush.h"
#include "platform/base/Result.h"
#include "platform/base/WString.h"

// Object push, the receiving side: one object taken from a sender over any byte stream. Connect
// is answered with this side's largest packet, every Put with Continue and the final one with
// Success once the object is stored whole.
namespace zavro::core::obex {

// Where a received object goes. `begin` comes once, before any data; `finish` only when the
// object arrived whole. A sink that was begun and not finished throws its part away.
class ObjectSink {
public:
    virtual ~ObjectSink() = default;
    virtual Result<void> begin(WStringView name) = 0;
    virtual Result<void> write(std::span<const std::byte> data) = 0;
    virtual Result<void> finish() = 0;
};

// Why nothing was received: the sender broke the protocol (no Connect, a packet larger than
// announced, data before the name, fewer bytes than its Length header said), aborted or went
// away, or the object could not be stored (the sender is told Forbidden).
enum class ReceiveFailure { Protocol, Aborted, Stream, Store };

Result<void, ReceiveFailure> receiveObject(Stream& stream, ObjectSink& sink);

// The name a received object may be stored under: its last path component, with characters no
// file name may hold made "_"; empty when nothing usable is left.
[[nodiscard]] WString receivedFileName(WStringView name);

}  // namespace zavro::core::obex
