#include "Command.h"

namespace zavro::cli {

extern const Command kZxfCommand;

std::span<const Command> commands() noexcept {
    static const Command kCommands[] = {
        {"help", "show this help",
         [](std::span<const std::string_view>) {
             printUsage();
             return 0;
         }},
        kZxfCommand,
    };
    return kCommands;
}

}  // namespace zavro::cli
