#include "Command.h"
#include "LsCommand.h"
#include "RegCommand.h"
#include "ZxfCommand.h"

namespace zavro::cli {

std::span<const Command> commands() noexcept {
    static constexpr Command kCommands[] = {
        {"help", "show this help",
         [](std::span<const std::string_view>) {
             printUsage();
             return 0;
         }},
        {"ls", "list a folder of any namespace", runLsCommand},
        {"reg", "read, write, import and export the registry", runRegCommand},
        {"zxf", "encrypt and decrypt files with a password", runZxfCommand},
        {"zip", "list, test, extract, add to, delete from, rename in and comment zip archives",
         runZipCommand},
    };
    return kCommands;
}

}  // namespace zavro::cli
