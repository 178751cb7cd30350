#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The update list the server offers: INI-like text of single-byte characters. Lines end at CR
// (an LF right after it belongs to the line end; an LF alone does not end a line), ";" starts a
// comment, characters below '!' are trimmed, "[name]" opens a section and "key=value" splits at
// the first '='. The first section of a name and its first key of a name win.
namespace zavro::installer {

// The list is read into a buffer of this size with room for its terminator, so it must be
// smaller.
inline constexpr std::size_t kListBufferSize = 65536;

class UpdateList {
public:
    // Fails with err::InsufficientBuffer when the text does not fit the buffer.
    [[nodiscard]] static Result<UpdateList> parse(std::string_view bytes);

    // The value of the key in the section named with its brackets ("[General]"), both without
    // regard to case; nothing when either is missing. A key written without '=' has an empty
    // value.
    [[nodiscard]] std::optional<WStringView> value(WStringView section, WStringView key) const;

    // The value cut to a field of `capacity` characters with its terminator; empty when missing.
    [[nodiscard]] WString text(WStringView section, WStringView key, std::size_t capacity) const;

    // The value as a decimal integer, or the fallback when the value is missing, empty (a value
    // that was only a comment) or does not start with a number.
    [[nodiscard]] int integer(WStringView section, WStringView key, int fallback) const;

private:
    struct Entry {
        WString key;
        WString value;
    };
    struct Section {
        WString name;
        std::vector<Entry> entries;
    };

    std::vector<Section> m_sections;
};

}  // namespace zavro::installer
