/*
 * Converts between UTF-16 and UTF-8 and checks UTF-8 validity, replacing invalid input with U+FFFD
 * instead of failing. Both directions copy runs of ASCII directly and convert other characters one
 * at a time. toUtf8 joins surrogate pairs and replaces a lone surrogate. fromUtf8 and isValidUtf8
 * share decodeUtf8, which rejects truncated, overlong, surrogate and out-of-range sequences.
 */
#include "platform/text/Utf.h"

#include <cstdint>

namespace zavro::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The caller passes a scalar value no greater than 0x10FFFF; for example, U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// For example, U+1F600 minus 0x10000 is 0xF600, which gives the units D83D and DE00.
void appendUtf16(WString& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when malformed.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& cp) noexcept {
    // i must be less than text.size(); both callers guarantee this.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    std::size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The minimum for each length rejects overlong forms. For example, C0 80 decodes to 0,
        // which is below 0x80, so it is rejected.
        length = 2, minimum = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Values above U+10FFFF and surrogate code points are also rejected, so every accepted value
    // can be encoded in UTF-16.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
        return 0;
    return length;
}

// How many characters from `from` on are ASCII.
std::size_t asciiRun(WStringView text, std::size_t from) noexcept {
    std::size_t end = from;
    while (end < text.size() && text[end] < 0x80)
        ++end;
    return end - from;
}

std::size_t asciiRun(std::string_view text, std::size_t from) noexcept {
    std::size_t end = from;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
        ++end;
    return end - from;
}

}  // namespace

std::string toUtf8(WStringView text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Runs of ASCII, most of what names and paths hold, cross in one step.
        const std::size_t run = asciiRun(text, i);
        if (run > 0) {
            const std::size_t at = out.size();
            out.resize(at + run);
            for (std::size_t k = 0; k < run; ++k)
                out[at + k] = static_cast<char>(text[i + k]);
            // When text remains, the unit at the new i is non-ASCII and is converted below; the
            // loop's ++i then moves past it.
            i += run;
            if (i == text.size())
                break;
        }
        char32_t cp = text[i];
        // A high surrogate followed by a low one forms one code point; D83D DE00 gives 0x1F600.
        // Any other surrogate becomes U+FFFD.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = kReplacement;
        }
        appendUtf8(out, cp);
    }
    return out;
}

WString fromUtf8(std::string_view text) {
    WString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t run = asciiRun(text, i);
        if (run > 0) {
            const std::size_t at = out.size();
            out.resize(at + run);
            for (std::size_t k = 0; k < run; ++k)
                out[at + k] = static_cast<char16_t>(text[i + k]);
            i += run;
            continue;
        }
        char32_t cp;
        const std::size_t length = decodeUtf8(text, i, cp);
        // A malformed byte gives one U+FFFD and decoding resumes at the next byte. A truncated E2
        // 82 at the end therefore gives two replacements.
        if (length == 0) {
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
        } else {
            appendUtf16(out, cp);
            i += length;
        }
    }
    return out;
}

// Returns false at the first malformed sequence; empty text is valid.
bool isValidUtf8(std::string_view text) noexcept {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        const std::size_t length = decodeUtf8(text, i, cp);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

}  // namespace zavro::text
