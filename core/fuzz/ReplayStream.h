#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "../src/ObexPush.h"

// A peer whose side of an object-push exchange is recorded bytes: what it is sent goes nowhere,
// what it answers is handed out in order, whole or in pieces of varying size (how a radio
// delivers them).
namespace zavro::core::obex {

class ReplayStream final : public Stream {
public:
    enum class Pieces { Whole, Varying };

    ReplayStream(std::span<const std::byte> bytes, Pieces pieces) noexcept
        : m_bytes(bytes), m_pieces(pieces) {}
    Result<void> send(std::span<const std::byte>) noexcept override { return {}; }
    Result<std::size_t> receive(std::span<std::byte> buffer) noexcept override {
        std::size_t take = std::min(buffer.size(), m_bytes.size());
        if (m_pieces == Pieces::Varying)
            take = std::min(take, m_step++ % 11 + 1);
        std::memcpy(buffer.data(), m_bytes.data(), take);
        m_bytes = m_bytes.subspan(take);
        return take;
    }

private:
    std::span<const std::byte> m_bytes;
    Pieces m_pieces;
    std::size_t m_step = 0;
};

}  // namespace zavro::core::obex
