/*
 * Formats a UTF-16 printf-style string against a span of typed arguments. formatArgs runs a
 * one-shot Formatter, which copies literal characters and, at each '%', parses flags, width,
 * precision, length prefixes and the conversion into a Spec. It then dispatches to the integer,
 * character, string or floating handler. Arguments are consumed strictly in order through nextArg,
 * including those read by '*'. A directive with no argument left produces no output, and an
 * unknown or unfinished directive is copied as written. Each argument carries its own kind, and
 * the as* accessors convert between kinds, so length prefixes barely change how a value is read.
 */
#include "platform/text/Format.h"

#include <cstdio>

#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"

namespace zavro::text {

// Unsigned and pointer values are reinterpreted as signed, floating values are cast to an integer,
// and a non-numeric kind gives 0. asUnsigned and asFloating follow the same pattern.
std::int64_t FormatArg::asSigned() const noexcept {
    switch (m_kind) {
        case Kind::Signed:
            return m_signed;
        case Kind::Unsigned:
        case Kind::Pointer:
            return static_cast<std::int64_t>(m_unsigned);
        case Kind::Floating:
            return static_cast<std::int64_t>(m_floating);
        default:
            return 0;
    }
}

std::uint64_t FormatArg::asUnsigned() const noexcept {
    switch (m_kind) {
        case Kind::Signed:
            return static_cast<std::uint64_t>(m_signed);
        case Kind::Unsigned:
        case Kind::Pointer:
            return m_unsigned;
        case Kind::Floating:
            return static_cast<std::uint64_t>(m_floating);
        default:
            return 0;
    }
}

double FormatArg::asFloating() const noexcept {
    switch (m_kind) {
        case Kind::Signed:
            return static_cast<double>(m_signed);
        case Kind::Unsigned:
        case Kind::Pointer:
            return static_cast<double>(m_unsigned);
        case Kind::Floating:
            return m_floating;
        default:
            return 0.0;
    }
}

// Narrow text is decoded through the Ansi code-page table. Any non-text kind yields an empty
// string rather than a rendering of the number.
WString FormatArg::asWide() const {
    switch (m_kind) {
        case Kind::Wide:
            return WString(m_wide);
        case Kind::Narrow:
            return decode(CodePage::Ansi, m_narrow);
        default:
            return {};
    }
}

namespace {

// A precision of -1 means none was given. narrow and wide come only from length prefixes and
// matter only to %c and %C.
struct Spec {
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool zeroPad = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
    bool narrow = false;  // h prefix
    bool wide = false;    // l or w prefix
};

class Formatter {
public:
    Formatter(WStringView format, std::span<const FormatArg> args)
        : m_format(format), m_args(args) {}

    WString run() {
        // The reserve is a guess of the format's length plus 16 characters per argument; the
        // string still grows past it when needed.
        m_out.reserve(m_format.size() + 16 * m_args.size());
        while (m_pos < m_format.size()) {
            const char16_t c = m_format[m_pos++];
            if (c != u'%') {
                m_out.push_back(c);
            } else {
                directive();
            }
        }
        // m_out is moved out, so a Formatter produces its result only once.
        return std::move(m_out);
    }

private:
    // Returns null once the arguments run out, and the handlers then print nothing for the
    // directive.
    const FormatArg* nextArg() { return m_next < m_args.size() ? &m_args[m_next++] : nullptr; }

    bool at(char16_t c) const { return m_pos < m_format.size() && m_format[m_pos] == c; }

    // '*' takes the next argument as a signed int, and a missing argument gives 0. Literal digits
    // saturate at 100000: for "1234567", the value reaches 123456, is capped to 100000 and stays
    // there, so int cannot overflow.
    int number() {
        if (at(u'*')) {
            ++m_pos;
            const FormatArg* arg = nextArg();
            return arg ? static_cast<int>(arg->asSigned()) : 0;
        }
        int value = 0;
        while (m_pos < m_format.size() && m_format[m_pos] >= u'0' && m_format[m_pos] <= u'9') {
            value = std::min(value * 10 + (m_format[m_pos++] - u'0'), 100000);
        }
        return value;
    }

    // start points at the '%' so that an unconverted directive can be echoed unchanged.
    void directive() {
        const std::size_t start = m_pos - 1;
        Spec spec;
        // Flags may repeat and come in any order. The default case uses continue without
        // advancing, so the loop ends on the first character that is not a flag.
        for (bool more = true; more && m_pos < m_format.size();) {
            switch (m_format[m_pos]) {
                case u'-':
                    spec.leftAlign = true;
                    break;
                case u'+':
                    spec.plusSign = true;
                    break;
                case u' ':
                    spec.spaceSign = true;
                    break;
                case u'0':
                    spec.zeroPad = true;
                    break;
                case u'#':
                    spec.alternate = true;
                    break;
                default:
                    more = false;
                    continue;
            }
            ++m_pos;
        }
        spec.width = number();
        // A negative width from '*' means left alignment, as in printf; for example, "%*d" with -5
        // gives a left-aligned field of 5.
        if (spec.width < 0) {
            spec.leftAlign = true;
            spec.width = -spec.width;
        }
        if (at(u'.')) {
            ++m_pos;
            // Any negative precision from '*' becomes -1, which is treated as if no precision was
            // given.
            spec.precision = std::max(number(), -1);
        }
        lengthPrefix(spec);
        // A format that ends inside a directive, such as a trailing "%-5", is copied from its '%'
        // as written.
        if (m_pos >= m_format.size()) {
            m_out.append(m_format.substr(start));
            return;
        }
        const char16_t conversion = m_format[m_pos++];
        switch (conversion) {
            case u'%':
                m_out.push_back(u'%');
                return;
            case u'd':
            case u'i':
                integer(spec, conversion);
                return;
            case u'u':
            case u'x':
            case u'X':
            case u'o':
                integer(spec, conversion);
                return;
            case u'p':
                // The precision set here forces the full pointer width in uppercase hex and
                // overrides the user's precision. With 8-byte pointers, that is 16 digits. Because
                // precision is set, the '0' flag has no effect.
                spec.precision = static_cast<int>(2 * sizeof(void*));
                integer(spec, u'X');
                return;
            case u'c':
            case u'C':
                character(spec, conversion);
                return;
            case u's':
            case u'S':
                string(spec);
                return;
            case u'f':
            case u'F':
            case u'e':
            case u'E':
            case u'g':
            case u'G':
            case u'a':
            case u'A':
                floating(spec, conversion);
                return;
            default:
                // The directive is copied as written, for example "%5k" stays "%5k". No argument
                // is consumed unless '*' appeared.
                m_out.append(m_format.substr(start, m_pos - start));
                return;
        }
    }

    // Prefixes may be stacked. I64, I32, L, z, j, t and q are only skipped, because the argument's
    // kind already decides its size. h sets narrow and l or w sets wide.
    void lengthPrefix(Spec& spec) {
        while (m_pos < m_format.size()) {
            const WStringView rest = m_format.substr(m_pos);
            if (rest.starts_with(u"I64") || rest.starts_with(u"I32")) {
                m_pos += 3;
            } else if (rest[0] == u'h') {
                spec.narrow = true;
                ++m_pos;
            } else if (rest[0] == u'l' || rest[0] == u'w') {
                spec.wide = true;
                ++m_pos;
            } else if (rest[0] == u'L' || rest[0] == u'z' || rest[0] == u'j' || rest[0] == u't' ||
                       rest[0] == u'q') {
                ++m_pos;
            } else {
                return;
            }
        }
    }

    // Padding is always spaces; zero padding has been done by integer before this call. For
    // example, width 5 and body "42" give "   42", or "42   " when left-aligned. A body wider than
    // the width is never cut.
    void pad(const Spec& spec, WStringView body) {
        const std::size_t width = static_cast<std::size_t>(spec.width);
        const std::size_t fill = body.size() < width ? width - body.size() : 0;
        if (!spec.leftAlign)
            m_out.append(fill, u' ');
        m_out.append(body);
        if (spec.leftAlign)
            m_out.append(fill, u' ');
    }

    void integer(const Spec& spec, char16_t conversion) {
        const FormatArg* arg = nextArg();
        if (!arg)
            return;
        const bool isSigned = conversion == u'd' || conversion == u'i';
        std::uint64_t magnitude;
        bool negative = false;
        if (isSigned) {
            const std::int64_t value = arg->asSigned();
            negative = value < 0;
            // The negation happens in unsigned arithmetic so that INT64_MIN's magnitude, 2^63, can
            // be represented.
            magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : value;
        } else {
            magnitude = arg->asUnsigned();
            // A negative value printed unsigned keeps the platform's 32-bit width.
            if (arg->kind() == FormatArg::Kind::Signed && arg->asSigned() < 0 &&
                arg->asSigned() >= INT32_MIN) {
                // For example, -1 printed with %x gives "ffffffff" and with %u gives "4294967295".
                // Values below INT32_MIN keep all 64 bits.
                magnitude &= 0xFFFFFFFFu;
            }
        }
        const unsigned base = conversion == u'x' || conversion == u'X' ? 16
                              : conversion == u'o'                     ? 8
                                                                       : 10;
        const char16_t* digitsOf = conversion == u'X' ? u"0123456789ABCDEF" : u"0123456789abcdef";
        // Digits are produced least significant first and reversed into digits below. A zero
        // magnitude produces none, so the default minimum of 1 yields "0", and an explicit
        // precision of 0 yields an empty number, as in printf.
        char16_t buffer[72];
        std::size_t n = 0;
        for (std::uint64_t v = magnitude; v != 0; v /= base)
            buffer[n++] = digitsOf[v % base];
        WString digits;
        const std::size_t minDigits =
            spec.precision < 0 ? 1 : static_cast<std::size_t>(spec.precision);
        if (n < minDigits)
            digits.append(minDigits - n, u'0');
        while (n > 0)
            digits.push_back(buffer[--n]);

        WString prefix;
        if (negative) {
            prefix = u"-";
        } else if (isSigned && spec.plusSign) {
            prefix = u"+";
        } else if (isSigned && spec.spaceSign) {
            prefix = u" ";
        }
        // '#' adds 0x or 0X for hex and ensures a leading 0 for octal, but only for a nonzero
        // value.
        if (spec.alternate && magnitude != 0) {
            if (base == 16)
                prefix += conversion == u'X' ? u"0X" : u"0x";
            if (base == 8 && digits.front() != u'0')
                digits.insert(digits.begin(), u'0');
        }
        const std::size_t width = static_cast<std::size_t>(spec.width);
        // Zeros go between the sign or base prefix and the digits, and only with no precision and
        // right alignment. For example, "%#08x" with 255 gives prefix "0x" and digits "ff", then 4
        // zeros: "0x0000ff".
        if (spec.zeroPad && !spec.leftAlign && spec.precision < 0 &&
            prefix.size() + digits.size() < width) {
            digits.insert(0, width - prefix.size() - digits.size(), u'0');
        }
        pad(spec, prefix + digits);
    }

    // %c is narrow only with h, while %C is narrow unless l or w is given. A narrow character's
    // low byte is decoded through the Ansi table; otherwise the low 16 bits are used as the UTF-16
    // unit.
    void character(const Spec& spec, char16_t conversion) {
        const FormatArg* arg = nextArg();
        if (!arg)
            return;
        const bool narrow = conversion == u'C' ? !spec.wide : spec.narrow;
        char16_t c = static_cast<char16_t>(arg->asUnsigned());
        if (narrow) {
            const char byte = static_cast<char>(arg->asUnsigned() & 0xFF);
            c = decode(CodePage::Ansi, std::string_view(&byte, 1))[0];
        }
        pad(spec, WStringView(&c, 1));
    }

    // %s, %hs and %S differ only in how the platform would read the argument; here the argument
    // says itself whether it is UTF-16 or 8-bit text.
    void string(const Spec& spec) {
        const FormatArg* arg = nextArg();
        if (!arg)
            return;
        WString text = arg->asWide();
        // Precision limits the length in UTF-16 units, applied after narrow text has been decoded.
        if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision)) {
            text.resize(static_cast<std::size_t>(spec.precision));
        }
        pad(spec, text);
    }

    void floating(const Spec& spec, char16_t conversion) {
        const FormatArg* arg = nextArg();
        if (!arg)
            return;
        // The flags are rebuilt into a narrow printf format with "*.*", so width and precision are
        // passed as ints; "%-+10.2f" becomes "%-+*.*f" with 10 and 2.
        std::string format = "%";
        if (spec.leftAlign)
            format += '-';
        if (spec.plusSign)
            format += '+';
        if (spec.spaceSign)
            format += ' ';
        if (spec.zeroPad)
            format += '0';
        if (spec.alternate)
            format += '#';
        format += "*.*";
        format += static_cast<char>(conversion);
        char buffer[512];
        // The default precision is 6. Precision is capped at 100 and width at 200 to bound the
        // output that snprintf writes into the 512-byte buffer.
        const int precision = spec.precision < 0 ? 6 : std::min(spec.precision, 100);
        const int width = std::min(spec.width, 200);
        const int written = std::snprintf(buffer, sizeof buffer, format.c_str(), width, precision,
                                          arg->asFloating());
        // snprintf returns the untruncated length, so the count is capped at the 511 characters
        // actually in the buffer. Its output is read as UTF-8.
        if (written > 0) {
            m_out.append(fromUtf8(
                std::string_view(buffer, std::min<std::size_t>(written, sizeof buffer - 1))));
        }
    }

    // m_pos is the next format position, and m_next is the index of the next argument to consume.
    WStringView m_format;
    std::span<const FormatArg> m_args;
    std::size_t m_pos = 0;
    std::size_t m_next = 0;
    WString m_out;
};

}  // namespace

WString formatArgs(WStringView format, std::span<const FormatArg> args) {
    return Formatter(format, args).run();
}

}  // namespace zavro::text
