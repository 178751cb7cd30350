/*
 * Lists the sub-commands in the order help shows them, each with its name, the string id of its
 * summary and its entry point. Summary ids are offsets from the first summary id and do not follow
 * the listing order: find is listed fourth but takes offset 12.
 */
#include <cstdio>

#include "CliTexts.h"
#include "Command.h"
#include "FileCommands.h"
#include "FindCommand.h"
#include "FtpCommand.h"
#include "LsCommand.h"
#include "RegCommand.h"
#include "ZxfCommand.h"

namespace zavro::cli {

std::span<const Command> commands() noexcept {
    static constexpr Command kCommands[] = {
        {"help", ids::FirstCommandSummary,
         [](std::span<const std::string_view> args) {
             // Without an argument, help prints the general help. With a command name it prints
             // that command's full usage to stdout, and a name usageOf does not know becomes a
             // usage error with status 2.
             if (args.empty()) {
                 printUsage();
                 return 0;
             }
             const std::string usage = usageOf(args.front());
             if (usage.empty())
                 return usageError("help", cliText(ids::NoSuchCommand));
             std::fputs(usage.c_str(), stdout);
             return 0;
         }},
        {"ftp", ids::FirstCommandSummary + 1, runFtpCommand},
        {"ls", ids::FirstCommandSummary + 2, runLsCommand},
        {"find", ids::FirstCommandSummary + 12, runFindCommand},
        {"cp", ids::FirstCommandSummary + 3, runCpCommand},
        {"mv", ids::FirstCommandSummary + 4, runMvCommand},
        {"rm", ids::FirstCommandSummary + 5, runRmCommand},
        {"mkdir", ids::FirstCommandSummary + 6, runMkdirCommand},
        {"rename", ids::FirstCommandSummary + 7, runRenameCommand},
        {"bin", ids::FirstCommandSummary + 8, runBinCommand},
        {"reg", ids::FirstCommandSummary + 9, runRegCommand},
        {"zxf", ids::FirstCommandSummary + 10, runZxfCommand},
        {"zip", ids::FirstCommandSummary + 11, runZipCommand},
    };
    return kCommands;
}

}  // namespace zavro::cli
