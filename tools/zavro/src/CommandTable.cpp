#include "Command.h"

namespace zavro::cli {

std::span<const Command> commands() noexcept {
    static constexpr Command kCommands[] = {
        {"help", "show this help",
         [](std::span<const std::string_view>) {
             printUsage();
             return 0;
         }},
    };
    return kCommands;
}

}  // namespace zavro::cli
