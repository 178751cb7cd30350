/*
 * Implements the traditional zip stream cipher. The three keys start from fixed values and are
 * stirred by each password byte, then by each plaintext byte. An object therefore holds running
 * state: one instance serves one stream, read in order from its first byte.
 */
#include "TraditionalCipher.h"

#include <zlib.h>

namespace zavro::zip {

namespace {

std::uint32_t crcStep(std::uint32_t crc, unsigned char byte) noexcept {
    // One byte of CRC-32 without the pre- and post-inversion that crc32() applies.
    static const z_crc_t* table = get_crc_table();
    return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

}  // namespace

TraditionalCipher::TraditionalCipher(std::string_view password) noexcept
    : m_keys{0x12345678, 0x23456789, 0x34567890} {
    for (const char c : password)
        update(static_cast<unsigned char>(c));
}

unsigned char TraditionalCipher::keyByte() const noexcept {
    const std::uint32_t temp = (m_keys[2] & 0xFFFF) | 2;
    return static_cast<unsigned char>((temp * (temp ^ 1)) >> 8);
}

void TraditionalCipher::update(unsigned char plain) noexcept {
    // Each plaintext byte moves all three keys in turn, and each key feeds the next, so one wrong
    // byte changes every later mask.
    m_keys[0] = crcStep(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813 + 1;
    m_keys[2] = crcStep(m_keys[2], static_cast<unsigned char>(m_keys[1] >> 24));
}

void TraditionalCipher::decrypt(std::span<unsigned char> data) noexcept {
    for (unsigned char& byte : data) {
        byte ^= keyByte();
        // Decryption feeds the recovered plaintext back into the keys. encrypt feeds the byte
        // before masking it, so both sides update with the same values.
        update(byte);
    }
}

void TraditionalCipher::encrypt(std::span<unsigned char> data) noexcept {
    for (unsigned char& byte : data) {
        const unsigned char plain = byte;
        byte ^= keyByte();
        update(plain);
    }
}

}  // namespace zavro::zip
