/*
 * Converts between UTF-16 text and single-byte code pages using 256-entry tables that are built
 * from the host's iconv conversions. The table for each page is built once and then only read. The
 * Ansi and Oem pages are fixed function statics opened as CP1251 and CP866. Any other page number
 * gets its table on first request, under a mutex, and that result is cached, including a failure.
 * Decoding never fails: an unknown page falls back to the Ansi table. Encoding writes '?' for a
 * character the page lacks, and canEncode reports whether that would happen.
 */
#include "platform/text/CodePage.h"

#include <array>
#include <cstdint>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zavro::text {

namespace {

// The code page's 256 characters, read once from the host's iconv tables. A byte that the code
// page leaves undefined decodes to itself (as the platform's own conversion does for 0x98 in 1251).
class SingleByteTable {
public:
    // Each byte starts out decoding to itself and keeps that value when iconv cannot be opened or
    // cannot convert the byte. m_known records whether iconv could be opened at all.
    explicit SingleByteTable(const char* iconvName) {
        iconv_t cd = iconv_open("UTF-16LE", iconvName);
        m_known = cd != reinterpret_cast<iconv_t>(-1);
        for (unsigned b = 0; b < 256; ++b) {
            char16_t decoded = static_cast<char16_t>(b);
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                char in = static_cast<char>(b);
                char out[4];
                char* inPtr = &in;
                char* outPtr = out;
                std::size_t inLeft = 1, outLeft = sizeof out;
                // Resetting the conversion state before each byte stops shift state left by an
                // earlier byte from changing how the next one is read.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // The output buffer holds 4 bytes, so outLeft == 2 means exactly one UTF-16 unit
                // was written. A byte that yields a surrogate pair or nothing keeps its identity
                // value.
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                    outLeft == 2) {
                    decoded = static_cast<char16_t>(static_cast<std::uint8_t>(out[0]) |
                                                    static_cast<std::uint8_t>(out[1]) << 8);
                }
            }
            m_decode[b] = decoded;
            // emplace does not overwrite, and bytes are visited in ascending order. When two bytes
            // decode to the same character, the lower byte is the one that encoding produces.
            m_encode.emplace(decoded, static_cast<char>(b));
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }

    [[nodiscard]] bool known() const noexcept { return m_known; }

    char16_t decode(char byte) const noexcept { return m_decode[static_cast<std::uint8_t>(byte)]; }

    // Characters below 0x80 map to their own byte without a table lookup, whatever the page's
    // table says for those bytes.
    bool encode(char16_t c, char& byte) const noexcept {
        if (c < 0x80) {
            byte = static_cast<char>(c);
            return true;
        }
        const auto it = m_encode.find(c);
        if (it == m_encode.end())
            return false;
        byte = it->second;
        return true;
    }

private:
    std::array<char16_t, 256> m_decode{};
    std::unordered_map<char16_t, char> m_encode;
    bool m_known = false;
};

// Both tables are built on first call, with thread-safe initialisation of function statics. Any
// value other than Ansi selects the Oem table.
const SingleByteTable& table(CodePage page) {
    static const SingleByteTable ansi("CP1251");
    static const SingleByteTable oem("CP866");
    return page == CodePage::Ansi ? ansi : oem;
}

// Tables of code pages by number, made on first use; pages the host lacks map to nullptr.
const SingleByteTable* numberedTable(int codePage) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<SingleByteTable>> tables;
    const std::lock_guard lock(mutex);
    // The first request for a number inserts a null entry. The entry stays null when iconv does
    // not know the page, so a later request for that page skips iconv.
    auto [entry, added] = tables.try_emplace(codePage);
    if (added) {
        auto made = std::make_unique<SingleByteTable>(("CP" + std::to_string(codePage)).c_str());
        if (made->known())
            entry->second = std::move(made);
    }
    return entry->second.get();
}

WString decodeWith(const SingleByteTable& t, std::string_view bytes) {
    WString out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = t.decode(bytes[i]);
    return out;
}

}  // namespace

// 1251 and 866 reuse the fixed tables, and other numbers from 1 to 65535 use a cached numbered
// table. Zero, negatives, 65536 and above, or a page the host lacks all decode as Ansi; for
// example, decode(0, bytes) uses the CP1251 table.
WString decode(int codePage, std::string_view bytes) {
    const SingleByteTable* t = codePage == 1251                   ? &table(CodePage::Ansi)
                               : codePage == 866                  ? &table(CodePage::Oem)
                               : codePage > 0 && codePage < 65536 ? numberedTable(codePage)
                                                                  : nullptr;
    return decodeWith(t != nullptr ? *t : table(CodePage::Ansi), bytes);
}

WString decode(CodePage page, std::string_view bytes) {
    return decodeWith(table(page), bytes);
}

std::string encode(CodePage page, WStringView text) {
    const SingleByteTable& t = table(page);
    // Each UTF-16 unit becomes one byte, so a character outside the page, including a surrogate
    // half, becomes one '?'.
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!t.encode(text[i], out[i]))
            out[i] = '?';
    }
    return out;
}

bool canEncode(CodePage page, WStringView text) noexcept {
    const SingleByteTable& t = table(page);
    char ignored;
    for (char16_t c : text) {
        if (!t.encode(c, ignored))
            return false;
    }
    return true;
}

}  // namespace zavro::text
