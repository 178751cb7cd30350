#include "Command.h"

namespace zavro::cli {

std::span<const Command> commands() noexcept {
    static constexpr Command kCommands[] = {
        {"help", "show this help",
         [](std::span<const std::string_view>) {
             printUsage();
             return 0;
         }},
        {"zip", "list, test, extract, add to, delete from, rename in and comment zip archives",
         runZipCommand},
    };
    return kCommands;
}

}  // namespace zavro::cli
