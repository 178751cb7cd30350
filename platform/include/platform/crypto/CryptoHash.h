#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zavro::crypto {

struct HashState;

// An MD5 or SHA-1 hash in progress; `value` finishes it (further data is ignored after that, as
// with the providers' finished hashes).
class Hash {
public:
    Hash(Hash&&) noexcept;
    Hash& operator=(Hash&&) noexcept;
    ~Hash();

    [[nodiscard]] std::uint32_t algorithm() const noexcept;
    void update(std::span<const std::byte> data) noexcept;
    [[nodiscard]] std::vector<std::byte> value() const;

private:
    friend class Provider;
    explicit Hash(std::unique_ptr<HashState> state) noexcept;
    std::unique_ptr<HashState> m_state;
};

}  // namespace zavro::crypto
