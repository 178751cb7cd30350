#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/base/WString.h"
#include "platform/registry/ValueTypes.h"
#include "registry/RegFileStatus.h"

namespace zavro::registryfolders {

// A key line: the root key and the names below it.
struct KeyLine {
    registry::RootKey root;
    std::vector<WString> names;
};

// What the lines of a .reg file ask for, in file order.
class RegLineSink {
public:
    virtual ~RegLineSink() = default;
    // A key line; nothing when the line names no valid key (its values are then skipped).
    [[nodiscard]] virtual RegFileStatus openKey(std::optional<KeyLine> key) = 0;
    [[nodiscard]] virtual bool hasOpenKey() const = 0;
    [[nodiscard]] virtual RegFileStatus setValue(WStringView name, registry::ValueType type,
                                                 std::vector<std::byte> data) = 0;
};

// Parses the lines of a window of .reg text (after the header line). A line is handed to the
// sink only once it is complete; a window ending inside a line stops before it, unless it is
// the file's last window, where the end of the text ends the line.
class RegTextParser {
public:
    enum class Stop {
        End,         // everything was parsed
        NeedMore,    // the window ends inside a line, which starts at `position`
        Unparsable,  // the line at `position` is not a .reg line
        Failed,      // the sink failed; `status` says why
    };
    struct Outcome {
        std::size_t position = 0;
        Stop stop = Stop::End;
        RegFileStatus status;
    };

    [[nodiscard]] static Outcome parse(WStringView text, bool lastWindow, RegLineSink& sink);
};

}  // namespace zavro::registryfolders
