#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The traditional PKWARE stream cipher (APPNOTE.TXT, section 6.1): three 32-bit keys updated
// with CRC-32 steps, a 12-byte encryption header in front of each entry's data.
namespace zavro::zip {

class TraditionalCipher {
public:
    explicit TraditionalCipher(std::string_view password) noexcept;

    void decrypt(std::span<unsigned char> data) noexcept;
    void encrypt(std::span<unsigned char> data) noexcept;

    static constexpr std::size_t kHeaderSize = 12;

private:
    [[nodiscard]] unsigned char keyByte() const noexcept;
    void update(unsigned char plain) noexcept;

    std::uint32_t m_keys[3];
};

}  // namespace zavro::zip
