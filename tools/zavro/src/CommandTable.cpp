#include "Command.h"
#include "RegCommand.h"

namespace zavro::cli {

std::span<const Command> commands() noexcept {
    static constexpr Command kCommands[] = {
        {"help", "show this help", [](std::span<const std::string_view>) {
             printUsage();
             return 0;
         }},
        {"reg", "read, write, import and export the registry", runRegCommand},
    };
    return kCommands;
}

}  // namespace zavro::cli
