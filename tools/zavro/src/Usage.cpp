#include <cstdio>

#include "Command.h"

namespace zavro::cli {

void printUsage() {
    std::printf(
        "Usage: zavro [--device DIR] COMMAND [ARGUMENTS...]\n"
        "\n"
        "The command-line front end of Zavro Explorer: the folders, archives, FTP sites,\n"
        "registry and encrypted files of a device, for scripts.\n"
        "\n"
        "Options:\n"
        "  --device DIR   use the device kept in DIR (default: $ZAVRO_DEVICE, or the user's)\n"
        "  --help         show this help\n"
        "  --version      show the version\n"
        "\n"
        "Commands:\n");
    for (const Command& command : commands()) {
        std::printf("  %-12.*s %.*s\n", static_cast<int>(command.name.size()), command.name.data(),
                    static_cast<int>(command.summary.size()), command.summary.data());
    }
}

}  // namespace zavro::cli
