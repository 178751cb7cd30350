#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/WString.h"

// printf-style formatting of UTF-16 text, as the system's message texts expect it:
// %s (UTF-16 text), %hs and %S (8-bit text), %c and %hc, %d %i %u %x %X %o, %f %e %E %g %G,
// %p and %%, with the flags "-+ 0#", width and precision (also "*"), and the length
// prefixes h, l, ll, I64, z and j (which only matter for %s and %c).
// Arguments are type-checked at run time: a mismatched argument prints as well as it can, never
// reads past the argument list.
namespace zavro::text {

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Floating, Wide, Narrow, Pointer };

    template <std::signed_integral T>
    FormatArg(T value) : m_kind(Kind::Signed), m_signed(value) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, char16_t> && !std::same_as<T, bool>) FormatArg(T value)
        : m_kind(Kind::Unsigned), m_unsigned(value) {}
    FormatArg(bool value) : m_kind(Kind::Signed), m_signed(value ? 1 : 0) {}
    FormatArg(char16_t value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    FormatArg(double value) : m_kind(Kind::Floating), m_floating(value) {}
    FormatArg(const char16_t* value) : m_kind(Kind::Wide), m_wide(value ? value : u"(null)") {}
    FormatArg(WStringView value) : m_kind(Kind::Wide), m_wide(value) {}
    FormatArg(const WString& value) : m_kind(Kind::Wide), m_wide(value) {}
    FormatArg(const char* value) : m_kind(Kind::Narrow), m_narrow(value ? value : "(null)") {}
    FormatArg(std::string_view value) : m_kind(Kind::Narrow), m_narrow(value) {}
    FormatArg(const std::string& value) : m_kind(Kind::Narrow), m_narrow(value) {}
    FormatArg(const void* value)
        : m_kind(Kind::Pointer), m_unsigned(reinterpret_cast<std::uintptr_t>(value)) {}

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    [[nodiscard]] std::int64_t asSigned() const noexcept;
    [[nodiscard]] std::uint64_t asUnsigned() const noexcept;
    [[nodiscard]] double asFloating() const noexcept;
    [[nodiscard]] WString asWide() const;

private:
    Kind m_kind;
    union {
        std::int64_t m_signed;
        std::uint64_t m_unsigned;
        double m_floating;
    };
    WStringView m_wide;
    std::string_view m_narrow;
};

[[nodiscard]] WString formatArgs(WStringView format, std::span<const FormatArg> args);

template <class... Args>
[[nodiscard]] WString format(WStringView format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return formatArgs(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return formatArgs(format, list);
    }
}

}  // namespace zavro::text
