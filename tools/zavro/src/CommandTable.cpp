#include <cstdio>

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
        {"help", "show this help, or a command's (zavro help COMMAND)",
         [](std::span<const std::string_view> args) {
             if (args.empty()) {
                 printUsage();
                 return 0;
             }
             const std::string_view usage = usageOf(args.front());
             if (usage.empty())
                 return usageError("help", "no such command");
             std::fwrite(usage.data(), 1, usage.size(), stdout);
             return 0;
         }},
        {"ftp", "list, download and upload files on FTP servers", runFtpCommand},
        {"ls", "list a folder of any namespace", runLsCommand},
        {"find", "find files by name, date, size, attributes and contents", runFindCommand},
        {"cp", "copy files and folders into a folder", runCpCommand},
        {"mv", "move files and folders into a folder", runMvCommand},
        {"rm", "delete files and folders (into the recycle bin)", runRmCommand},
        {"mkdir", "make a folder", runMkdirCommand},
        {"rename", "give a file or folder a new name", runRenameCommand},
        {"bin", "list, restore and empty the recycle bins", runBinCommand},
        {"reg", "read, write, import and export the registry", runRegCommand},
        {"zxf", "encrypt and decrypt files with a password", runZxfCommand},
        {"zip", "list, test, extract, add to, delete from, rename in and comment zip archives",
         runZipCommand},
    };
    return kCommands;
}

}  // namespace zavro::cli
